/*
 * Walks the store's series type by type and turns those of one sensor into plain rows or type
 * names, so that callers need not handle a SeriesView.
 */
#include "settings/SensorSeriesReader.h"

#include "singletons/DataStore.h"

#include <cmath>
#include <functional>

namespace {

// Series of `uuid` with at least one point, by type in SENSOR_TYPES order.
void for_each_series_of(const DataStore& store, const std::string& uuid,
                        const std::function<void(const char*, const SeriesView&)>& visit) {
    for (const char* type : DataStore::SENSOR_TYPES)
        store.for_each_series(type, [&](const SeriesView& series) {
            // The empty test comes first, so the last timestamp is asked only of a series that has
            // points.
            if (!series.empty() && series.uuid() == uuid && std::isfinite(series.last_timestamp()))
                visit(type, series);
        });
}

} // namespace

std::vector<SeriesLastPoint> sensor_last_points(const DataStore& store, const std::string& uuid) {
    std::vector<SeriesLastPoint> points;
    for_each_series_of(store, uuid, [&](const char* type, const SeriesView& series) {
        SeriesLastPoint point;
        point.type = type;
        point.timestamp = series.last_timestamp();
        point.code = std::llround(series.code());
        // A last value that is not finite becomes 0.0, whereas a timestamp that is not finite
        // drops the whole series.
        point.value = std::isfinite(series.last_value()) ? series.last_value() : 0.0;
        points.push_back(point);
    });
    return points;
}

std::vector<std::string> sensor_types_reported(const DataStore& store, const std::string& uuid) {
    std::vector<std::string> types;
    for_each_series_of(store, uuid, [&](const char* type, const SeriesView&) {
        // Series of one type arrive back to back, so comparing with the last entry is enough.
        if (types.empty() || types.back() != type)
            types.emplace_back(type);
    });
    return types;
}
