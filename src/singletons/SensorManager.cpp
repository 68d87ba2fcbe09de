/*
 * Keeps a record for each sensor in the data store, turns raw readings into measurements to be
 * stored, and judges from the age of the last reading whether a sensor is still reachable. A
 * reading first makes sure a record exists, then updates that record and converts the value in one
 * edit, and only then goes to the store. States change with time as well as with readings, so they
 * are recomputed by a refresh that the getters of single states do not trigger. Last meter totals
 * and clock-step marks live in this object, not in the records, so they start empty each session.
 */
#include "singletons/SensorManager.h"

#include "platform/Log.h"
#include "platform/Text.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Sensors of these kinds report a running total; record_measurement_value stores just the increase
// since the previous total.
constexpr qint64 ABSOLUTE_CUMULATIVE_FLAGS =
    SensorCodeFlags::TRASH | SensorCodeFlags::ELECTRICITY_METER | SensorCodeFlags::WATER_METER;

// Built once on first use and shared, because number_field and flag_field may need it for each
// missing field of each record.
const json& defaults() {
    static const json values = SensorManager::default_sensor_values();
    return values;
}

// A field of a sensor record as a number or a flag. Records come from an accepted settings file
// too, so a missing or malformed field reads as its default.
double number_field(const json& record, const char* name) {
    if (const auto value = SettingsRecord::sensor_number(record, name))
        return *value;
    // The final 0 covers a name that the defaults do not hold as a number either.
    return SettingsRecord::sensor_number(defaults(), name).value_or(0.0);
}

bool flag_field(const json& record, const char* name) {
    if (const auto value = SettingsRecord::sensor_flag(record, name))
        return *value;
    return SettingsRecord::sensor_flag(defaults(), name).value_or(false);
}

// A stored real as a whole number; values no integer can hold count as 0 rather than overflow.
qint64 whole(double value) {
    // Written as a negated range so that NaN, which fails both comparisons, also ends up as 0. The
    // bounds lie just inside the 64-bit range of about 9.22e18, since casting a double beyond it
    // is undefined behaviour.
    if (!(value > -9.2e18 && value < 9.2e18))
        return 0;
    return qint64(value);
}

// Returns a pointer into the store's own JSON, or null for an unknown sensor; use it at once and
// do not keep it across changes to the registry.
const json* find_record(const json& sensors, const std::string& uuid) {
    const auto record = sensors.find(uuid);
    return record == sensors.end() ? nullptr : &*record;
}

// A new sensor's record: the defaults, named.
json fresh_record(const std::string& uuid) {
    json record = defaults();
    record["uuid"] = uuid;
    return record;
}

} // namespace

SensorManager::SensorManager(DataStore& store, const Clock& clock, QObject* parent)
    : QObject(parent), m_store(store), m_clock(clock) {
    // A step of the wall clock falsifies the gap each known sensor is in at that moment. The mark
    // makes record_measurement_value skip that one gap when learning the interval.
    connect(&m_store, &DataStore::wall_clock_stepped, this, [this] {
        for (const auto& [uuid, record] : m_store.sensors_view().items())
            m_gap_spans_step.insert(uuid);
    });
}

void SensorManager::start() {
    if (m_store.sensors_view().empty()) {
        refresh_sensor_states();
        return;
    }
    // A record that is not even an object cannot be read field by field; start it over.
    m_store.edit_each_sensor_record([](const std::string& uuid, json& record) {
        if (!record.is_object()) {
            Log::warning(
                sformat("Sensor record %s was unreadable, reset it to the defaults", uuid.c_str()));
            record = fresh_record(uuid);
        }
    });
    // Runs after the repair, because the refresh skips records that are not objects.
    refresh_sensor_states();
}

// These are also the values that missing fields fall back to. An update_interval of 0 means that
// no interval has been learned yet.
json SensorManager::default_sensor_values() {
    return json{
        {"uuid", ""},
        {"state", SensorState::UNKNOWN},
        {"ip_address", "127.0.0.1"},
        {"last_recvd_timestamp", 0},
        {"active_sensor_flags", 0},
        {"update_interval", 0},
        {"local_temp_correction", 0.0},
        {"flush_volume_liters", 5.0},
        {"energy_pulse_Wh", 1.0},
        {"water_pulse_liters", 0.01},
        {"trash_type", 0},
        {"window_direction", CompassDirection::UNKNOWN},
        {"low_battery_threshold", 3.4},
        {"low_battery_warning", false},
    };
}

