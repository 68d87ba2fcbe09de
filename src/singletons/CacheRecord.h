#pragma once

#include <nlohmann/json.hpp>

#include <QtGlobal>

#include <optional>
#include <string>
#include <vector>

// The current-value cache and the one way to read and write it: for each measurement type the
// store tracks, its current value, the time of its last reading and the silence since; for the
// meters, the last rate each series' moving average took; for brightness, the lights counted on
// and off. It lives in memory only and the store recomputes it, so a type it does not track has
// no entry: reads of one give 0, writes to one change nothing.
class CacheRecord {
public:
    using json = nlohmann::json;

    CacheRecord() = default;
    explicit CacheRecord(json record) : m_record(std::move(record)) {}

    // The whole cache, type by type.
    const json& as_json() const { return m_record; }
    // The types with an entry, in the cache's order.
    std::vector<std::string> types() const;
    bool tracks(const std::string& type) const;

    double current_value(const std::string& type) const;
    void set_current_value(const std::string& type, double value);
    double silence(const std::string& type) const;
    void set_silence(const std::string& type, double seconds);
    // None while the entry holds no readable time.
    std::optional<double> last_updated(const std::string& type) const;
    void set_last_updated(const std::string& type, qint64 unix_seconds);

    // What a meter series' moving average last took in: the rate and its time, each missing
    // when the entry does not hold it.
    struct LastRate {
        std::optional<double> rate;
        std::optional<double> time;
    };
    LastRate last_rate(const std::string& type, const std::string& series_key) const;
    void set_last_rate(const std::string& type, const std::string& series_key, double rate,
                       qint64 unix_seconds);

    int lights_on() const;
    int lights_off() const;
    void set_lights(int on, int off);

private:
    const json* member(const std::string& type, const char* key) const;
    json* entry(const std::string& type);

    json m_record = json::object();
};
