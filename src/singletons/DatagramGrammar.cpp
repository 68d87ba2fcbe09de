#include "singletons/DatagramGrammar.h"

#include "platform/Log.h"
#include "singletons/SensorTypes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace DatagramGrammar {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Joined rather than printf-formatted, so a field holding a NUL byte is logged whole.
void warn(std::string_view before, std::string_view field, std::string_view after) {
    std::string line;
    line.reserve(before.size() + field.size() + after.size());
    line.append(before).append(field).append(after);
    Log::warning(line);
}

// The power of ten of a well-formed decimal number's leading digit (12.5 gives 1, 0.05 gives
// -2), saturating far beyond the range of any real.
qint64 decimal_magnitude(std::string_view text) {
    constexpr qint64 FAR = qint64(1) << 40;
    size_t i = (text[0] == '+' || text[0] == '-') ? 1 : 0;
    qint64 whole_digits = 0;
    qint64 zeros_after_point = 0;
    bool seen_nonzero = false;
    bool after_point = false;
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] == '.') {
            after_point = true;
        } else if (seen_nonzero || text[i] != '0') {
            seen_nonzero = true;
            if (!after_point)
                whole_digits = std::min(whole_digits + 1, FAR);
        } else if (after_point) {
            zeros_after_point = std::min(zeros_after_point + 1, FAR);
        }
    }
    qint64 magnitude = whole_digits > 0 ? whole_digits - 1 : -zeros_after_point - 1;
    if (i < text.size()) {
        ++i;
        const bool negative = text[i] == '-';
        if (text[i] == '+' || text[i] == '-')
            ++i;
        qint64 exponent = 0;
        for (; i < text.size(); ++i)
            exponent = std::min(exponent * 10 + (text[i] - '0'), FAR);
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude;
}

} // namespace

std::optional<qint64> parse_whole(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        if (!is_digit(text[i]))
            return std::nullopt;
        const int digit = text[i] - '0';
        if (__builtin_mul_overflow(value, 10, &value) ||
            __builtin_sub_overflow(value, digit, &value)) // negative side holds one more
            return std::nullopt;
    }
    if (!negative) {
        if (value == std::numeric_limits<qint64>::min())
            return std::nullopt;
        value = -value;
    }
    return value;
}

// ".5" and "5." are numbers, "." is not. The exponent marker is the lower-case "e" the sensors
// write; "E", blanks around the number, "nan", "inf", hexadecimal and values beyond the range of
// a real (1e999) are refused. A value too small for a real reads as the nearest one it can hold
// (1e-400 is 0).
std::optional<double> parse_real(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (is_digit(text[i]))
            ++digits;
        else if (text[i] == '.' && !point)
            point = true;
        else
            break;
    }
    if (digits == 0)
        return std::nullopt;
    if (i < text.size()) {
        if (text[i] != 'e')
            return std::nullopt;
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        const size_t exponent_begin = i;
        while (i < text.size() && is_digit(text[i]))
            ++i;
        if (i == exponent_begin || i != text.size())
            return std::nullopt;
    }
    // from_chars takes no '+' and never reads the locale's decimal separator.
    const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
    const char* end = text.data() + text.size();
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec == std::errc::result_out_of_range) {
        // Either overflow or underflow; a wider real tells them apart.
        long double wide = 0.0L;
        auto [wide_ptr, wide_ec] = std::from_chars(begin, end, wide);
        if (wide_ec == std::errc::result_out_of_range) {
            // Beyond even the wider real: tiny numbers read as zero, huge ones are refused.
            if (decimal_magnitude(text) >= 0)
                return std::nullopt;
            value = text[0] == '-' ? -0.0 : 0.0;
        } else if (wide_ec != std::errc() || wide_ptr != end ||
                   !(std::fabs(wide) <= std::numeric_limits<double>::max())) {
            return std::nullopt;
        } else {
            value = double(wide);
        }
    } else if (ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<Reading> parse_reading(std::string_view text, qint64 default_timestamp) {
    std::string_view fields[5];
    size_t count = 0;
    for (size_t begin = 0;;) {
        const size_t comma = text.find(',', begin);
        const std::string_view field = text.substr(
            begin, comma == std::string_view::npos ? std::string_view::npos : comma - begin);
        if (count < 5)
            fields[count] = field;
        ++count;
        if (comma == std::string_view::npos)
            break;
        begin = comma + 1;
    }
    if (count != 4 && count != 5) {
        warn("Recieved invalid sensor data with ", std::to_string(count), " fields");
        return std::nullopt;
    }
    if (!measurement_type_for(fields[0])) {
        warn("Recieved invalid sensor data with unknown sensor type '", fields[0], "'");
        return std::nullopt;
    }
    const auto code = parse_whole(fields[1]);
    if (!code || !SensorCodeFlags::is_valid(*code)) {
        warn("Recieved invalid sensor data with unknown sensor code '", fields[1], "'");
        return std::nullopt;
    }
    const auto value = parse_real(fields[3]);
    if (!value) {
        warn("Recieved invalid sensor data with invalid reading '", fields[3],
             "' (needs to be float)");
        return std::nullopt;
    }
    qint64 timestamp = default_timestamp;
    if (count == 5) {
        const auto stamp = parse_whole(fields[4]);
        if (!stamp) {
            warn("Recieved invalid sensor data with unknown timestamp format '", fields[4],
                 "' (needs to be UNIX timestamp)");
            return std::nullopt;
        }
        if (*stamp < MIN_TIMESTAMP || *stamp >= TIMESTAMP_LIMIT) {
            warn("Recieved invalid sensor data with a timestamp (", fields[4],
                 ") out of valid range");
            return std::nullopt;
        }
        timestamp = *stamp;
    }
    return Reading{std::string(fields[0]), *code, std::string(fields[2]), *value, timestamp};
}

} // namespace DatagramGrammar
