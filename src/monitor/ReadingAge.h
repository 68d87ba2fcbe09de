#pragma once

#include "platform/AgeUnit.h"
#include "singletons/DataStore.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <string>

// The one place the monitor reads the series themselves: when the newest reading of a
// measurement type was recorded, over all its sensors; none when it never reported.
std::optional<qint64> newest_reading_time(const DataStore& store, const std::string& type);

// What a bar may claim about its value.
enum class Freshness {
    Never, // no reading of the type since the installation: the value is a placeholder
    Live,
    Stale, // the newest reading is older than the longest report interval
};

Freshness freshness_of(std::optional<qint64> newest, qint64 now, double max_report_interval);

// The sum of the numbers the current value takes from each series that reported at or after
// `since` (a consumption series' rate, another's last value), and how many there were.
struct SeriesSum {
    double sum = 0.0;
    int count = 0;
};
SeriesSum reported_since(const DataStore& store, const std::string& type, double since);

// The type's value as it stood when its newest reading came: the series that reported within
// `window` seconds of that reading, taken together as the current value takes them (a mean of
// temperatures and brightnesses, a sum of the consumption rates). None when it never reported.
// A stale bar shows this rather than the store's default, which nobody measured.
std::optional<double> last_measured_value(const DataStore& store, const std::string& type,
                                          double window);
