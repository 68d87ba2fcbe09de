#include "support/SeriesReader.h"

#include <cmath>

SeriesPoints read_series(const DataStore& store, const std::string& type, const std::string& key) {
    SeriesPoints points;
    const auto map = store.data.find(type);
    if (map == store.data.end() || !map->is_object())
        return points;
    const auto series = map->find(key);
    if (series == map->end() || !series->is_object())
        return points;
    points.exists = true;
    if (const auto values = series->find("values"); values != series->end() && values->is_array())
        for (const json& v : *values)
            points.values.push_back(v.is_number() ? v.get<double>() : NAN);
    if (const auto stamps = series->find("timestamps");
        stamps != series->end() && stamps->is_array())
        for (const json& t : *stamps)
            points.timestamps.push_back(t.is_number() ? std::llround(t.get<double>()) : -1);
    return points;
}

std::vector<std::string> series_keys(const DataStore& store, const std::string& type) {
    std::vector<std::string> keys;
    const auto map = store.data.find(type);
    if (map != store.data.end() && map->is_object())
        for (const auto& [key, series] : map->items())
            keys.push_back(key);
    return keys;
}
