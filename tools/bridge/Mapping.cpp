/*
 * Turns one MQTT message into readings with a uuid, a value and a Unix time, or into a reason for
 * sending nothing. Mapper::map picks the first matching rule, parses the payload, settles the
 * time, then converts the rule's fields one by one; the helpers above it look up JSON values, read
 * numbers and parse times. The one state that affects results between messages is m_last_sent,
 * which map consults for retained messages and updates after any message that gave a reading.
 * Readings are formatted later, through Reading::datagram.
 */
#include "Mapping.h"

#include "TopicFilter.h"
#include "singletons/DatagramGrammar.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <ctime>
#include <set>

namespace bridge {

namespace {

using nlohmann::json;

// A retained message may be stamped a little ahead of this machine's clock.
constexpr qint64 CLOCK_SKEW = 60;
// Topics remembered for repeated retained messages; a household has far fewer.
constexpr size_t MAX_TOPICS_REMEMBERED = 100000;

// The result points into the document, so it is valid only while that document lives and stays
// unchanged. A malformed pointer throws while being built; the catch turns that into the same null
// as an absent value.
const json* find(const json& document, const std::string& pointer) {
    if (pointer.empty())
        return &document;
    try {
        const json::json_pointer p(pointer);
        if (!document.contains(p))
            return nullptr;
        return &document.at(p);
    } catch (const json::exception&) {
        return nullptr;
    }
}

// Shortens a value for a log line: 37 bytes plus three dots keep it at 40. The replace handler
// keeps dump from throwing on invalid UTF-8.
std::string describe(const json& value) {
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > 40)
        text = text.substr(0, 37) + "...";
    return text;
}

// The number a field's value stands for, or the reason there is none. A number named among the
// field's values is taken as it stands; any other is a measurement, times the field's factor.
std::optional<double> number_of(const json& value, const Field& f, std::string& why) {
    if (!f.values.empty()) {
        std::string key;
        if (value.is_boolean())
            key = value.get<bool>() ? "true" : "false";
        else if (value.is_string())
            key = value.get<std::string>();
        // A number leaves the key empty and goes on to the numeric path, while an empty string is
        // still looked up as a name.
        if (!key.empty() || value.is_string()) {
            if (const auto it = f.values.find(key); it != f.values.end())
                return it->second;
            // Once a field lists values, a boolean or text missing from them is refused. With only
            // "ON" listed, true does not fall back to 1.
            if (!value.is_number()) {
                why = describe(value) + " is none of the field's values";
                return std::nullopt;
            }
        }
    }
    double raw = 0.0;
    if (value.is_boolean())
        raw = value.get<bool>() ? 1.0 : 0.0;
    else if (value.is_number())
        raw = value.get<double>();
    else {
        why = describe(value) + " is not a number";
        return std::nullopt;
    }
    if (!std::isfinite(raw)) {
        why = "the number is not finite";
        return std::nullopt;
    }
    // A battery percentage stays unscaled here, because map compares it with low_percent.
    if (f.kind == Field::Kind::Number)
        raw *= f.factor;
    // A finite number can still overflow when multiplied: 1e308 times 100 is infinite.
    if (!std::isfinite(raw)) {
        why = "the number times its factor is not finite";
        return std::nullopt;
    }
    return raw;
}

// The length test comes first, so callers may probe past the end of the text and simply get false.
bool digits(std::string_view s, size_t at, size_t n) {
    if (at + n > s.size())
        return false;
    for (size_t i = at; i < at + n; ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    return true;
}

// Needs digits() to have accepted the same range; it checks neither bounds nor characters.
int number_at(std::string_view s, size_t at, size_t n) {
    int v = 0;
    for (size_t i = at; i < at + n; ++i)
        v = v * 10 + (s[i] - '0');
    return v;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
qint64 days_from_civil(int y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe
    // 135080; 4 * 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Works by fixed positions up to the seconds; the size test must stand before the first direct
// index. Anything left over after the zone makes the whole text invalid.
std::optional<qint64> parse_iso(std::string_view s) {
    // YYYY-MM-DDTHH:MM:SS, then optional fraction, then optional Z or +HH:MM / -HH:MM / +HHMM.
    if (!digits(s, 0, 4) || s.size() < 19 || s[4] != '-' || !digits(s, 5, 2) || s[7] != '-' ||
        !digits(s, 8, 2) || (s[10] != 'T' && s[10] != ' ') || !digits(s, 11, 2) || s[13] != ':' ||
        !digits(s, 14, 2) || s[16] != ':' || !digits(s, 17, 2))
        return std::nullopt;
    const int year = number_at(s, 0, 4), month = number_at(s, 5, 2), day = number_at(s, 8, 2);
    const int hour = number_at(s, 11, 2), minute = number_at(s, 14, 2),
              second = number_at(s, 17, 2);
    // Second 60 is let through for leap seconds and counts as the first second of the next minute.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;
    size_t i = 19;
    // The fraction is dropped, not rounded, but a dot without digits is refused.
    if (i < s.size() && s[i] == '.') {
        ++i;
        const size_t begin = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i;
        if (i == begin)
            return std::nullopt;
    }
    const qint64 civil =
        days_from_civil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    if (i == s.size()) {
        // No zone: the device's local time, which is taken to be this machine's.
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_sec = second;
        // A negative value lets mktime work out whether daylight saving applied on that date.
        tm.tm_isdst = -1;
        const std::time_t t = std::mktime(&tm);
        if (t == std::time_t(-1))
            return std::nullopt;
        return qint64(t);
    }
    if (s[i] == 'Z' && i + 1 == s.size())
        return civil;
    if (s[i] != '+' && s[i] != '-')
        return std::nullopt;
    const int sign = s[i] == '-' ? -1 : 1;
    ++i;
    if (!digits(s, i, 2))
        return std::nullopt;
    const int oh = number_at(s, i, 2);
    i += 2;
    if (i < s.size() && s[i] == ':')
        ++i;
    if (!digits(s, i, 2) || i + 2 != s.size())
        return std::nullopt;
    const int om = number_at(s, i, 2);
    if (oh > 23 || om > 59)
        return std::nullopt;
    // An offset says how far local time is ahead of UTC, so it is subtracted: 18:00:00+02:00
    // becomes 16:00:00 UTC.
    return civil - sign * (oh * 3600 + om * 60);
}

} // namespace

std::string Reading::datagram() const {
    return DatagramGrammar::format_reading(type, code, uuid, DatagramGrammar::format_real(value),
                                           timestamp);
}

const char* skip_name(Skip skip) {
    switch (skip) {
    case Skip::None:
        return "none";
    case Skip::NoRule:
        return "no rule";
    case Skip::TooLarge:
        return "too large";
    case Skip::NotJson:
        return "not JSON";
    case Skip::NoField:
        return "no field";
    case Skip::BadUuid:
        return "no uuid";
    case Skip::NoTime:
        return "no time";
    case Skip::Stale:
        return "stale";
    case Skip::Repeated:
        return "repeated";
    }
    // Reached only by a value outside the enumerators; without a default case, compilers can warn
    // when a new Skip is not named here.
    return "?";
}

std::optional<qint64> parse_time(const json& value) {
    double number = 0.0;
    if (value.is_number()) {
        number = value.get<double>();
    } else if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        // Up to 15 digits fit a double exactly. A longer run of digits goes to parse_iso, which
        // refuses it for lack of a dash.
        if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos &&
            text.size() <= 15)
            number = std::stod(text);
        else
            return parse_iso(text);
    } else {
        return std::nullopt;
    }
    if (!std::isfinite(number) || number <= 0)
        return std::nullopt;
    // Milliseconds from 1973 on are above any seconds value before the year 5138.
    if (number >= 1e11)
        number /= 1000.0;
    // Compared as a double before the cast, since converting a value too large for qint64 is
    // undefined. With milliseconds, 1700000000000 has become 1700000000 by now.
    if (number >= double(DatagramGrammar::TIMESTAMP_LIMIT))
        return std::nullopt;
    return qint64(number);
}

// The set only detects duplicates; the vector keeps the order of the rules.
std::vector<std::string> subscriptions(const Config& config) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const Rule& r : config.rules)
        if (seen.insert(r.filter).second)
            out.push_back(r.filter);
    return out;
}

