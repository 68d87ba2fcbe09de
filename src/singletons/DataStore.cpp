#include "singletons/DataStore.h"
#include "singletons/ResearchUploader.h"

#include "platform/Log.h"
#include "singletons/StateFiles.h"
#include "platform/Text.h"
#include "util.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace {

constexpr const char* TEMPLATE_KEY = "DUMMY0";

// The current value of a type that has no recent reading.
const std::map<std::string, double>& defaults_by_type() {
    static const std::map<std::string, double> values = {
        {"temperature", 21.0}, {"brightness", 10.0}, {"energy", 250.0}, {"water", 3.0},
        {"trash", 1.0},        {"activity", 100.0},  {"entry", 0.0},    {"voltage", 4.2}};
    return values;
}

// Largest change of a reading that counts as no change; energy and water have none.
const std::map<std::string, double>& no_store_thresholds() {
    static const std::map<std::string, double> values = {
        {"temperature", 0.1}, {"brightness", 5.0}, {"trash", 0.1},
        {"activity", 5.0},    {"entry", 0.5},      {"voltage", 0.05}};
    return values;
}

// Turns a per-hour rate into the type's rate unit.
double consumption_unit_duration(const std::string& type) {
    return type == "trash" ? 24.0 : 1.0;
}

bool is_per_person(const std::string& name) {
    static const std::map<std::string, bool> table = {
        {"temperature", false},         {"energy", true},
        {"water", true},                {"trash", true},
        {"activity", false},            {"cold_th", false},
        {"hot_th", false},              {"energyc_high_th", true},
        {"energyc_very_high_th", true}, {"lights_on_th", false},
        {"lights_full_th", false},      {"trash_high_th", true},
        {"trash_very_high_th", true},   {"water_high_th", true},
        {"water_very_high_th", true},   {"activity_close_th", false},
        {"activity_recent_th", false}};
    const auto it = table.find(name);
    return it != table.end() && it->second;
}

double as_number(const json& value, double fallback) {
    if (value.is_number())
        return value.get<double>();
    if (value.is_boolean())
        return value.get<bool>() ? 1.0 : 0.0;
    return fallback;
}

// A series' points, repaired in place if an accepted file left them malformed: both lists
// exist and have the same length.
void normalise_points(json& series) {
    if (!series.is_object())
        series = json::object();
    if (!series["values"].is_array())
        series["values"] = json::array();
    if (!series["timestamps"].is_array())
        series["timestamps"] = json::array();
    json& values = series["values"];
    json& timestamps = series["timestamps"];
    if (values.size() != timestamps.size()) {
        const size_t common = std::min(values.size(), timestamps.size());
        values.erase(values.begin() + std::ptrdiff_t(common), values.end());
        timestamps.erase(timestamps.begin() + std::ptrdiff_t(common), timestamps.end());
    }
}

// Last timestamp of a series, if it has a usable one.
bool last_timestamp(const json& series, double& out) {
    if (!series.is_object())
        return false;
    const auto it = series.find("timestamps");
    if (it == series.end() || !it->is_array() || it->empty() || !it->back().is_number())
        return false;
    out = it->back().get<double>();
    return true;
}

// The template series of a type. Members an accepted file's template lacks are the defaults'.
json template_series(const json& series_map, const std::string& type) {
    static const json defaults = DataStore::default_data();
    json result = defaults.contains(type) ? defaults[type][TEMPLATE_KEY] : json::object();
    const auto stored = series_map.find(TEMPLATE_KEY);
    if (stored != series_map.end() && stored->is_object())
        for (const auto& [key, value] : stored->items())
            result[key] = value;
    return result;
}

} // namespace

