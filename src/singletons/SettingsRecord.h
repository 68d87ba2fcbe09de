#pragma once

#include <nlohmann/json.hpp>

#include <QtGlobal>

#include <optional>
#include <string>
#include <string_view>

// The settings record and the one way to read and write its members. Every number and flag is
// read by record_value's rule; a member a file lacked, or held in a form no reader takes, reads
// as the default record's. Setters write the forms the file keeps: numbers a person sets as
// reals, counts and Unix times as whole numbers, flags as booleans. The store owns the one
// record; the whole record is replaced only by the store (a file read at start, or a test
// planting what a file could hold).
class SettingsRecord {
public:
    using json = nlohmann::json;

    SettingsRecord() = default;
    // `defaults` stand in for what `record` lacks.
    SettingsRecord(json record, json defaults);

    // The whole record, member for member, as its file and the upload hold it.
    const json& as_json() const { return m_record; }
    // Compact, with invalid UTF-8 replaced: the upload's form.
    std::string compact_text() const;

    // --- config and its thresholds, by key: 0 for config and 1 for a threshold when the
    // defaults lack the member too.
    double config_number(std::string_view key) const;
    double threshold_number(std::string_view key) const;
    // A threshold, or none when neither the record nor the defaults hold it as a number.
    std::optional<double> threshold(std::string_view key) const;
    bool config_flag(std::string_view key) const;
    // Whether the record itself holds the member, whatever its form.
    bool has_config(std::string_view key) const;
    // What the record itself holds, without the defaults.
    std::optional<double> stored_config_number(std::string_view key) const;
    // A number a person sets is written as a real, as a file reads it back.
    void set_config_number(std::string_view key, double value);
    void set_threshold_number(std::string_view key, double value);
    // A whole number (an hour, a count) is written as one.
    void set_config_whole(std::string_view key, qint64 value);
    void set_config_flag(std::string_view key, bool value);

    // --- Named members
    bool upload_logs() const { return config_flag("upload_logs"); }
    bool upload_daily() const { return config_flag("upload_daily"); }
    double last_upload() const { return config_number("last_upload"); }
    void set_last_upload(qint64 unix_seconds) { set_config_whole("last_upload", unix_seconds); }
    // The installation identifier; empty while none was made.
    std::string uuid() const;
    void set_uuid(const std::string& uuid);
    // Quizzes done and not yet spent on an opening of the play-time lock: 0 when unreadable.
    // Written as a whole number when it is one (as the default record has it); a file's real
    // reads the same. A non-finite value is refused, as no file can hold it.
    double quiz_credits() const;
    void set_quiz_credits(double credits);
    // Seconds of fill of the play-time lock, written as a real; non-finite refused.
    double elapsed_blocked_play_time() const;
    void set_elapsed_blocked_play_time(double seconds);
    // A game's best time; `fallback` for a game without one.
    double highscore(const std::string& game_name, double fallback) const;
    void set_highscore(const std::string& game_name, double seconds);

    // --- The sensors' records
    // The map from uuid to record; an empty map when the record has none.
    const json& sensors() const;
    // A member of a sensor record as a number or a flag, by the same rule.
    static std::optional<double> sensor_number(const json& sensor_record, std::string_view key);
    static std::optional<bool> sensor_flag(const json& sensor_record, std::string_view key);
    // A sensor's name as the household calls it, an extra member "name" of its record; empty
    // when it has none (the uuid stands in for it then). An empty name removes the member; a
    // uuid without a record is left alone.
    std::string sensor_name(const std::string& uuid) const;
    void set_sensor_name(const std::string& uuid, const std::string& name);

private:
    // The store keeps its estimate of the sensors in step with the changes it makes here.
    friend class DataStore;
    void replace(json record) { m_record = std::move(record); }
    // The record, made a map if code left something else there; no file read leaves one.
    json& record_for_change();
    json& config_for_change();
    // The sensors' map, made a map if the record lacked one; `made` tells whether it was.
    json& sensors_for_change(bool* made);
    const json* config_member(bool in_thresholds, std::string_view key) const;

    json m_record = json::object();
    json m_defaults = json::object();
};
