#include "monitor/ReadingAge.h"

#include <algorithm>

std::optional<qint64> newest_reading_time(const DataStore& store, const std::string& type) {
    std::optional<qint64> newest;
    store.for_each_series(type, [&](const SeriesView& series) {
        if (series.empty())
            return;
        const auto time = qint64(series.last_timestamp());
        newest = newest ? std::max(*newest, time) : time;
    });
    return newest;
}

Freshness freshness_of(std::optional<qint64> newest, qint64 now, double max_report_interval) {
    if (!newest)
        return Freshness::Never;
    return double(now - *newest) > max_report_interval ? Freshness::Stale : Freshness::Live;
}
