#pragma once

#include "singletons/SunPositionCalc.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using json = nlohmann::json;

// The lights estimate: which rooms' lamps burn, judged from each brightness sensor's latest
// reading with the daylight that reaches its room taken out, and how much power they draw.
// Pure: everything comes in as arguments. The store keeps the estimate up to date reading by
// reading (SeriesEnds) with the room and power rules below; estimate() gives the same result
// from every series at once, the reference the incremental one is checked against.
namespace LightsEstimate {

// The latest point of one brightness series.
struct LatestReading {
    // Empty when the series names no sensor: its room then counts as one with two windows.
    std::optional<std::string> uuid;
    double timestamp = 0;
    double value = 0;
};

// The settings numbers the estimate reads.
struct Settings {
    double longitude = 22.8;
    double latitude = 62.8;
    double sun_dampening_factor = 2.0;
    double sensor_max_report_interval = 900;
    double lights_on_power = 40;
    double lights_full_power = 120;
    // As stored: brightness is per room, not per person.
    double lights_on_th = 20;
    double lights_full_th = 250;
};

struct Result {
    double watts = 0.0;
    int on = 0;
    int off = 0;
    bool operator==(const Result&) const = default;
};

// Where the sun stands at a Unix time and a place (lon, lat); SunPositionCalc's by default.
using SunAt = std::function<SunPosition(double unixtime, double lon, double lat)>;

// The estimate over the series' latest readings at Unix time `now`. `sensors` is the settings
// record's sensors map. The sun is asked for only when a fresh series needs it.
Result estimate(const std::vector<LatestReading>& brightness, const json& sensors,
                const Settings& settings, double now,
                const SunAt& sun_at = SunPositionCalc::get_sun_position);

// The power of `full` rooms lit fully and `on` rooms lit: one product per kind, so that the
// figure does not depend on the order in which the rooms were counted.
double watts(size_t full, size_t on, const Settings& settings);

// The window count of a sensor's room (0, 1 or 2) and the one window's direction in whole
// degrees (-1 when unknown), read from its window_direction in the sensors map.
int room_window_count(const json& sensors, const std::string& sensor_uuid);
int window_direction(const json& sensors, const std::string& sensor_uuid);

} // namespace LightsEstimate
