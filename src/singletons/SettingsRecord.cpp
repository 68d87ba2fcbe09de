/*
 * Reads and writes members of a JSON settings record, with a second record of defaults behind it.
 * Reads look members up by key without inserting: config values, thresholds and the two top-level
 * counters fall back to the defaults, while the uuid, high scores and sensors come from the stored
 * record alone. Most writes go through record_for_change and map_member, which turn a missing or
 * wrongly typed level into a map before the value is stored. The defaults are never written to, so
 * a fallback value enters the record only when a setter stores it.
 */
#include "singletons/SettingsRecord.h"

#include "singletons/RecordValue.h"

#include <cmath>

using nlohmann::json;

namespace {

constexpr const char* QUIZ_CREDITS = "done_questionnaires";
constexpr const char* ELAPSED_BLOCKED_PLAY_TIME = "elapsed_blocked_play_time";

// `parent[key]`, made a map when it is missing or holds something else.
json& map_member(json& parent, std::string_view key) {
    // operator[] inserts null for a missing key, so the one is_object test below covers both the
    // missing and the wrongly typed case. Whatever else stood there is discarded.
    json& map = parent[std::string(key)];
    if (!map.is_object())
        map = json::object();
    return map;
}

double top_level_number(const json& record, const json& defaults, const char* key) {
    if (const auto value = record_value::number(record_value::member(record, key)))
        return *value;
    // The default passes the same number test as the stored value, and 0 is the last resort when
    // both fail.
    return record_value::number(record_value::member(defaults, key)).value_or(0.0);
}

} // namespace

// Parentheses matter here: nlohmann can take a braced json argument as a one-element array.
// Neither argument is checked for being a map; record_for_change repairs the record at the first
// write.
SettingsRecord::SettingsRecord(json record, json defaults)
    : m_record(std::move(record)), m_defaults(std::move(defaults)) {}

