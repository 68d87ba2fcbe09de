#pragma once

#include "singletons/DataStore.h"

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
