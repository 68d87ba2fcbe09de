// DataStore: the records, their defaults, the start-up order and the settings accessors.
#include "singletons/DataStore.h"

#include "platform/Log.h"
#include "platform/Text.h"
#include "singletons/DataStoreDetail.h"
#include "singletons/RecordValue.h"

#include <cmath>
#include <map>

using namespace datastore_detail;
using series_storage::SeriesMap;

namespace datastore_detail {

// The current value of a type that has no recent reading.
const std::map<std::string, double>& defaults_by_type() {
    // default_cache looks its types up with at(), which throws for a missing key, so a type added
    // to SENSOR_TYPES needs a value here too.
    static const std::map<std::string, double> values = {
        {"temperature", 21.0}, {"brightness", 10.0}, {"energy", 250.0}, {"water", 3.0},
        {"trash", 1.0},        {"activity", 100.0},  {"entry", 0.0},    {"voltage", 4.2}};
    return values;
}

// The fallback is returned when the value cannot be read as a number.
double as_number(const json& value, double fallback) {
    return record_value::number(&value).value_or(fallback);
}

} // namespace datastore_detail

namespace {

// Names both measurement types and thresholds whose values grow with the household. A name not
// listed counts as not per person, the same as one listed with false.
bool is_per_person(const std::string& name) {
    static const std::map<std::string, bool> table = {{"temperature", false},
                                                      {"energy", true},
                                                      {"water", true},
                                                      {"trash", true},
                                                      {"activity", false},
                                                      {"cold_th", false},
                                                      {"hot_th", false},
                                                      {"energyc_high_th", true},
                                                      {"energyc_very_high_th", true},
                                                      {"lights_on_th", false},
                                                      {"lights_full_th", false},
                                                      {"trash_high_th", true},
                                                      {"trash_very_high_th", true},
                                                      {"water_high_th", true},
                                                      {"water_very_high_th", true},
                                                      {"activity_close_th", false},
                                                      {"activity_recent_th", false}};
    const auto it = table.find(name);
    return it != table.end() && it->second;
}

} // namespace

DataStore::DataStore(const Clock& clock, FrameLoop& frame_loop, const Paths& paths, Random& random,
                     QObject* parent)
    : QObject(parent), m_clock(clock), m_frame_loop(frame_loop), m_paths(paths), m_random(random),
      m_upload_timer(frame_loop, UPLOAD_TIMER_CHECK_INTERVAL, true, this),
      m_silence_timer(frame_loop, SILENCE_TIMER_INTERVAL, true, this),
      m_save_timer(frame_loop, DEFAULT_SAVE_INTERVAL, true, this) {
    connect(&m_upload_timer, &FrameTimer::timeout, this, &DataStore::_on_upload_timer_timeout);
    connect(&m_silence_timer, &FrameTimer::timeout, this, &DataStore::_on_silence_timer_timeout);
    // A device nobody touches saves all the same: a power cut loses one interval at most.
    connect(&m_save_timer, &FrameTimer::timeout, this, &DataStore::save_state_if_changed);
    // Usable before start(): every record holds its defaults.
    reset_to_defaults();
}

// The settings and the series are replaced before m_ends is rebuilt, because the rebuild reads
// both.
void DataStore::reset_to_defaults() {
    json defaults = default_settings(m_clock.unix_time());
    m_settings = SettingsRecord(defaults, defaults);
    m_data = SeriesStore::from_json(default_data());
    // Replacing the series as a whole counts as a change of the data.
    ++m_data_changes;
    m_saved.reset();
    m_ends.rebuild(m_data, sensors_view());
    m_cache = CacheRecord(default_cache());
    m_upload_progress = default_upload_progress();
}

DataStore::~DataStore() {
    // Nothing asked to be saved is dropped: the running save ends, and one still due is made.
    const bool again = m_save_again;
    // The running save is ended before the two files are written below. Whether to write them was
    // read from the flag beforehand, so the choice rests on its state on entry.
    finish_save_if_done(true);
    if (again) {
        save_to_json_file("sensordata", m_data, m_paths.sensordata_file());
        save_to_json_file("settings", m_settings.as_json(), m_paths.settings_file());
    }
}

