#pragma once

#include "Log.h"

#include <string>
#include <vector>

// The printed log lines while alive. The shared LogCapture lives beside TestServices, which
// cannot link until the sensor registry is built, so these tests keep their own.
class LogLines {
public:
    LogLines() {
        Log::configure(nullptr, true, true);
        Log::set_sink([this](std::string_view line) { m_lines.emplace_back(line); });
    }
    ~LogLines() {
        Log::set_sink({});
        Log::configure(nullptr, true, false);
    }
    const std::vector<std::string>& lines() const { return m_lines; }
    size_t count(Log::Level level, const std::string& message) const {
        const std::string tail = std::string(" - ") + Log::level_word(level) + " - " + message;
        size_t n = 0;
        for (const auto& line : m_lines)
            if (line.size() == 8 + tail.size() && line.compare(8, std::string::npos, tail) == 0)
                ++n;
        return n;
    }
    bool has(Log::Level level, const std::string& message) const { return count(level, message) > 0; }
    std::string dump() const {
        std::string out;
        for (const auto& line : m_lines)
            out += line + "\n";
        return out;
    }

private:
    std::vector<std::string> m_lines;
};
