#pragma once

// A year of a household's history in the app's own file format: 8 types x 3 series, 2.6
// million points, a reading with two decimals every 300 s, the last one `end` seconds.
#include "platform/Random.h"
#include "singletons/DataStore.h"

#include <QString>

#include <string>

namespace bench {

constexpr long YEAR_POINTS = 2'600'000;
constexpr int YEAR_SERIES_PER_TYPE = 3;
constexpr long YEAR_STEP_SECONDS = 300;

inline long year_points_per_series() {
    return YEAR_POINTS / long(DataStore::SENSOR_TYPES.size() * YEAR_SERIES_PER_TYPE);
}

// Written through the store's own writer; false when the write failed.
inline bool write_year_record(DataStore& store, const QString& path, qint64 end) {
    SeriesStore record = SeriesStore::from_json(DataStore::default_data());
    Random random(7);
    const long per_series = year_points_per_series();
    const qint64 first = end - YEAR_STEP_SECONDS * (per_series - 1);
    for (const char* type : DataStore::SENSOR_TYPES) {
        for (int n = 0; n < YEAR_SERIES_PER_TYPE; ++n) {
            const std::string uuid = "sensor" + std::to_string(n);
            series_storage::Series& series = record.maps[type][uuid + "_" + std::to_string(1 << n)];
            series.members = record.maps[type]["DUMMY0"].members;
            series.members["uuid"] = uuid;
            series.members["code"] = 1 << n;
            series.points.reserve(size_t(per_series));
            for (long i = 0; i < per_series; ++i)
                series.points.push_back(double(first + YEAR_STEP_SECONDS * i),
                                        double(random.uniform_int(0, 400000)) / 100.0);
        }
    }
    return store.save_to_json_file("sensordata", record, path);
}

} // namespace bench