// The checks run in a fixed order and the first failure decides the skip. The outcome's rule
// points into the config, so the config must outlive both the Mapper and its outcomes, with its
// rules unchanged.
Outcome Mapper::map(const Message& message) {
    Outcome out;
    split_topic(message.topic, m_levels);
    const auto& levels = m_levels;
    for (const Rule& r : m_config.rules)
        if (topic_matches(r.filter_levels, levels)) {
            out.rule = &r;
            break;
        }
    if (!out.rule) {
        out.skip = Skip::NoRule;
        out.why = "no rule matches the topic";
        return out;
    }
    const Rule& rule = *out.rule;
    // Must precede parsing, because an oversized message arrives without its payload.
    if (message.oversized) {
        out.skip = Skip::TooLarge;
        out.why = "the payload is longer than max_payload (" +
                  std::to_string(m_config.max_payload) + " bytes)";
        return out;
    }
    const auto uuid = expand_template(rule.uuid_template, message.topic, levels);
    if (!uuid) {
        out.skip = Skip::BadUuid;
        out.why = "the uuid template " + rule.uuid_template + " names a level the topic lacks";
        return out;
    }

    // With exceptions turned off, bad JSON comes back as a discarded value instead of a throw.
    json document = json::parse(message.payload, nullptr, false);
    if (document.is_discarded()) {
        // A plain state topic may carry a bare word ("ON"), which a field's values may name.
        std::string_view text = message.payload;
        while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
            text.remove_prefix(1);
        while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
            text.remove_suffix(1);
        // Only a rule with a single field that reads the whole payload can take a bare word; with
        // several fields or a pointer there would be nothing to look into.
        const bool named = !text.empty() && rule.fields.size() == 1 &&
                           rule.fields[0].pointer.empty() &&
                           rule.fields[0].values.count(std::string(text));
        if (!named) {
            out.skip = Skip::NotJson;
            out.why = "the payload is not JSON";
            return out;
        }
        // Stored as a JSON string, the word takes the normal path: number_of finds ON among the
        // field's values.
        document = std::string(text);
    }

    qint64 timestamp = message.now;
    if (message.retained) {
        // A retained message may be hours old, and the protocol does not say how old: MQTT 5's
        // message expiry bounds how long it may live, not when it was made. Only a time in the
        // payload tells, so a retained message without one is not sent.
        const json* stamp = rule.time_pointer.empty() ? nullptr : find(document, rule.time_pointer);
        const auto time = stamp ? parse_time(*stamp) : std::nullopt;
        if (!time) {
            out.skip = Skip::NoTime;
            out.why = rule.time_pointer.empty()
                          ? "a retained message, and the rule names no time in the payload"
                          : "a retained message without a time at " + rule.time_pointer;
            return out;
        }
        // With max_age 900, a stamp 900 s old or 60 s ahead passes, while 901 s old or 61 s ahead
        // is stale. A stamp ahead of the clock shows as a negative age in the text.
        if (*time > message.now + CLOCK_SKEW || message.now - *time > m_config.max_age) {
            out.skip = Skip::Stale;
            out.why = "a retained message " + std::to_string(message.now - *time) +
                      " s old (max_age " + std::to_string(m_config.max_age) + ")";
            return out;
        }
        // A stamp slightly ahead is pulled back to now, so no reading is dated after the message's
        // arrival.
        timestamp = std::min(*time, message.now);
        const auto last = m_last_sent.find(message.topic);
        // An equal time counts as a repeat, since the same retained message carries the same stamp
        // each time. Live messages are remembered too, so a retained copy stamped no later than
        // the last live one is also held back.
        if (last != m_last_sent.end() && timestamp <= last->second) {
            out.skip = Skip::Repeated;
            out.why = "a retained message already sent";
            return out;
        }
    }
    // Live messages are tested as well: their time is this machine's clock, which may be wrongly
    // set.
    if (timestamp < DatagramGrammar::MIN_TIMESTAMP ||
        timestamp >= DatagramGrammar::TIMESTAMP_LIMIT) {
        out.skip = Skip::NoTime;
        out.why = "the time " + std::to_string(timestamp) + " is outside what the app takes";
        return out;
    }

    for (const Field& f : rule.fields) {
        const json* value = find(document, f.pointer);
        // JSON null is treated like an absent value, and an optional field is then passed over
        // without a problem noted.
        if (!value || value->is_null()) {
            if (!f.optional)
                out.problems.push_back((f.pointer.empty() ? "the payload" : f.pointer) +
                                       std::string(" is missing"));
            continue;
        }
        std::string why;
        auto number = number_of(*value, f, why);
        // With the defaults, 15 percent is sent as 3.4 V and exactly 20 percent as 3.6 V.
        if (number && f.kind == Field::Kind::BatteryPercent)
            number = *number < m_config.battery.low_percent ? m_config.battery.low_volts
                                                            : m_config.battery.good_volts;
        if (!number) {
            out.problems.push_back((f.pointer.empty() ? "the payload" : f.pointer) +
                                   std::string(": ") + why);
            continue;
        }
        out.readings.push_back({f.type, f.code, *uuid, *number, timestamp});
    }
    // Returning before the time is remembered means a message that gave nothing cannot make a
    // later one count as repeated.
    if (out.readings.empty()) {
        out.skip = Skip::NoField;
        out.why = out.problems.empty() ? "none of the rule's fields is in the payload"
                                       : out.problems.front();
        return out;
    }
    // Bounds the memory by forgetting everything at once; the cost is that a retained message
    // handed over again afterwards may be sent once more.
    if (m_last_sent.size() >= MAX_TOPICS_REMEMBERED)
        m_last_sent.clear();
    // Taking the maximum keeps the remembered time from moving backwards if the clock is set back.
    if (const auto it = m_last_sent.find(message.topic); it != m_last_sent.end())
        it->second = std::max(it->second, timestamp);
    else
        m_last_sent.emplace(std::string(message.topic), timestamp);
    return out;
}

} // namespace bridge
