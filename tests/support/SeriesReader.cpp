/*
 * Copies recorded series into plain vectors, and plants new ones by writing the state files and
 * restarting the services over them.
 */
#include "support/SeriesReader.h"

#include "support/TestSupport.h"

#include <cmath>

SeriesPoints read_series(const DataStore& store, const std::string& type, const std::string& key) {
    SeriesPoints points;
    const std::optional<SeriesView> series = store.series(type, key);
    // `exists` stays false, which tells an absent series from one without points.
    if (!series)
        return points;
    points.exists = true;
    for (size_t i = 0; i < series->size(); ++i) {
        points.values.push_back(series->value(i));
        points.timestamps.push_back(std::llround(series->timestamp(i)));
    }
    return points;
}

std::vector<std::string> series_keys(const DataStore& store, const std::string& type) {
    return store.series_keys(type);
}

void plant_series(TestServices& s, const json& series_by_type) {
    // Starts from the whole current record, so other series are kept; a planted key replaces its
    // namesake.
    json record = s.store->data_record_json();
    for (const auto& [type, series] : series_by_type.items())
        for (const auto& [key, value] : series.items())
            record[type][key] = value;
    write_file(s.paths.sensordata_file(), QByteArray::fromStdString(record.dump(2)));
    write_file(s.paths.settings_file(), QByteArray::fromStdString(settings_json(*s.store).dump(2)));
    s.restart();
}
