/*
 * Wraps a JSON object with one entry for each measurement type. Reads go through member, which
 * gives null when the type or the key is missing, and end in a default or an empty optional.
 * Writes go through entry, whose null makes the setter return without a change; set_lights alone
 * creates what it needs.
 */
#include "singletons/CacheRecord.h"

#include "singletons/RecordValue.h"

using nlohmann::json;

namespace {

constexpr const char* BRIGHTNESS = "brightness";
constexpr const char* LAST_RATES = "moving_average_prevs";

} // namespace

std::vector<std::string> CacheRecord::types() const {
    std::vector<std::string> names;
    // The same test as in tracks, so a member that is no object is not listed as a type.
    for (const auto& [type, value] : m_record.items())
        if (value.is_object())
            names.push_back(type);
    return names;
}

bool CacheRecord::tracks(const std::string& type) const {
    const json* value = record_value::member(m_record, type);
    return value && value->is_object();
}

// Null stands for a missing type as well as a missing key; callers do not learn which.
const json* CacheRecord::member(const std::string& type, const char* key) const {
    const json* value = record_value::member(m_record, type);
    return value ? record_value::member(*value, key) : nullptr;
}

// The pointer leads into m_record, so use it at once and do not keep it.
json* CacheRecord::entry(const std::string& type) {
    const auto found = m_record.find(type);
    return found != m_record.end() && found->is_object() ? &*found : nullptr;
}

double CacheRecord::current_value(const std::string& type) const {
    return record_value::number(member(type, "current_value")).value_or(0.0);
}

void CacheRecord::set_current_value(const std::string& type, double value) {
    if (json* e = entry(type))
        (*e)["current_value"] = value;
}

double CacheRecord::silence(const std::string& type) const {
    return record_value::number(member(type, "silence")).value_or(0.0);
}

void CacheRecord::set_silence(const std::string& type, double seconds) {
    if (json* e = entry(type))
        (*e)["silence"] = seconds;
}

std::optional<double> CacheRecord::last_updated(const std::string& type) const {
    return record_value::number(member(type, "last_updated"));
}

void CacheRecord::set_last_updated(const std::string& type, qint64 unix_seconds) {
    if (json* e = entry(type))
        (*e)["last_updated"] = unix_seconds;
}

CacheRecord::LastRate CacheRecord::last_rate(const std::string& type,
                                             const std::string& series_key) const {
    // The rates are a second level inside the type's entry, keyed by series.
    const json* rates = member(type, LAST_RATES);
    const json* last = rates ? record_value::member(*rates, series_key) : nullptr;
    if (!last)
        return {};
    // Rate and time are read separately, so one can be present without the other.
    return {record_value::number(record_value::member(*last, "x")),
            record_value::number(record_value::member(*last, "t"))};
}

void CacheRecord::set_last_rate(const std::string& type, const std::string& series_key, double rate,
                                qint64 unix_seconds) {
    json* e = entry(type);
    if (!e)
        return;
    // Indexing adds a missing map as null, which the check below makes an object.
    json& rates = (*e)[LAST_RATES];
    if (!rates.is_object())
        rates = json::object();
    // The pair is replaced as a whole, so a new rate is not left beside an old time. last_rate
    // reads these same two keys.
    rates[series_key] = json{{"x", rate}, {"t", unix_seconds}};
}

int CacheRecord::lights_on() const {
    return int(record_value::number(member(BRIGHTNESS, "currently_active_lights_on")).value_or(0));
}

int CacheRecord::lights_off() const {
    return int(record_value::number(member(BRIGHTNESS, "currently_active_lights_off")).value_or(0));
}

void CacheRecord::set_lights(int on, int off) {
    // Indexing m_record directly, rather than through entry, creates the brightness entry when it
    // is missing. Members already in it, such as the current value, stay.
    json& e = m_record[BRIGHTNESS];
    if (!e.is_object())
        e = json::object();
    e["currently_active_lights_on"] = on;
    e["currently_active_lights_off"] = off;
}