// The time passed in becomes last_upload, so a new record starts as if an upload had just been
// made. The empty uuid is filled in by start(). Thresholds that is_per_person marks are stored for
// one person and multiplied when read, so a threshold added here may need a row in that table.
json DataStore::default_settings(qint64 now) {
    return json{
        {"schema", SETTINGS_SCHEMA},
        {"uuid", ""},
        {"sensors", json::object()},
        {"elapsed_blocked_play_time", 0.0},
        {"done_questionnaires", 0},
        {"config",
         {{"household_size", 1},
          {"longitude", 22.8},
          {"latitude", 62.8},
          {"time_multiplier", 1.0},
          {"game_block_time", 3600},
          {"consumption_use_averaging_span_max", 172800},
          {"consumption_use_averaging_span_min", 3600},
          {"sensor_max_report_interval", 900},
          {"save_interval_s", int(DEFAULT_SAVE_INTERVAL)},
          {"upload_daily", false},
          {"last_upload", now},
          {"upload_logs", false},
          {"retry_set_package_send_times", 5},
          {"set_package_ack_timeout", 2.0},
          {"show_clock", true},
          // The monitor dims from this local hour until that one (equal hours: never by the clock).
          {"night_from_hour", 22},
          {"night_until_hour", 7},
          {"lights_on_power", 40},
          {"lights_full_power", 120},
          {"sun_dampening_factor", 2.0},
          {"thresholds",
           {{"cold_th", 19.0},
            {"hot_th", 22.0},
            {"energyc_high_th", 250},
            {"energyc_very_high_th", 500},
            {"lights_on_th", 20},
            {"lights_full_th", 250},
            {"trash_high_th", 1.5},
            {"trash_very_high_th", 3.0},
            {"water_high_th", 6},
            {"water_very_high_th", 8},
            {"activity_close_th", 100},
            {"activity_recent_th", 0.5}}}}},
        {"highscores",
         {{"hide_one", DEFAULT_HIGHSCORE},
          {"bounce", DEFAULT_HIGHSCORE},
          {"juggle", DEFAULT_HIGHSCORE}}},
    };
}

// Gives each sensor type one series without readings, stored under the template key. Its two
// arrays belong together, one timestamp for each value.
json DataStore::default_data() {
    json record = json::object();
    record["schema"] = DATA_SCHEMA;
    for (const char* type : SENSOR_TYPES) {
        json series = {
            {"uuid", ""}, {"code", 0}, {"values", json::array()}, {"timestamps", json::array()}};
        // A std::string, since comparing the const char* with a literal would compare addresses
        // and not text.
        const std::string name = type;
        // Energy starts its average at 250, the same as its default current value, while water and
        // trash start at 0. The other types get no average.
        if (name == "energy")
            series["moving_average"] = 250.0;
        else if (name == "water" || name == "trash")
            series["moving_average"] = 0.0;
        record[name] = json{{TEMPLATE_KEY, series}};
    }
    return record;
}

// Each type starts at its default value with no silence. CacheRecord's setters for values, silence
// and times need these entries to exist, as they do not create one.
json DataStore::default_cache() {
    json record = json::object();
    for (const char* type : SENSOR_TYPES) {
        const std::string name = type;
        json entry = {{"last_updated", INITIAL_LAST_UPDATED},
                      {"silence", 0.0},
                      {"current_value", defaults_by_type().at(name)}};
        // These are the two counts that lights_on and lights_off of CacheRecord read.
        if (name == "brightness") {
            entry["currently_active_lights_on"] = 0;
            entry["currently_active_lights_off"] = 0;
        }
        // The same three types that have a moving average in default_data; set_last_rate fills the
        // object by series key.
        if (name == "energy" || name == "water" || name == "trash")
            entry["moving_average_prevs"] = json::object();
        record[name] = entry;
    }
    return record;
}

// A start time of 0 means that no upload has begun. UploadProgressRoot::estimate shows 0 for it,
// whatever the other members hold.
json DataStore::default_upload_progress() {
    return json{{"target", "none"},
                {"bytes_total", 0},
                {"started_at_ms", 0},
                {"observed_speed", INITIAL_OBSERVED_SPEED}};
}

void DataStore::note_upload_started(const std::string& target, qint64 bytes_total,
                                    qint64 started_at_ms) {
    // The observed speed is left alone, so a progress estimate for this file can use the one noted
    // before.
    m_upload_progress["target"] = target;
    m_upload_progress["bytes_total"] = bytes_total;
    m_upload_progress["started_at_ms"] = started_at_ms;
}

