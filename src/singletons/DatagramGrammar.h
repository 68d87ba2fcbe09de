#pragma once

#include <QtGlobal>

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

} // namespace DatagramGrammar
