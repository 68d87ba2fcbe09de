#include "monitor/ReadingAge.h"

#include <algorithm>

std::optional<qint64> newest_reading_time(const DataStore& store, const std::string& type) {
    const std::optional<double> newest = store.newest_reading_timestamp(type);
    if (!newest)
        return std::nullopt;
    // A file may hold any number; past the range of whole seconds it is only very far off.
    return qint64(std::clamp(*newest, -9.2e18, 9.2e18));
}

Freshness freshness_of(std::optional<qint64> newest, qint64 now, double max_report_interval) {
    if (!newest)
        return Freshness::Never;
    return double(now - *newest) > max_report_interval ? Freshness::Stale : Freshness::Live;
}