DataStore::DataStore(const Clock& clock, FrameLoop& frame_loop, const Paths& paths, Random& random,
                     QObject* parent)
    : QObject(parent), m_clock(clock), m_frame_loop(frame_loop), m_paths(paths), m_random(random),
      m_upload_timer(frame_loop, UPLOAD_TIMER_CHECK_INTERVAL, true, this),
      m_silence_timer(frame_loop, SILENCE_TIMER_INTERVAL, true, this) {
    connect(&m_upload_timer, &FrameTimer::timeout, this, &DataStore::_on_upload_timer_timeout);
    connect(&m_silence_timer, &FrameTimer::timeout, this, &DataStore::_on_silence_timer_timeout);
    // Usable before start(): every record holds its defaults.
    reset_to_defaults();
}

void DataStore::reset_to_defaults() {
    m_default_settings = default_settings(m_clock.unix_time());
    settings = m_default_settings;
    data = default_data();
    cache = default_cache();
    upload_progress = json::object();
}

DataStore::~DataStore() = default;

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
          {"upload_daily", false},
          {"last_upload", now},
          {"upload_logs", false},
          {"retry_set_package_send_times", 5},
          {"set_package_ack_timeout", 2.0},
          {"show_clock", true},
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
         {{"hide_one", DEFAULT_HIGHSCORE}, {"bounce", DEFAULT_HIGHSCORE},
          {"juggle", DEFAULT_HIGHSCORE}}},
    };
}

json DataStore::default_data() {
    json record = json::object();
    record["schema"] = DATA_SCHEMA;
    for (const char* type : SENSOR_TYPES) {
        json series = {{"uuid", ""},
                       {"code", 0},
                       {"values", json::array()},
                       {"timestamps", json::array()}};
        const std::string name = type;
        if (name == "energy")
            series["moving_average"] = 250.0;
        else if (name == "water" || name == "trash")
            series["moving_average"] = 0.0;
        record[name] = json{{TEMPLATE_KEY, series}};
    }
    return record;
}

json DataStore::default_cache() {
    json record = json::object();
    for (const char* type : SENSOR_TYPES) {
        const std::string name = type;
        json entry = {{"last_updated", INITIAL_LAST_UPDATED},
                      {"silence", 0.0},
                      {"current_value", defaults_by_type().at(name)}};
        if (name == "brightness") {
            entry["currently_active_lights_on"] = 0;
            entry["currently_active_lights_off"] = 0;
        }
        if (name == "energy" || name == "water" || name == "trash")
            entry["moving_average_prevs"] = json::object();
        record[name] = entry;
    }
    return record;
}

void DataStore::start() {
    reset_to_defaults();

    settings = load_from_json_file("settings", m_paths.settings_file(), settings);
    data = load_from_json_file("sensordata", m_paths.sensordata_file(), data);

    const json& uuid = settings.is_object() && settings.contains("uuid") ? settings["uuid"] : json();
    if (!uuid.is_string() || uuid.get<std::string>().empty())
        settings["uuid"] = _generate_random_uuid();

    update_current_values_cache();
    m_upload_timer.start(UPLOAD_TIMER_CHECK_INTERVAL);
    m_silence_timer.start(SILENCE_TIMER_INTERVAL);
    online_since = m_clock.unix_time();
}

// ---------------------------------------------------------------------------------------------
// State files