// True means the sensor now has an object as its record, which callers rely on before editing or
// reading it. False comes back only for an unknown sensor with the registry full; an unreadable
// record is replaced even then, since the number of sensors does not grow.
bool SensorManager::register_if_new(const std::string& sensor_uuid) {
    const json& sensors = m_store.sensors_view();
    const auto it = sensors.find(sensor_uuid);
    if (it == sensors.end()) {
        if (sensors.size() >= MAX_REGISTERED_SENSORS)
            return false;
        m_store.set_sensor_record(sensor_uuid, fresh_record(sensor_uuid));
    } else if (!it->is_object()) {
        m_store.set_sensor_record(sensor_uuid, fresh_record(sensor_uuid));
    }
    return true;
}

// Counts each refused reading but warns at most once per interval, so a flood of unknown sensors
// cannot flood the log. The first refusal logs a count of 1; if 500 more follow within the
// interval they stay silent, and the next one after it reports 501.
void SensorManager::turn_away(const std::string& sensor_uuid) {
    ++m_turned_away;
    const qint64 now = m_clock.tick_msecs();
    if (m_turned_away_warned_at &&
        now - *m_turned_away_warned_at < TURNED_AWAY_WARNING_INTERVAL_MSECS)
        return;
    Log::warning(sformat("Sensor registry is full (%zu sensors): turned away %lld readings of "
                         "new sensors since the last warning, the latest from '%s'",
                         MAX_REGISTERED_SENSORS, static_cast<long long>(m_turned_away),
                         sensor_uuid.c_str()));
    m_turned_away = 0;
    m_turned_away_warned_at = now;
}

// ---------------------------------------------------------------------------------------------
// Recording

void SensorManager::record_measurement_value(const std::string& from_ip, const std::string& type,
                                             const std::string& sensor_uuid, qint64 code,
                                             double value, qint64 timestamp) {
    // A type without a known mapping is stored under the name it came with.
    const std::string type_name = measurement_type_for(type).value_or(type);
    if (!register_if_new(sensor_uuid)) {
        turn_away(sensor_uuid);
        return;
    }
    // The record's bookkeeping first; the reading is stored after it, unless it only sets the
    // meter's starting point.
    bool stored = true;
    // Set inside the edit below, along with stored and value, and used once the edit has returned.
    bool is_cumulative = false;
    m_store.edit_sensor_record(sensor_uuid, [&](json& record) {
        record["ip_address"] = from_ip;
        record["state"] = SensorState::MEASURING;
        // Flags only accumulate here, so the record shows each kind of reading the sensor has sent
        // so far.
        record["active_sensor_flags"] = whole(number_field(record, "active_sensor_flags")) | code;

        if (number_field(record, "update_interval") == 0.0) {
            // A step just now must be seen before this gap is measured.
            m_store.check_wall_clock();
            // Erasing consumes the mark, so just the one gap that spans the step is lost for
            // learning; the next gap counts again.
            const bool spans_step = m_gap_spans_step.erase(sensor_uuid) > 0;
            const double previous = number_field(record, "last_recvd_timestamp");
            const double now = double(m_clock.unix_time());
            // Readings arriving within ten seconds of each other are taken as one burst, not as a
            // pace. The previous reading must also fall after online_since, otherwise time in
            // which the app was not listening would count as part of the gap.
            if (!spans_step && now - previous > 10.0 && previous > double(m_store.online_since)) {
                // The gap to the nearest multiple of ten seconds, halves up, at least one second.
                const double tens = std::trunc((double(timestamp) - previous) / 10.0 + 0.5);
                // A gap of 296 s gives trunc(29.6 + 0.5) = 30 and so 300 s; a gap of 4 s gives 0,
                // raised to 1. The minimum matters because a stored 0 would read as not yet
                // learned.
                const double interval = std::max(1.0, 10.0 * tens);
                // Learned once and kept: an outage taken for a pace would hide the sensor's loss.
                if (interval <= MAX_LEARNED_INTERVAL_FACTOR *
                                    m_store.settings().config_number("sensor_max_report_interval"))
                    record["update_interval"] = interval;
            }
        } else if (!m_gap_spans_step.empty()) {
            // With the interval already learned the mark has no use, so it is dropped.
            m_gap_spans_step.erase(sensor_uuid);
        }
        // Must come after the learning above, which needs the previous timestamp.
        record["last_recvd_timestamp"] = timestamp;

        if (code & ABSOLUTE_CUMULATIVE_FLAGS) {
            // Totals are kept per sensor and per code, so a device with several meters has a
            // separate starting point for each.
            auto& meters = cached_cumulative_raw_values[sensor_uuid];
            const auto cached = meters.find(code);
            if (cached == meters.end()) {
                meters.emplace(code, value);
                Log::info(std::string("First absolute cumulative measurement of this session") +
                          sformat("from %s with code %lld, caching it but not storing.",
                                  sensor_uuid.c_str(), static_cast<long long>(code)));
                // Without an earlier total the increase is unknown, and storing the total itself
                // would count the meter's whole past as fresh use. The bookkeeping done above
                // still stands.
                stored = false;
                return;
            }
            // Kept aside because value becomes the increase, while the cache needs the total. With
            // 1000 cached, a reading of 1003 stores 3; after a reset a reading of 2 stores 0, and
            // a following 5 stores 3.
            const double raw = value;
            // A meter that was reset or replaced contributes nothing; counting goes on from there.
            value = std::max(0.0, raw - cached->second);
            cached->second = raw;
        }

        // Converts counts into quantities with the sensor's own factors: with the defaults, 3
        // flushes become 15 liters and 250 water pulses 2.5 liters.
        switch (code) {
        case SensorCodeFlags::TEMP:
            value += number_field(record, "local_temp_correction");
            break;
        case SensorCodeFlags::FLUSH:
            value *= number_field(record, "flush_volume_liters");
            is_cumulative = true;
            break;
        case SensorCodeFlags::ELECTRICITY_USE:
            value *= number_field(record, "energy_pulse_Wh");
            is_cumulative = true;
            break;
        case SensorCodeFlags::WATER_USE:
            value *= number_field(record, "water_pulse_liters");
            is_cumulative = true;
            break;
        // Already reduced to the increase above, so no factor applies.
        case SensorCodeFlags::TRASH:
        case SensorCodeFlags::ELECTRICITY_METER:
        case SensorCodeFlags::WATER_METER:
            is_cumulative = true;
            break;
        case SensorCodeFlags::VOLTAGE:
            // A voltage of zero or less leaves the warning as it was. So does one above the
            // threshold that has not passed the charged-up level, which keeps a battery hovering
            // near the threshold from switching the warning on and off.
            if (value > 0.0) {
                const double threshold = number_field(record, "low_battery_threshold");
                if (value <= threshold)
                    record["low_battery_warning"] = true;
                else if (flag_field(record, "low_battery_warning") &&
                         value > threshold * BATTERY_CHARGED_UP_MULTIPLIER)
                    record["low_battery_warning"] = false;
            }
            break;
        default:
            break;
        }
    });
    if (stored)
        m_store.store_measurement(type_name, sensor_uuid, code, value, timestamp, is_cumulative);
}