void DataStore::note_upload_speed(double kib_per_second) {
    // A speed worked out over no time at all is infinite or NaN; it is dropped and the last one
    // stays.
    if (std::isfinite(kib_per_second))
        m_upload_progress["observed_speed"] = kib_per_second;
}

// The steps depend on their order: defaults, then files, then what is derived from them, then the
// timers.
void DataStore::start() {
    // The loads below are handed the current records, so these must be the defaults and not what
    // an earlier start() left.
    reset_to_defaults();
    m_kept_in_place.clear();

    m_settings.replace(
        load_from_json_file("settings", m_paths.settings_file(), m_settings.as_json()));
    m_data = load_from_json_file("sensordata", m_paths.sensordata_file(), m_data);
    ++m_data_changes;

    // A uuid from the file is kept, so the device keeps its identity; a new one is made when there
    // is none.
    if (m_settings.uuid().empty())
        m_settings.set_uuid(_generate_random_uuid());

    // The rebuild within reset_to_defaults saw the defaults alone, so it is repeated for the
    // loaded records.
    m_ends.rebuild(m_data, sensors_view());
    update_current_values_cache();
    m_upload_timer.start(m_upload_check_interval);
    m_silence_timer.start(SILENCE_TIMER_INTERVAL);
    // The interval may come from the settings, so this has to follow their load.
    m_save_timer.start(chosen_save_interval());
    online_since = m_clock.unix_time();
}

void DataStore::set_upload_check_interval_override(double seconds) {
    // Zero or a negative number brings back the default interval.
    m_upload_check_interval = seconds > 0 ? seconds : UPLOAD_TIMER_CHECK_INTERVAL;
    // Before start() the value is just kept, and start() uses it; a running timer is started again
    // so that the new interval applies at once.
    if (m_upload_timer.is_running())
        m_upload_timer.start(m_upload_check_interval);
}

void DataStore::set_save_interval_override(double seconds) {
    // Zero or less hands the choice back to the settings, as chosen_save_interval tests for a
    // value above 0.
    m_save_interval_override = seconds;
    if (m_save_timer.is_running())
        m_save_timer.start(chosen_save_interval());
}

double DataStore::chosen_save_interval() const {
    // The override skips the range check below, so 0.2 is used as it stands.
    if (m_save_interval_override > 0.0)
        return m_save_interval_override;
    // A second is the shortest pace a save of a big record can keep; a week the longest that
    // still means something for a device that runs for months.
    const double seconds = m_settings.config_number("save_interval_s");
    // NaN fails both comparisons and so ends at the default like 0.5 or 700000, with a warning.
    if (seconds >= 1.0 && seconds <= 604800.0)
        return seconds;
    Log::warning(sformat("The save interval save_interval_s %s is not from 1 to 604800 "
                         "seconds; saving every %g s",
                         number_text(seconds).c_str(), DEFAULT_SAVE_INTERVAL));
    return DEFAULT_SAVE_INTERVAL;
}

double DataStore::get_highscore(const std::string& game_name) const {
    return m_settings.highscore(game_name, DEFAULT_HIGHSCORE);
}

void DataStore::set_highscore(const std::string& game_name, double new_highscore) {
    m_settings.set_highscore(game_name, new_highscore);
}

// Gives 16 hex digits, 4 random bits in each and so 64 in all, without dashes. The generator is
// seeded from the clock first.
std::string DataStore::_generate_random_uuid() {
    static constexpr char DIGITS[] = "0123456789abcdef";
    m_random.seed_from_clock(m_clock);
    std::string uuid;
    // DIGITS holds 16 characters and a closing zero byte, so 15 is the last index that gives a
    // digit.
    for (int i = 0; i < 16; ++i)
        uuid += DIGITS[m_random.uniform_int(0, 15)];
    return uuid;
}

double DataStore::default_current(const std::string& type) {
    // Unlike at() in default_cache, this find lets an unknown type through and gives 0.
    const auto it = defaults_by_type().find(type);
    return it != defaults_by_type().end() ? it->second : 0.0;
}

void DataStore::replace_settings(json record) {
    m_settings.replace(std::move(record));
    // The new record brings its own sensors, so whatever m_ends took from the old ones is out of
    // date.
    m_ends.sensors_changed();
}

