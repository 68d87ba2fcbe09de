// DataStore: recording readings into the series, the moving averages and the current values.
#include "singletons/DataStore.h"

#include "platform/Log.h"
#include "platform/Text.h"
#include "singletons/DataStoreDetail.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

using namespace datastore_detail;

namespace {

// Largest change of a reading that counts as no change; energy and water have none.
const std::map<std::string, double>& no_store_thresholds() {
    // The limits are inclusive, and a type missing here is never taken as unchanged; for it only a
    // run of zeros is shortened.
    static const std::map<std::string, double> values = {{"temperature", 0.1}, {"brightness", 5.0},
                                                         {"trash", 0.1},       {"activity", 5.0},
                                                         {"entry", 0.5},       {"voltage", 0.05}};
    return values;
}

// Turns a per-hour rate into the type's rate unit.
double consumption_unit_duration(const std::string& type) {
    // The factor 24 makes trash a per-day rate: 2 in one hour counts as 48. Other types stay per
    // hour.
    return type == "trash" ? 24.0 : 1.0;
}

using series_storage::Series;
using series_storage::SeriesMap;

// A member a file brought in a form that is no series becomes one before it is recorded into,
// keeping what it can: the members of an object, and the points of its lists up to the
// shorter one's length whose timestamp and value are both numbers.
void repair(Series& series, const json& fresh) {
    // Only a series still in its raw form has work to do, so calling this again on a repaired one
    // changes nothing.
    if (!series.raw)
        return;
    // Moved to a local first, because the reset and the assignment below would destroy the value
    // still being read.
    const json raw = std::move(*series.raw);
    series.raw.reset();
    if (!raw.is_object()) {
        series = SeriesStore::series_from_json(fresh);
        return;
    }
    // Nothing from the fresh series is merged in here: a member the object lacks stays missing,
    // and readers need their own fallback, as _update_running_average has for moving_average.
    series.members = json::object();
    for (const auto& [key, value] : raw.items())
        if (key != "timestamps" && key != "values")
            series.members[key] = value;
    series.points = {};
    const auto timestamps = raw.find("timestamps");
    const auto values = raw.find("values");
    if (timestamps == raw.end() || values == raw.end() || !timestamps->is_array() ||
        !values->is_array())
        return;
    // Timestamps [10, 20, 30] with values [1, null] give two pairs to look at, of which only (10,
    // 1) is kept.
    const size_t common = std::min(timestamps->size(), values->size());
    for (size_t i = 0; i < common; ++i)
        if ((*timestamps)[i].is_number() && (*values)[i].is_number())
            series.points.push_back((*timestamps)[i].get<double>(), (*values)[i].get<double>());
}

// The template series of a type, in its JSON form. Members an accepted file's template lacks
// are the defaults'.
json template_series(const SeriesMap& series_map, const std::string& type) {
    static const json defaults = DataStore::default_data();
    json result = defaults.contains(type) ? defaults[type][TEMPLATE_KEY] : json::object();
    const auto stored = series_map.find(TEMPLATE_KEY);
    // Stored members win over the defaults of the same name, so a file's own template shapes the
    // new series of its type.
    if (stored != series_map.end()) {
        const json members = stored->second.member_object();
        if (members.is_object())
            for (const auto& [key, value] : members.items())
                result[key] = value;
    }
    // Both lists are emptied last, so a new series starts without points even if the stored
    // template carried some.
    result["values"] = json::array();
    result["timestamps"] = json::array();
    return result;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Recording

void DataStore::store_measurement(const std::string& type, const std::string& uuid, qint64 code,
                                  double value, qint64 timestamp, bool is_cumulative) {
    ++m_data_changes;
    SeriesMap* series_map = m_data.find_map(type);
    if (!series_map) {
        // An accepted file may lack a type's map; a measurement type gets its default one back
        // instead of losing every reading of that type for good.
        const bool measurement_type =
            std::find(SENSOR_TYPES.begin(), SENSOR_TYPES.end(), type) != SENSOR_TYPES.end();
        if (!measurement_type) {
            Log::warning(sformat("We do not track values of sensor type '%s'", type.c_str()));
            return;
        }
        // The type moves from others to maps, so it is not held under both.
        m_data.others.erase(type);
        SeriesMap& fresh = m_data.maps[type];
        const auto made = fresh.emplace(
            TEMPLATE_KEY, SeriesStore::series_from_json(default_data()[type][TEMPLATE_KEY]));
        m_ends.update(type, TEMPLATE_KEY, &made.first->second, sensors_view());
        series_map = &fresh;
    }
    // JSON cannot hold these; they would come back as null.
    if (!std::isfinite(value)) {
        Log::warning(sformat("Refused a reading of %s from '%s' that is not a finite number",
                             type.c_str(), uuid.c_str()));
        return;
    }
    // Set before the duplicate check, so a sensor repeating itself still ends the silence of its
    // type, while a reading that is not finite does not.
    m_cache.set_last_updated(type, timestamp);

    // One series per sensor and code, such as "abc_3". _update_running_average builds the same key
    // and must stay in step.
    const std::string key = uuid + "_" + std::to_string(code);
    auto it = series_map->find(key);
    // Taken before the insertion and the repair, as both remove the condition it tests.
    const bool made_or_repaired = it == series_map->end() || it->second.raw;
    // A raw value that is no object is replaced whole, which gives it the uuid and code members;
    // clear_data finds a series by that uuid. A raw object is left to repair, which keeps its
    // members.
    if (it == series_map->end() || (it->second.raw && !it->second.raw->is_object())) {
        json fresh = template_series(*series_map, type);
        fresh["uuid"] = uuid;
        fresh["code"] = code;
        it = series_map->insert_or_assign(key, SeriesStore::series_from_json(fresh)).first;
    }
    Series& series = it->second;
    repair(series, template_series(*series_map, type));
    if (made_or_repaired)
        m_ends.update(type, key, &series, sensors_view());

    {
        // The value must match exactly, while the time may differ in either direction, so a repeat
        // arriving with an earlier stamp is caught too. Leaving here keeps the repeat out of the
        // moving average as well.
        const auto& points = series.points;
        if (!points.empty() && points.last_value() == value &&
            std::abs(points.last_timestamp() - double(timestamp)) <=
                double(DUPLICATE_RECORD_INTERVAL)) {
            Log::warning(
                sformat("Skipping possible duplicate stored value for sensor '%s'", key.c_str()));
            return;
        }
    }

    // Must run before the point is stored: the rate is spread over the time since the last point,
    // which would be this very reading afterwards.
    if (is_cumulative)
        _update_running_average(type, uuid, code, value, timestamp);

    auto& points = series.points;
    // A flat stretch is kept as its two end points, the later one moving along. Temperatures 20.0
    // and 20.08 followed by 20.16 become 20.0 and 20.16. A following 20.2 is appended, because the
    // two stored points now differ by 0.16, over the limit of 0.1; comparing them too stops a slow
    // drift from being swallowed.
    if (points.size() >= 2) {
        const double p1 = points.value(points.size() - 1);
        const double p2 = points.value(points.size() - 2);
        const auto threshold = no_store_thresholds().find(type);
        const bool all_zero = p1 == 0.0 && p2 == 0.0 && value == 0.0;
        const bool unchanged = threshold != no_store_thresholds().end() &&
                               std::abs(p1 - value) <= threshold->second &&
                               std::abs(p1 - p2) <= threshold->second;
        if (all_zero || unchanged) {
            points.set_last(double(timestamp), value);
            // update_current takes its figures from m_ends and not from the series, so m_ends has
            // to be told first.
            m_ends.update(type, key, &series, sensors_view());
            update_current(type);
            Log::info(sformat("Not stored, only updated data %s, %s, %lld, %s", type.c_str(),
                              uuid.c_str(), static_cast<long long>(timestamp),
                              number_text(value).c_str()));
            return;
        }
    }
    points.push_back(double(timestamp), value);
    m_ends.update(type, key, &series, sensors_view());
    Log::info(sformat("Stored data %s, %s, %lld, %s", type.c_str(), uuid.c_str(),
                      static_cast<long long>(timestamp), number_text(value).c_str()));
    update_current(type);
}

// Removes the sensor's series under each measurement type, whatever their codes.
void DataStore::clear_data(const std::string& sensor_uuid) {
    ++m_data_changes;
    for (const char* type : SENSOR_TYPES) {
        SeriesMap* series_map = m_data.find_map(type);
        if (!series_map)
            continue;
        for (auto it = series_map->begin(); it != series_map->end();) {
            // The templates carry the empty uuid too; a sensor named "" must not take them along.
            const json* uuid = it->first == TEMPLATE_KEY ? nullptr : it->second.member("uuid");
            if (uuid && uuid->is_string() && uuid->get_ref<const std::string&>() == sensor_uuid) {
                // Told before the erase, since the key passed here lives in the element being
                // removed.
                m_ends.update(type, it->first, nullptr, sensors_view());
                it = series_map->erase(it);
            } else
                ++it;
        }
    }
}

// Feeds one cumulative reading into the series' moving average, as a rate since the previous
// point. The average stays as it was for a type whose template has none, for a series without
// points, and after a gap longer than the maximum report interval.
void DataStore::_update_running_average(const std::string& type, const std::string& uuid,
                                        qint64 code, double value, qint64 timestamp) {
    ++m_data_changes;
    SeriesMap* series_map = m_data.find_map(type);
    if (!series_map)
        return;
    const json template_ = template_series(*series_map, type);
    if (!template_.contains("moving_average"))
        return;

    const std::string key = uuid + "_" + std::to_string(code);
    const auto it = series_map->find(key);
    if (it == series_map->end())
        return;
    Series& series = it->second;
    repair(series, template_);
    if (series.points.empty())
        return;

    const double t = double(timestamp);
    const double t_last = series.points.last_timestamp();
    const double t_first = series.points.timestamp(0);
    const double delta = t - t_last;
    if (delta > m_settings.config_number("sensor_max_report_interval"))
        return;

    // The series' own average if it is a number, else the template's, else 0.
    const double M = as_number(series.members.value("moving_average", template_["moving_average"]),
                               as_number(template_["moving_average"], 0.0));
    // Without a remembered rate, the average itself stands in as the previous rate, at the time of
    // the last point.
    double x0 = M;
    double t0 = t_last;
    const CacheRecord::LastRate last = m_cache.last_rate(type, key);
    x0 = last.rate.value_or(M);
    t0 = last.time.value_or(t_last);

    // An energy reading of 0.5 after 1800 seconds is 0.5 * 2 = 1.0 per hour. The gap counts as at
    // least one second, so equal or backward timestamps neither divide by zero nor turn the sign.
    const double x = value * (3600.0 / std::max(1.0, delta)) * consumption_unit_duration(type);
    // The averaging span grows with the age of the series between the two settings: with limits of
    // 600 and 3600, a series 1500 seconds old uses 1500. If the limits cross, the minimum wins.
    const double T = std::max(
        m_settings.config_number("consumption_use_averaging_span_min"),
        std::min(m_settings.config_number("consumption_use_averaging_span_max"), t - t_first));
    const double next = _update_EMAn(M, t, x, t0, x0, T);
    // Neither the average nor the remembered rate is touched, so one extreme reading cannot spoil
    // later steps.
    if (!std::isfinite(next) || !std::isfinite(x)) {
        Log::warning(sformat("Moving average of '%s' for %s left unchanged: the reading is out "
                             "of range",
                             key.c_str(), type.c_str()));
        return;
    }
    series.members["moving_average"] = next;
    m_cache.set_last_rate(type, key, x, timestamp);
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
    if (!m_cache.tracks(type)) {
        Log::error(sformat("Measurement type %s is not tracked", type.c_str()));
        return;
    }
    // Series whose last point is older than this do not count towards the current value.
    const double window_start =
        double(m_clock.unix_time()) - m_settings.config_number("sensor_max_report_interval");

    // One number per series whose last point is recent; the type's default when there is none.
    const SeriesEnds::Recent recent = m_ends.recent(type, window_start);
    const auto fallback = defaults_by_type().find(type);
    const double only = fallback != defaults_by_type().end() ? fallback->second : 0.0;
    // With no recent series, the count of 1 makes the mean equal to the type's default and avoids
    // dividing by zero.
    const double count = recent.count > 0 ? double(recent.count) : 1.0;
    const double sum = recent.count > 0 ? recent.sum : only;

    double aggregate = 0.0;
    if (type == "entry") {
        aggregate = recent.count > 0 ? recent.largest : only;
    } else if (type == "activity" || type == "voltage") {
        aggregate = recent.count > 0 ? recent.smallest : only;
    } else if (type == "brightness") {
        get_current_energy_use_of_lights(); // refreshes the lights counts
        aggregate = sum / count;
    } else if (type == "temperature") {
        aggregate = sum / count;
    } else if (type == "energy") {
        // The lights estimate comes on top of the sensors' sum, or of the default when no sensor
        // is recent.
        aggregate = sum + get_current_energy_use_of_lights();
    } else {
        aggregate = sum;
    }
    // Below zero (a zero of either sign included) is stored as 0.
    if (!(aggregate > 0.0))
        aggregate = 0.0;
    // A sum of huge readings can overflow; JSON has no infinity and would print null.
    if (!std::isfinite(aggregate))
        aggregate = std::numeric_limits<double>::max();
    // The value is finite and not negative here; a NaN also fails the test above and has become 0.
    m_cache.set_current_value(type, aggregate);
    // Sent after the cache is set, so a listener reading get_current sees the new value.
    // Brightness then updates energy, which contains the lights estimate; energy triggers no
    // further type, so the recursion ends there.
    emit current_value_changed(QString::fromStdString(type));

    if (type == "brightness")
        update_current("energy");
}

void DataStore::update_current_values_cache() {
    for (const char* type : SENSOR_TYPES)
        update_current(type);
}

// Returns the value of the last update_current and computes nothing, so readings that have since
// become too old still count until the next update.
double DataStore::get_current(const std::string& type) const {
    if (!m_cache.tracks(type)) {
        Log::error(sformat("Measurement type %s is not tracked", type.c_str()));
        return 0.0;
    }
    return m_cache.current_value(type);
}

double DataStore::get_silence(const std::string& type) const {
    return m_cache.silence(type);
}

// A type without a recorded update is measured from INITIAL_LAST_UPDATED. One last heard at 1000
// has a silence of 60 at 1060, and get_silence returns that figure until the next tick.
void DataStore::_on_silence_timer_timeout() {
    check_wall_clock();
    const double now = double(m_clock.unix_time());
    for (const std::string& type : m_cache.types())
        m_cache.set_silence(
            type, now - m_cache.last_updated(type).value_or(double(INITIAL_LAST_UPDATED)));
}

void DataStore::check_wall_clock() {
    const auto step = m_wall_clock.check();
    if (!step)
        return;
    // Shifted along with the clock, so the time elapsed since then is not changed by the step; a
    // step of 90000 milliseconds moves it by 90 seconds.
    online_since += *step / 1000;
    // A default made at 1970 would send the research data at once; a day from now instead.
    const std::optional<double> last_upload = m_settings.stored_config_number("last_upload");
    if (last_upload && !WallClockWatch::is_valid_time(qint64(*last_upload)))
        m_settings.set_last_upload(m_clock.unix_time());
    // Sent last, so listeners find online_since and the last upload time already adjusted.
    emit wall_clock_stepped(*step);
}