json DataStore::load_from_json_file(const std::string& target_name, const QString& file_path,
                                    const json& defaults) {
    StateFiles::remove_stale_temporaries(file_path);
    json parsed;
    {
        // Parsed straight from the file: a large record is never held as text as well.
        StateFiles::ChunkReader reader(file_path);
        if (!reader.is_open())
            return defaults;
        parsed = json::parse(reader.begin(), reader.end(), nullptr, false);
        if (reader.failed())
            return defaults;
    }
    const std::string path = to_std(file_path);

    // A refused file would be overwritten by the next save; keep its bytes once beside it.
    auto keep_refused = [&] {
        const QString copy = file_path + QStringLiteral(".refused");
        std::string text;
        std::optional<StateFiles::WriteFailure> failure;
        if (StateFiles::read_all(file_path, text) != StateFiles::ReadStatus::Read)
            failure = StateFiles::WriteFailure{errno, "read"};
        else
            failure = StateFiles::write_atomically(copy, text);
        if (failure)
            Log::error(sformat("Could not keep the refused %s file as %s (err %d)",
                               target_name.c_str(), to_std(copy).c_str(), failure->error_code));
        else
            Log::warning(sformat("Kept the refused %s file as %s", target_name.c_str(),
                                 to_std(copy).c_str()));
    };

    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::error(sformat("Failed to parse JSON for %s from file: %s", target_name.c_str(),
                           path.c_str()));
        keep_refused();
        return defaults;
    }
    const auto schema = parsed.find("schema");
    if (schema == parsed.end() ||
        (defaults.contains("schema") && *schema == defaults["schema"])) {
        Log::debug(sformat("Loaded %s from file: %s", target_name.c_str(), path.c_str()));
        return parsed;
    }
    Log::warning(sformat("Incompatible schema for %s in file %s, not using the stored values.",
                         target_name.c_str(), path.c_str()));
    keep_refused();
    return defaults;
}

namespace {

// Feeds the serializer's output to the file in chunks; the bytes are those of dump().
class ChunkOutput final : public nlohmann::detail::output_adapter_protocol<char> {
public:
    explicit ChunkOutput(StateFiles::ChunkWriter& out) : m_out(out) {}
    void write_character(char c) override { m_out.put(c); }
    void write_characters(const char* s, std::size_t length) override { m_out.write(s, length); }

private:
    StateFiles::ChunkWriter& m_out;
};

} // namespace

bool DataStore::save_to_json_file(const std::string& target, const json& object,
                                  const QString& file_path) {
    const auto failure = StateFiles::write_atomically(file_path, [&object](StateFiles::ChunkWriter& out) {
        // As dump(2): two-space indentation, and replacement keeps invalid UTF-8 from throwing.
        nlohmann::detail::serializer<json> serializer(std::make_shared<ChunkOutput>(out), ' ',
                                                      json::error_handler_t::replace);
        serializer.dump(object, true, false, 2);
    });
    if (failure) {
        Log::error(sformat("File write open failed b/c err %d", failure->error_code));
        return false;
    }
    Log::debug(sformat("Wrote %s file to %s", target.c_str(), to_std(file_path).c_str()));
    return true;
}

void DataStore::save_state_to_files() {
    save_to_json_file("sensordata", data, m_paths.sensordata_file());
    save_to_json_file("settings", settings, m_paths.settings_file());
}

double DataStore::get_highscore(const std::string& game_name) const {
    if (settings.is_object()) {
        const auto scores = settings.find("highscores");
        if (scores != settings.end() && scores->is_object()) {
            const auto entry = scores->find(game_name);
            if (entry != scores->end() && entry->is_number())
                return entry->get<double>();
        }
    }
    return DEFAULT_HIGHSCORE;
}

void DataStore::set_highscore(const std::string& game_name, double new_highscore) {
    if (!std::isfinite(new_highscore))
        return;
    json& scores = settings["highscores"];
    if (!scores.is_object())
        scores = json::object();
    scores[game_name] = new_highscore;
}

std::string DataStore::_generate_random_uuid() {
    static constexpr char DIGITS[] = "0123456789abcdef";
    m_random.seed_from_clock(m_clock);
    std::string uuid;
    for (int i = 0; i < 16; ++i)
        uuid += DIGITS[m_random.uniform_int(0, 15)];
    return uuid;
}

// ---------------------------------------------------------------------------------------------
// Settings access with fallback to the defaults

