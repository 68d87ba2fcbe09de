#pragma once

#include <QtGlobal>

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

// The text of a sensor's reading message and its numbers: "type,code,uuid,reading[,timestamp]".
namespace DatagramGrammar {

constexpr qint64 MIN_TIMESTAMP = 1588933916;
constexpr qint64 TIMESTAMP_LIMIT = 4294967295; // first value out of range

struct Reading {
    std::string type; // as sent: a type name or its shorthand
    qint64 code = 0;
    std::string uuid;
    double value = 0.0;
    qint64 timestamp = 0;
};

// The reading in a message text, or nothing after writing the warning line of the first field
// that fails. Without a timestamp field the reading takes `default_timestamp`.
std::optional<Reading> parse_reading(std::string_view text, qint64 default_timestamp);

// A whole number: optional sign, then decimal digits only; nothing when no 64-bit integer holds it.
std::optional<qint64> parse_whole(std::string_view text);

// A decimal number: optional sign, digits with at most one decimal point, then optionally "e",
// an optional sign and digits. Numbers beyond the range of a real are refused; numbers too
// small for one read as the nearest real it holds (zero, keeping the sign).
std::optional<double> parse_real(std::string_view text);

// Every program that sends readings (the simulator, the MQTT bridge) builds its text here, so
// the field order, the separators and the final newline are written in one place only.

// The text of a reading message, ended by a newline. `reading` is already in the grammar's
// number form (format_real). A comma or a control character in the uuid would end its field
// or the message, so each becomes '_'.
inline std::string format_reading(std::string_view type, long long code, std::string_view uuid,
                                  std::string_view reading, std::optional<qint64> timestamp) {
    std::string out;
    out.reserve(type.size() + uuid.size() + reading.size() + 24);
    out.append(type).push_back(',');
    out.append(std::to_string(code)).push_back(',');
    for (const char c : uuid)
        out.push_back(c == ',' || static_cast<unsigned char>(c) < 0x20 ? '_' : c);
    out.push_back(',');
    out.append(reading);
    if (timestamp) {
        out.push_back(',');
        out.append(std::to_string(*timestamp));
    }
    out.push_back('\n');
    return out;
}

// The shortest text of a finite real that parse_real reads back as the same value: plain
// decimals ("21.5", "3", "0.001"), with an exponent only far from 1 ("1e+20"). Empty for NaN and
// infinities, which the grammar cannot carry.
inline std::string format_real(double value) {
    if (!std::isfinite(value))
        return {};
    char buffer[64];
    const double magnitude = std::fabs(value);
    const auto format = magnitude != 0.0 && (magnitude >= 1e15 || magnitude < 1e-6)
                            ? std::chars_format::scientific
                            : std::chars_format::fixed;
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return std::string(buffer, result.ptr);
}

} // namespace DatagramGrammar