// ---------------------------------------------------------------------------------------------
// Per-sensor settings

json SensorManager::get_sensor_setting(const std::string& sensor_uuid,
                                       const std::string& setting_name) {
    // With the registry full, a sensor it does not know reads as a new one would, unregistered.
    const bool registered = register_if_new(sensor_uuid);
    // A named local, because the reference below may refer to it until the method returns.
    const json unregistered = registered ? json() : fresh_record(sensor_uuid);
    // Looking up an absent key on a const JSON object is undefined, so this relies on
    // register_if_new having ensured the record.
    const json& record = registered ? m_store.sensors_view()[sensor_uuid] : unregistered;
    const auto it = record.find(setting_name);
    if (it != record.end())
        return *it;
    // A record from an older file may lack a field that every new record has.
    const auto fallback = defaults().find(setting_name);
    // The uuid is excluded because the defaults belong to no sensor and cannot say which one this
    // is.
    if (fallback != defaults().end() && setting_name != "uuid")
        return *fallback;
    Log::error(sformat("Sensor does not have a setting %s.", setting_name.c_str()));
    return 0;
}

void SensorManager::set_sensor_configuration(const std::string& sensor_uuid,
                                             const std::string& setting_name,
                                             const json& new_value) {
    // JSON cannot hold these; the saved file would read them back as null.
    if (new_value.is_number_float() && !std::isfinite(new_value.get<double>())) {
        Log::warning(sformat("Refused setting %s of sensor %s: not a finite number",
                             setting_name.c_str(), sensor_uuid.c_str()));
        return;
    }
    if (!register_if_new(sensor_uuid)) {
        Log::warning(sformat("Refused setting %s of sensor %s: the sensor registry is full (%zu "
                             "sensors)",
                             setting_name.c_str(), sensor_uuid.c_str(), MAX_REGISTERED_SENSORS));
        return;
    }
    m_store.edit_sensor_record(sensor_uuid, [&](json& record) {
        if (!record.contains(setting_name))
            Log::warning(
                sformat("Sensor has not an existing value for setting %s, setting it nontheless.",
                        setting_name.c_str()));
        // Adds the field if it is absent. The value's type is not checked here; number_field and
        // flag_field fall back to the default when they cannot read it.
        record[setting_name] = new_value;
    });
}

