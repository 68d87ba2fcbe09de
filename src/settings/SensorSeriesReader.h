#pragma once

#include <string>
#include <vector>

class DataStore;

// The last point of one series of a sensor.
struct SeriesLastPoint {
    std::string type;
    long long code = 0;
    double value = 0.0;
    double timestamp = 0.0;
};

// The settings screen reads the data record only here, so that only this place follows the
// store's series storage when it changes. Series of `uuid` with at least one timestamp, by type
// in SENSOR_TYPES order and within a type in the record's order.
std::vector<SeriesLastPoint> sensor_last_points(const DataStore& store, const std::string& uuid);
// The types in which `uuid` has a series with a point, in SENSOR_TYPES order.
std::vector<std::string> sensor_types_reported(const DataStore& store, const std::string& uuid);