const json& DataStore::sensors_view() const {
    return m_settings.sensors();
}

// For callers about to change the map. If it had to be made first, m_ends is told here; the edit
// that follows is the caller's to report with sensor_record_changed.
json& DataStore::sensors_to_edit() {
    bool made = false;
    json& map = m_settings.sensors_for_change(&made);
    if (made)
        m_ends.sensors_changed();
    return map;
}

// Null for an unknown uuid. The pointer leads into the settings, so it must not be kept past a
// removal of the record or a replacement of the settings. After an edit, call
// sensor_record_changed, since nothing here reports it.
json* DataStore::sensor_record_to_edit(const std::string& uuid) {
    json& map = sensors_to_edit();
    const auto record = map.find(uuid);
    return record == map.end() ? nullptr : &*record;
}

void DataStore::sensor_record_changed(const std::string& uuid) {
    m_ends.sensor_changed(uuid, sensors_view());
}

void DataStore::set_sensor_record(const std::string& uuid, json record) {
    // Indexing adds an unknown uuid and replaces a known record whole; members missing from the
    // new record are gone.
    sensors_to_edit()[uuid] = std::move(record);
    // Reported after the write, so that m_ends is passed the map with the new record in it.
    sensor_record_changed(uuid);
}

void DataStore::remove_sensor_record(const std::string& uuid) {
    // Erasing an unknown uuid changes nothing, yet the report below is still made.
    sensors_to_edit().erase(uuid);
    sensor_record_changed(uuid);
}

double DataStore::get_household_size_multiplier(const std::string& for_type_or_threshold) const {
    // Types and thresholds that are not per person get 1, so callers can multiply without asking
    // first.
    return is_per_person(for_type_or_threshold) ? m_settings.config_number("household_size") : 1.0;
}

double DataStore::get_threshold_value(const std::string& threshold_name) const {
    // An accepted file may lack a threshold (or all of them): the default one stands in.
    const std::optional<double> value = m_settings.threshold(threshold_name);
    // Reached for a name that threshold() has no value for. The 1.0 is returned as it is, without
    // the household's multiplier.
    if (!value) {
        Log::error(sformat("Missing threshold value for %s", threshold_name.c_str()));
        return 1.0;
    }
    // With trash_high_th at 1.5 and a household of 4, the result is 1.5 * 4 = 6; cold_th stays 19
    // for a household of any size.
    return *value * get_household_size_multiplier(threshold_name);
}

// ---------------------------------------------------------------------------------------------
// Series accessors

std::vector<std::string> DataStore::series_keys(const std::string& type) const {
    std::vector<std::string> keys;
    // An unknown type has no map and gives an empty list, the same as a type without series.
    if (const SeriesMap* map = m_data.find_map(type))
        for (const auto& [key, series] : *map)
            keys.push_back(key);
    return keys;
}

// An empty optional covers both an unknown type and an unknown key.
std::optional<SeriesView> DataStore::series(const std::string& type, const std::string& key) const {
    const SeriesMap* map = m_data.find_map(type);
    if (!map)
        return std::nullopt;
    const auto it = map->find(key);
    if (it == map->end())
        return std::nullopt;
    // The view is given the key held in the map and not the parameter, which may be a temporary of
    // the caller.
    return SeriesView(it->first, it->second);
}

void DataStore::for_each_series(const std::string& type,
                                const std::function<void(const SeriesView&)>& visit) const {
    // The loop walks the live map, so visit must not remove series of this type.
    if (const SeriesMap* map = m_data.find_map(type))
        for (const auto& [key, series] : *map)
            visit(SeriesView(key, series));
}

std::optional<double> DataStore::newest_reading_timestamp(const std::string& type) const {
    // Answered by m_ends without a walk through the readings, so it is right only while m_ends is
    // kept up to date with the series.
    return m_ends.newest_timestamp(type);
}

// Converts the whole store anew at each call, so the cost grows with the readings; keep the result
// rather than asking twice.
json DataStore::data_record_json() const {
    return m_data.to_json();
}

// The snapshot lives until its last holder lets go, and the const keeps holders from changing what
// they share.
std::shared_ptr<const SeriesStore> DataStore::data_snapshot() const {
    return std::make_shared<const SeriesStore>(m_data.snapshot());
}
