/*
 * Redirects the global Log into a list of lines for as long as the capture lives, and searches
 * that list.
 */
#include "TestSupport.h"

#include <QFile>

LogCapture::LogCapture(const Clock* clock, bool file_logging, bool debug) {
    Log::configure(clock, file_logging, debug);
    // The sink holds this object's address, so the destructor has to remove it.
    Log::set_sink([this](std::string_view line) { m_lines.emplace_back(line); });
}

LogCapture::~LogCapture() {
    Log::set_sink({});
    Log::configure(nullptr, true, false);
}

std::vector<std::string> LogCapture::matching(const std::string& fragment) const {
    std::vector<std::string> out;
    for (const auto& line : m_lines)
        if (line.find(fragment) != std::string::npos)
            out.push_back(line);
    return out;
}

size_t LogCapture::count(Log::Level level, const std::string& message) const {
    // The whole line must match after its first 8 characters: with a tail of 20 characters only
    // lines of 28 qualify, and longer messages that merely begin alike don't count.
    const std::string tail = std::string(" - ") + Log::level_word(level) + " - " + message;
    size_t n = 0;
    for (const auto& line : m_lines)
        if (line.size() == 8 + tail.size() && line.compare(8, std::string::npos, tail) == 0)
            ++n;
    return n;
}

bool LogCapture::has(Log::Level level, const std::string& message) const {
    return count(level, message) > 0;
}

std::string LogCapture::dump() const {
    std::string out;
    for (const auto& line : m_lines)
        out += line + "\n";
    return out;
}