std::string SettingsRecord::compact_text() const {
    // The library's strict handler would throw on invalid UTF-8. An indent of -1 keeps everything
    // on one line.
    return m_record.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The result points into m_record or m_defaults, so use it before either changes. Flags pass the
// same number() test as numbers, so a stored value that number() rejects gives way to the default
// even for config_flag. Null means the defaults lack the key as well.
const json* SettingsRecord::config_member(bool in_thresholds, std::string_view key) const {
    const auto find_in = [&](const json& record) -> const json* {
        const json* map = record_value::member(record, "config");
        if (map && in_thresholds)
            map = record_value::member(*map, "thresholds");
        return map ? record_value::member(*map, key) : nullptr;
    };
    // The stored value first: the default record is only needed when the file lacked it or
    // held it in a form no reader takes.
    if (const json* value = find_in(m_record); record_value::number(value))
        return value;
    return find_in(m_defaults);
}

double SettingsRecord::config_number(std::string_view key) const {
    return record_value::number(config_member(false, key)).value_or(0.0);
}

double SettingsRecord::threshold_number(std::string_view key) const {
    return threshold(key).value_or(1.0);
}

std::optional<double> SettingsRecord::threshold(std::string_view key) const {
    return record_value::number(config_member(true, key));
}

bool SettingsRecord::config_flag(std::string_view key) const {
    return record_value::flag(config_member(false, key)).value_or(false);
}

bool SettingsRecord::has_config(std::string_view key) const {
    const json* config = record_value::member(m_record, "config");
    return config && record_value::member(*config, key);
}

std::optional<double> SettingsRecord::stored_config_number(std::string_view key) const {
    const json* config = record_value::member(m_record, "config");
    return config ? record_value::number(record_value::member(*config, key)) : std::nullopt;
}

// Every write that may create members starts here, because indexing a json array or scalar by a
// string key throws.
json& SettingsRecord::record_for_change() {
    if (!m_record.is_object())
        m_record = json::object();
    return m_record;
}

json& SettingsRecord::config_for_change() {
    return map_member(record_for_change(), "config");
}

void SettingsRecord::set_config_number(std::string_view key, double value) {
    config_for_change()[std::string(key)] = value;
}

// Builds both levels as needed: on an empty record, key "a" with 2.0 gives
// {"config":{"thresholds":{"a":2.0}}}.
void SettingsRecord::set_threshold_number(std::string_view key, double value) {
    map_member(config_for_change(), "thresholds")[std::string(key)] = value;
}

void SettingsRecord::set_config_whole(std::string_view key, qint64 value) {
    config_for_change()[std::string(key)] = value;
}

void SettingsRecord::set_config_flag(std::string_view key, bool value) {
    config_for_change()[std::string(key)] = value;
}

std::string SettingsRecord::uuid() const {
    const json* uuid = record_value::member(m_record, "uuid");
    // get<std::string>() throws on any other type, hence the test first.
    return uuid && uuid->is_string() ? uuid->get<std::string>() : std::string();
}

void SettingsRecord::set_uuid(const std::string& uuid) {
    record_for_change()["uuid"] = uuid;
}

double SettingsRecord::quiz_credits() const {
    return top_level_number(m_record, m_defaults, QUIZ_CREDITS);
}

void SettingsRecord::set_quiz_credits(double credits) {
    // Tested before record_for_change, so a refused value leaves the record untouched.
    if (!std::isfinite(credits))
        return;
    json& member = record_for_change()[QUIZ_CREDITS];
    // 3.0 is stored as 3, while 2.5 stays a real. The bound lies below 2^53, about 9.007e15, so
    // the cast to qint64 is exact and cannot overflow.
    if (credits == std::floor(credits) && std::abs(credits) < 9e15)
        member = static_cast<qint64>(credits);
    else
        member = credits;
}

double SettingsRecord::elapsed_blocked_play_time() const {
    return top_level_number(m_record, m_defaults, ELAPSED_BLOCKED_PLAY_TIME);
}

void SettingsRecord::set_elapsed_blocked_play_time(double seconds) {
    if (!std::isfinite(seconds))
        return;
    record_for_change()[ELAPSED_BLOCKED_PLAY_TIME] = seconds;
}

// The caller's fallback takes the place of the defaults, which are not consulted here.
double SettingsRecord::highscore(const std::string& game_name, double fallback) const {
    const json* scores = record_value::member(m_record, "highscores");
    return scores
               ? record_value::number(record_value::member(*scores, game_name)).value_or(fallback)
               : fallback;
}

void SettingsRecord::set_highscore(const std::string& game_name, double seconds) {
    if (!std::isfinite(seconds))
        return;
    map_member(record_for_change(), "highscores")[game_name] = seconds;
}

const json& SettingsRecord::sensors() const {
    // Static, so the returned reference outlives the call when the record has no usable map.
    static const json empty = json::object();
    const json* map = record_value::member(m_record, "sensors");
    return map && map->is_object() ? *map : empty;
}

// `made` is written unconditionally and must not be null. It is also true when a value of another
// type was replaced by an empty map.
json& SettingsRecord::sensors_for_change(bool* made) {
    json& map = record_for_change()["sensors"];
    *made = !map.is_object();
    if (*made)
        map = json::object();
    return map;
}

std::optional<double> SettingsRecord::sensor_number(const json& sensor_record,
                                                    std::string_view key) {
    return record_value::number(record_value::member(sensor_record, key));
}

std::optional<bool> SettingsRecord::sensor_flag(const json& sensor_record, std::string_view key) {
    return record_value::flag(record_value::member(sensor_record, key));
}

std::string SettingsRecord::sensor_name(const std::string& uuid) const {
    const json* record = record_value::member(sensors(), uuid);
    const json* name = record ? record_value::member(*record, "name") : nullptr;
    return name && name->is_string() ? name->get<std::string>() : std::string();
}

// Unlike the other setters, this one creates no missing map or record: contains is asked first
// because operator[] would insert a null "sensors".
void SettingsRecord::set_sensor_name(const std::string& uuid, const std::string& name) {
    // Only the name member changes: the windows stay as they are.
    json* sensors =
        m_record.is_object() && m_record.contains("sensors") ? &m_record["sensors"] : nullptr;
    if (!sensors || !sensors->is_object())
        return;
    const auto record = sensors->find(uuid);
    if (record == sensors->end() || !record->is_object())
        return;
    // Erasing a name that is not there does nothing, so clearing twice is harmless.
    if (name.empty())
        record->erase("name");
    else
        (*record)["name"] = name;
}
