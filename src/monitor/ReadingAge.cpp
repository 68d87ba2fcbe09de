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

std::optional<double> last_measured_value(const DataStore& store, const std::string& type,
                                          double window) {
    const std::optional<double> newest = store.newest_reading_timestamp(type);
    if (!newest)
        return std::nullopt;
    const double start = *newest - std::max(0.0, window);
    double sum = 0.0;
    int count = 0;
    store.for_each_series(type, [&](const SeriesView& series) {
        if (series.empty() || !(series.last_timestamp() >= start))
            return;
        sum += series.moving_average().value_or(series.last_value());
        ++count;
    });
    if (count == 0)
        return std::nullopt;
    const bool mean = type == "temperature" || type == "brightness";
    return mean ? sum / count : sum;
}

ReadingAgeText reading_age_text(std::optional<qint64> newest, qint64 now) {
    if (!newest)
        return {0, QStringLiteral("none")};
    // A reading stamped ahead of this clock is as fresh as can be.
    const qint64 age = std::max<qint64>(0, now - *newest);
    if (age < 60)
        return {int(age), QStringLiteral("seconds")};
    if (age < 3600)
        return {int(age / 60), QStringLiteral("minutes")};
    if (age < 48 * 3600)
        return {int(age / 3600), QStringLiteral("hours")};
    return {int(std::min<qint64>(age / 86400, 1'000'000)), QStringLiteral("days")};
}