const json* DataStore::settings_member(bool in_thresholds, const std::string& key) const {
    auto find_in = [&](const json& record) -> const json* {
        if (!record.is_object())
            return nullptr;
        const auto config = record.find("config");
        if (config == record.end() || !config->is_object())
            return nullptr;
        const json* map = &*config;
        if (in_thresholds) {
            const auto thresholds = map->find("thresholds");
            if (thresholds == map->end() || !thresholds->is_object())
                return nullptr;
            map = &*thresholds;
        }
        const auto value = map->find(key);
        return value == map->end() ? nullptr : &*value;
    };
    // The stored value first: the default record is only needed when the file lacked it.
    if (const json* value = find_in(settings); value && (value->is_number() || value->is_boolean()))
        return value;
    return find_in(m_default_settings);
}

double DataStore::settings_number(bool in_thresholds, const char* key, double last_resort) const {
    const json* value = settings_member(in_thresholds, key);
    return value ? as_number(*value, last_resort) : last_resort;
}

double DataStore::config_number(const char* key) const { return settings_number(false, key, 0.0); }

double DataStore::threshold_number(const char* key) const {
    return settings_number(true, key, 1.0);
}

const json& DataStore::sensors_view() const {
    static const json empty = json::object();
    if (!settings.is_object())
        return empty;
    const auto map = settings.find("sensors");
    return map != settings.end() && map->is_object() ? *map : empty;
}

json& DataStore::sensors() {
    if (!settings.is_object())
        settings = json::object();
    json& map = settings["sensors"];
    if (!map.is_object())
        map = json::object();
    return map;
}

// ---------------------------------------------------------------------------------------------
// Recording

void DataStore::store_measurement(const std::string& type, const std::string& uuid, qint64 code,
                                  double value, qint64 timestamp, bool is_cumulative) {
    if (!data.is_object() || !data.contains(type) || !data[type].is_object()) {
        // An accepted file may lack a type's map; a measurement type gets its default one back
        // instead of losing every reading of that type for good.
        const bool measurement_type =
            std::find(SENSOR_TYPES.begin(), SENSOR_TYPES.end(), type) != SENSOR_TYPES.end();
        if (!data.is_object() || !measurement_type) {
            Log::warning(sformat("We do not track values of sensor type '%s'", type.c_str()));
            return;
        }
        data[type] = default_data()[type];
    }
    // JSON cannot hold these; they would come back as null.
    if (!std::isfinite(value)) {
        Log::warning(sformat("Refused a reading of %s from '%s' that is not a finite number",
                             type.c_str(), uuid.c_str()));
        return;
    }
    if (cache.contains(type) && cache[type].is_object())
        cache[type]["last_updated"] = timestamp;

    json& series_map = data[type];
    const std::string key = uuid + "_" + std::to_string(code);
    if (!series_map.contains(key) || !series_map[key].is_object()) {
        json fresh = template_series(series_map, type);
        fresh["uuid"] = uuid;
        fresh["code"] = code;
        fresh["values"] = json::array();
        fresh["timestamps"] = json::array();
        series_map[key] = std::move(fresh);
    }
    json& series = series_map[key];
    normalise_points(series);

    {
        const json& values = series["values"];
        const json& timestamps = series["timestamps"];
        if (!values.empty() && as_number(values.back(), NAN) == value &&
            std::abs(as_number(timestamps.back(), NAN) - double(timestamp)) <=
                double(DUPLICATE_RECORD_INTERVAL)) {
            Log::warning(sformat("Skipping possible duplicate stored value for sensor '%s'",
                                 key.c_str()));
            return;
        }
    }

    if (is_cumulative)
        _update_running_average(type, uuid, code, value, timestamp);

    json& values = series["values"];
    json& timestamps = series["timestamps"];
    if (values.size() >= 2) {
        const double p1 = as_number(values[values.size() - 1], NAN);
        const double p2 = as_number(values[values.size() - 2], NAN);
        const auto threshold = no_store_thresholds().find(type);
        const bool all_zero = p1 == 0.0 && p2 == 0.0 && value == 0.0;
        const bool unchanged = threshold != no_store_thresholds().end() &&
                               std::abs(p1 - value) <= threshold->second &&
                               std::abs(p1 - p2) <= threshold->second;
        if (all_zero || unchanged) {
            values.back() = value;
            timestamps.back() = timestamp;
            update_current(type);
            Log::info(sformat("Not stored, only updated data %s, %s, %lld, %s", type.c_str(),
                              uuid.c_str(), static_cast<long long>(timestamp),
                              number_text(value).c_str()));
            return;
        }
    }
    values.push_back(value);
    timestamps.push_back(timestamp);
    Log::info(sformat("Stored data %s, %s, %lld, %s", type.c_str(), uuid.c_str(),
                      static_cast<long long>(timestamp), number_text(value).c_str()));
    update_current(type);
}

