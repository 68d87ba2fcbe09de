#include "monitor/ReadingAge.h"

#include <algorithm>

std::optional<qint64> newest_reading_time(const DataStore& store, const std::string& type) {
    const json& data = store.data;
    if (!data.is_object())
        return std::nullopt;
    const auto of_type = data.find(type);
    if (of_type == data.end() || !of_type->is_object())
        return std::nullopt;
    std::optional<qint64> newest;
    for (const auto& series : *of_type) {
        if (!series.is_object())
            continue;
        const auto times = series.find("timestamps");
        if (times == series.end() || !times->is_array() || times->empty() ||
            !times->back().is_number())
            continue;
        const auto time = qint64(times->back().get<double>());
        newest = newest ? std::max(*newest, time) : time;
    }
    return newest;
}

Freshness freshness_of(std::optional<qint64> newest, qint64 now, double max_report_interval) {
    if (!newest)
        return Freshness::Never;
    return double(now - *newest) > max_report_interval ? Freshness::Stale : Freshness::Live;
}
