#include "platform/Text.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

std::string sformat(const char* format, ...) {
    // Log lines are short: one pass into a stack buffer, a second only for long texts.
    char small[256];
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int size = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    std::string out;
    if (size > 0 && size_t(size) < sizeof small) {
        out.assign(small, size_t(size));
    } else if (size > 0) {
        std::vector<char> buffer(size_t(size) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        out.assign(buffer.data(), size_t(size));
    }
    va_end(args);
    return out;
}

std::string number_text(double value) {
    if (!std::isfinite(value))
        return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
    return nlohmann::json(value).dump();
}

std::string valid_utf8(std::string_view bytes) {
    // Plain ASCII, by far the common case, is valid as it stands.
    bool ascii = true;
    for (const char c : bytes)
        ascii &= static_cast<unsigned char>(c) < 0x80;
    if (ascii)
        return std::string(bytes);
    // Qt's decoder substitutes U+FFFD for every malformed sequence.
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size())).toStdString();
}