void DataStore::clear_data(const std::string& sensor_uuid) {
    if (!data.is_object())
        return;
    for (const char* type : SENSOR_TYPES) {
        const auto map = data.find(type);
        if (map == data.end() || !map->is_object())
            continue;
        std::vector<std::string> doomed;
        for (auto it = map->begin(); it != map->end(); ++it) {
            // The templates carry the empty uuid too; a sensor named "" must not take them along.
            if (it.key() == TEMPLATE_KEY)
                continue;
            const json& series = it.value();
            if (series.is_object() && series.contains("uuid") && series["uuid"].is_string() &&
                series["uuid"].get<std::string>() == sensor_uuid)
                doomed.push_back(it.key());
        }
        for (const auto& key : doomed)
            map->erase(key);
    }
}

void DataStore::_update_running_average(const std::string& type, const std::string& uuid,
                                        qint64 code, double value, qint64 timestamp) {
    if (!data.contains(type) || !data[type].is_object())
        return;
    json& series_map = data[type];
    const json template_ = template_series(series_map, type);
    if (!template_.contains("moving_average"))
        return;

    const std::string key = uuid + "_" + std::to_string(code);
    if (!series_map.contains(key))
        return;
    json& series = series_map[key];
    normalise_points(series);
    const json& timestamps = series["timestamps"];
    if (timestamps.empty())
        return;

    const double t = double(timestamp);
    const double t_last = as_number(timestamps.back(), t);
    const double t_first = as_number(timestamps.front(), t);
    const double delta = t - t_last;
    if (delta > config_number("sensor_max_report_interval"))
        return;

    const double M = as_number(series.value("moving_average", template_["moving_average"]),
                               as_number(template_["moving_average"], 0.0));
    double x0 = M;
    double t0 = t_last;
    json& prevs = cache[type]["moving_average_prevs"];
    if (!prevs.is_object())
        prevs = json::object();
    if (prevs.contains(key) && prevs[key].is_object()) {
        x0 = as_number(prevs[key].value("x", json()), M);
        t0 = as_number(prevs[key].value("t", json()), t_last);
    }

    const double x = value * (3600.0 / std::max(1.0, delta)) * consumption_unit_duration(type);
    const double T = std::max(config_number("consumption_use_averaging_span_min"),
                              std::min(config_number("consumption_use_averaging_span_max"),
                                       t - t_first));
    const double next = _update_EMAn(M, t, x, t0, x0, T);
    if (!std::isfinite(next) || !std::isfinite(x)) {
        Log::warning(sformat("Moving average of '%s' for %s left unchanged: the reading is out "
                             "of range",
                             key.c_str(), type.c_str()));
        return;
    }
    series["moving_average"] = next;
    prevs[key] = json{{"x", x}, {"t", timestamp}};
}

double DataStore::_update_EMAn(double eman, double t, double x, double prev_t, double prev_x,
                               double T) {
    const double a = std::max(1.0, t - prev_t) / T;
    const double u = std::exp(-a);
    const double v = (1.0 - u) / a;
    return u * eman + (v - u) * prev_x + (1.0 - v) * x;
}

