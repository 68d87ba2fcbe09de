/*
 * Answers how old a measurement type's data is and what value its series give together. The
 * functions go through the store's series without changing them, and pass on "never reported" as
 * an empty optional instead of a number.
 */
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
    // An age equal to the interval is still live, and so is a reading stamped later than now,
    // whose age is negative.
    return double(now - *newest) > max_report_interval ? Freshness::Stale : Freshness::Live;
}

std::optional<double> last_measured_value(const DataStore& store, const std::string& type,
                                          double window) {
    const std::optional<double> newest = store.newest_reading_timestamp(type);
    if (!newest)
        return std::nullopt;
    // The window counts back from the newest reading, not from now, so old data still yields a
    // value. A negative window is taken as 0, which keeps the newest series itself inside.
    const SeriesSum taken = reported_since(store, type, *newest - std::max(0.0, window));
    if (taken.count == 0)
        return std::nullopt;
    const bool mean = type == "temperature" || type == "brightness";
    // Two temperatures of 20 and 22 give 21, while two meters at 100 and 50 give 150.
    return mean ? taken.sum / taken.count : taken.sum;
}

SeriesSum reported_since(const DataStore& store, const std::string& type, double since) {
    SeriesSum taken;
    store.for_each_series(type, [&](const SeriesView& series) {
        // The negated comparison also skips a series whose timestamp is NaN.
        if (series.empty() || !(series.last_timestamp() >= since))
            return;
        taken.sum += series.moving_average().value_or(series.last_value());
        ++taken.count;
    });
    return taken;
}
