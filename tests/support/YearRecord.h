#pragma once

// A household's history in the app's own file format: 8 types x 3 series, a reading with two
// decimals every 300 s, the last one at `end`. A year is 2.6 million points (the benchmarks'
// record); a test takes fewer.
#include "platform/Random.h"
#include "singletons/DataStore.h"
#include "singletons/SeriesStore.h"
#include "singletons/StateFiles.h"

#include <QString>

#include <string>

namespace year_record {

constexpr long YEAR_POINTS = 2'600'000;
constexpr int SERIES_PER_TYPE = 3;
constexpr long STEP_SECONDS = 300;

inline long points_per_series(long points = YEAR_POINTS) {
    return points / long(DataStore::SENSOR_TYPES.size() * SERIES_PER_TYPE);
}

// The same record for the same arguments.
inline SeriesStore make(qint64 end, long points = YEAR_POINTS) {
    SeriesStore record = SeriesStore::from_json(DataStore::default_data());
    Random random(7);
    const long per_series = points_per_series(points);
    const qint64 first = end - STEP_SECONDS * (per_series - 1);
    for (const char* type : DataStore::SENSOR_TYPES) {
        for (int n = 0; n < SERIES_PER_TYPE; ++n) {
            const std::string uuid = "sensor" + std::to_string(n);
            series_storage::Series& series = record.maps[type][uuid + "_" + std::to_string(1 << n)];
            series.members = record.maps[type]["DUMMY0"].members;
            series.members["uuid"] = uuid;
            series.members["code"] = 1 << n;
            series.points.reserve(size_t(per_series));
            for (long i = 0; i < per_series; ++i)
                series.points.push_back(double(first + STEP_SECONDS * i),
                                        double(random.uniform_int(0, 400000)) / 100.0);
        }
    }
    return record;
}

// Written as the store writes its data file; false when the write failed.
inline bool write(const QString& path, qint64 end, long points = YEAR_POINTS) {
    const SeriesStore record = make(end, points);
    return !StateFiles::write_atomically(path, [&record](StateFiles::ChunkWriter& out) {
        record.print([&out](const char* data, size_t size) { out.write(data, size); }, true);
    });
}

} // namespace year_record