// ---------------------------------------------------------------------------------------------
// Current values and thresholds

void DataStore::update_current(const std::string& type) {
    if (!cache.contains(type) || !cache[type].is_object()) {
        Log::error(sformat("Measurement type %s is not tracked", type.c_str()));
        return;
    }
    const double window_start =
        double(m_clock.unix_time()) - config_number("sensor_max_report_interval");

    std::vector<double> collected;
    if (data.is_object() && data.contains(type) && data[type].is_object()) {
        for (const auto& [key, series] : data[type].items()) {
            double last_time = 0;
            if (!last_timestamp(series, last_time) || last_time < window_start)
                continue;
            const auto average = series.find("moving_average");
            if (average != series.end() && average->is_number()) {
                collected.push_back(average->get<double>());
            } else {
                const auto values = series.find("values");
                if (values != series.end() && values->is_array() && !values->empty() &&
                    values->back().is_number())
                    collected.push_back(values->back().get<double>());
            }
        }
    }
    const auto fallback = defaults_by_type().find(type);
    if (collected.empty())
        collected.push_back(fallback != defaults_by_type().end() ? fallback->second : 0.0);

    double aggregate = 0.0;
    if (type == "entry") {
        aggregate = cmax(collected);
    } else if (type == "activity" || type == "voltage") {
        aggregate = cmin(collected);
    } else if (type == "brightness") {
        get_current_energy_use_of_lights(); // refreshes the lights counts
        aggregate = csum(collected) / double(collected.size());
    } else if (type == "temperature") {
        aggregate = csum(collected) / double(collected.size());
    } else if (type == "energy") {
        aggregate = csum(collected) + get_current_energy_use_of_lights();
    } else {
        aggregate = csum(collected);
    }
    if (!(aggregate >= 0.0))
        aggregate = 0.0;
    // A sum of huge readings can overflow; JSON has no infinity and would print null.
    if (!std::isfinite(aggregate))
        aggregate = std::numeric_limits<double>::max();
    cache[type]["current_value"] = aggregate;
    emit current_value_changed(QString::fromStdString(type));

    if (type == "brightness")
        update_current("energy");
}

void DataStore::update_current_values_cache() {
    for (const char* type : SENSOR_TYPES)
        update_current(type);
}

double DataStore::get_current(const std::string& type) const {
    if (!cache.contains(type) || !cache[type].is_object()) {
        Log::error(sformat("Measurement type %s is not tracked", type.c_str()));
        return 0.0;
    }
    return as_number(cache[type].value("current_value", json()), 0.0);
}

double DataStore::get_silence(const std::string& type) const {
    if (!cache.contains(type) || !cache[type].is_object())
        return 0.0;
    return as_number(cache[type].value("silence", json()), 0.0);
}

void DataStore::_on_silence_timer_timeout() {
    const double now = double(m_clock.unix_time());
    for (auto& [type, entry] : cache.items())
        if (entry.is_object())
            entry["silence"] =
                now - as_number(entry.value("last_updated", json()), double(INITIAL_LAST_UPDATED));
}

double DataStore::get_household_size_multiplier(const std::string& for_type_or_threshold) const {
    return is_per_person(for_type_or_threshold) ? config_number("household_size") : 1.0;
}

double DataStore::get_threshold_value(const std::string& threshold_name) const {
    // An accepted file may lack a threshold (or all of them): the default one stands in.
    const json* value = settings_member(true, threshold_name);
    if (!value || !value->is_number()) {
        Log::error(sformat("Missing threshold value for %s", threshold_name.c_str()));
        return 1.0;
    }
    return value->get<double>() * get_household_size_multiplier(threshold_name);
}

// ---------------------------------------------------------------------------------------------
// Research upload

void DataStore::_on_upload_timer_timeout() {
    if (research_uploader)
        research_uploader->_on_upload_timer_timeout();
}
