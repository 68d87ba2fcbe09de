#pragma once

#include "singletons/DataStore.h"

#include <string>
#include <vector>

// The one place tests read recorded series; only this changes when the store's series storage
// does.
struct SeriesPoints {
    bool exists = false;
    std::vector<double> values;
    std::vector<qint64> timestamps;
    size_t size() const { return values.size(); }
};

// The points of series `key` (e.g. "kitchen_1") of measurement `type`; empty when absent.
SeriesPoints read_series(const DataStore& store, const std::string& type, const std::string& key);
// The keys of the series of `type`, templates included, in the store's order.
std::vector<std::string> series_keys(const DataStore& store, const std::string& type);

struct TestServices;
// Puts series into the data record as a data file brings them: both records are written as the
// state files and the services restarted over them (current values are recomputed, as at any
// start). `series_by_type` is {type: {key: {uuid, code, values, timestamps, ...}}}.
void plant_series(TestServices& s, const json& series_by_type);
