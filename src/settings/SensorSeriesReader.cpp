#include "settings/SensorSeriesReader.h"

#include "singletons/DataStore.h"

#include <cmath>
#include <functional>

namespace {

bool number_at_back(const json& series, const char* member, double& out) {
    const auto list = series.find(member);
    if (list == series.end() || !list->is_array() || list->empty() || !list->back().is_number())
        return false;
    out = list->back().get<double>();
    return std::isfinite(out);
}

void for_each_series(const DataStore& store, const std::string& uuid,
                     const std::function<void(const char*, const json&, double)>& visit) {
    if (!store.data.is_object())
        return;
    for (const char* type : DataStore::SENSOR_TYPES) {
        const auto map = store.data.find(type);
        if (map == store.data.end() || !map->is_object())
            continue;
        for (const auto& [key, series] : map->items()) {
            if (!series.is_object())
                continue;
            const auto owner = series.find("uuid");
            if (owner == series.end() || !owner->is_string() || owner->get<std::string>() != uuid)
                continue;
            double timestamp = 0.0;
            if (!number_at_back(series, "timestamps", timestamp))
                continue;
            visit(type, series, timestamp);
        }
    }
}

} // namespace

std::vector<SeriesLastPoint> sensor_last_points(const DataStore& store, const std::string& uuid) {
    std::vector<SeriesLastPoint> points;
    for_each_series(store, uuid, [&](const char* type, const json& series, double timestamp) {
        SeriesLastPoint point;
        point.type = type;
        point.timestamp = timestamp;
        const auto code = series.find("code");
        if (code != series.end() && code->is_number())
            point.code = std::llround(code->get<double>());
        number_at_back(series, "values", point.value);
        points.push_back(point);
    });
    return points;
}

std::vector<std::string> sensor_types_reported(const DataStore& store, const std::string& uuid) {
    std::vector<std::string> types;
    for_each_series(store, uuid, [&](const char* type, const json&, double) {
        if (types.empty() || types.back() != type)
            types.emplace_back(type);
    });
    return types;
}
