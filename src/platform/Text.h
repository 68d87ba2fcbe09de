#pragma once

#include <QString>

#include <string>
#include <string_view>

// printf-style formatting into a std::string; the log texts are given in that form.
std::string sformat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A number as the records print it: shortest round-trip form, reals with a decimal point
// ("21.5", "1.0", "1e+20").
std::string number_text(double value);

// Replaces every invalid UTF-8 sequence by U+FFFD, so the text can enter a record or a log.
std::string valid_utf8(std::string_view bytes);

inline std::string to_std(const QString& text) {
    return text.toStdString();
}
inline QString to_q(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