std::vector<std::string> SensorManager::get_registered_sensor_list() const {
    const json& sensors = m_store.sensors_view();
    std::vector<std::string> uuids;
    uuids.reserve(sensors.size());
    for (auto it = sensors.begin(); it != sensors.end(); ++it)
        uuids.push_back(it.key());
    return uuids;
}

void SensorManager::send_configuration_messages(const std::string&, double, qint64) {
    Log::error("Sending settings to sensor not yet implemented (SKIPPING)!");
}

void SensorManager::remove_sensor_and_clear_data(const std::string& sensor_uuid) {
    // The mark goes with the record. If the sensor keeps sending, its next reading registers it
    // again with default settings, provided there is room.
    m_gap_spans_step.erase(sensor_uuid);
    m_store.remove_sensor_record(sensor_uuid);
    m_store.clear_data(sensor_uuid);
}

// ---------------------------------------------------------------------------------------------
// Health

void SensorManager::refresh_sensor_states() {
    // One reading of the clock serves the whole pass, so all sensors are judged against the same
    // moment.
    const double now = double(m_clock.unix_time());
    const double online_since = double(m_store.online_since);
    const double since_app_on = now - online_since;
    const double max_report_interval =
        m_store.settings().config_number("sensor_max_report_interval");

    if (m_store.sensors_view().empty())
        return;
    // Only the states change here.
    m_store.edit_each_sensor_record([&](const std::string&, json& record) {
        if (!record.is_object())
            return;
        const qint64 state = whole(number_field(record, "state"));
        // These two states are not derived from the age of a reading, so the refresh leaves them
        // alone; the next reading replaces them with MEASURING.
        if (state == SensorState::SENDING_ACK || state == SensorState::RECIEVING_SETTINGS)
            return;
        const double last = number_field(record, "last_recvd_timestamp");
        const double since_last_update = now - last;
        const double interval = number_field(record, "update_interval");
        // The order of these tests decides the state. Recent readings win; then JUST_UPDATED falls
        // back to MEASURING; then a sensor not heard since the app came online stays UNKNOWN until
        // max_report_interval has passed. Loss comes last: a learned interval of 300 s means lost
        // after 360 s, or sooner if max_report_interval is shorter. If no test matches, the state
        // stays, so a lost sensor remains lost until it reports again.
        if (since_last_update <= JUST_UPDATED_DURATION)
            record["state"] = SensorState::JUST_UPDATED;
        else if (state == SensorState::JUST_UPDATED)
            record["state"] = SensorState::MEASURING;
        else if (last <= online_since && since_app_on < max_report_interval)
            record["state"] = SensorState::UNKNOWN;
        else if (since_last_update > max_report_interval ||
                 (interval > 0.0 && since_last_update > 1.2 * interval))
            record["state"] = SensorState::CONNECTION_LOST;
    });
}

// Gives the state as last written, without refreshing it first.
int SensorManager::get_sensor_state(const std::string& uuid) const {
    const json* record = find_record(m_store.sensors_view(), uuid);
    if (!record)
        return SensorState::UNKNOWN;
    // The stored number may come from a settings file and exceed an int, so it is clamped before
    // the narrowing cast.
    return int(std::clamp<qint64>(whole(number_field(*record, "state")), INT_MIN, INT_MAX));
}

int SensorManager::get_numer_of_low_battery_warnings() const {
    int count = 0;
    for (const auto& record : m_store.sensors_view())
        if (flag_field(record, "low_battery_warning"))
            ++count;
    return count;
}

bool SensorManager::has_low_battery(const std::string& sensor_uuid) const {
    const json* record = find_record(m_store.sensors_view(), sensor_uuid);
    return record && flag_field(*record, "low_battery_warning");
}

double SensorManager::get_portion_of_sensors_not_connected() {
    const json& sensors = m_store.sensors_view();
    // Avoids dividing zero by zero; no sensors means none are lost.
    if (sensors.empty())
        return 0.0;
    // Loss shows only with passing time, so the states are brought up to date before counting. One
    // lost sensor out of four gives 0.25.
    refresh_sensor_states();
    size_t lost = 0;
    for (const auto& record : sensors)
        if (whole(number_field(record, "state")) == SensorState::CONNECTION_LOST)
            ++lost;
    return double(lost) / double(sensors.size());
}

void SensorManager::set_receiver_state(bool listening, int port) {
    // Repeated reports of the same state emit nothing, so listeners hear of real changes only.
    if (m_receiver_blocked == !listening && m_receiver_port == port)
        return;
    m_receiver_blocked = !listening;
    m_receiver_port = port;
    // Emitted after both fields are set, so a slot that reads them back sees the new state.
    emit receiver_changed();
}
