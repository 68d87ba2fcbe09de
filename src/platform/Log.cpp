/*
 * Turns a message and a level into a timed line and hands it to the sink or to standard output.
 * write() applies the switches, whole_line() picks the clock, passes the text through valid_utf8()
 * and escapes control characters, and emit_line() delivers the result. error_output() builds its
 * line the same way but goes straight to standard error, past switches and sink. The switches,
 * clock and sink sit in one LogState that has no lock here.
 */
#include "platform/Log.h"

#include "platform/Text.h"

#include <cstdio>

namespace {

struct LogState {
    const Clock* clock = nullptr;
    bool file_logging = true;
    bool debug_enabled = false;
    Log::Sink sink;
};

// Built on the first call, so logging works before configure() has run: the defaults then apply
// and whole_line() falls back to SystemClock.
LogState& state() {
    static LogState instance;
    return instance;
}

void emit_line(std::string_view line) {
    LogState& s = state();
    // A sink replaces standard output rather than adding to it, and gets the line without its line
    // break.
    if (s.sink) {
        s.sink(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

void Log::configure(const Clock* clock, bool file_logging, bool debug_enabled) {
    LogState& s = state();
    s.clock = clock;
    s.file_logging = file_logging;
    s.debug_enabled = debug_enabled;
}

void Log::set_sink(Sink sink) {
    state().sink = std::move(sink);
}

const char* Log::level_word(Level level) {
    switch (level) {
    case Level::Debug:
        return "debug";
    case Level::Info:
        return "info";
    case Level::Warning:
        return "warning";
    case Level::Error:
        return "error";
    }
    return "info";
}

std::string Log::format_line(const LocalTime& time, Level level, std::string_view message) {
    std::string line;
    // 8 characters for the time, 6 for the two separators and at most 7 for "warning" make 21, so
    // 24 extra are enough to avoid growing the string.
    line.reserve(message.size() + 24);
    line += sformat("%02d:%02d:%02d", time.hour, time.minute, time.second);
    line += " - ";
    line += level_word(level);
    line += " - ";
    line += message;
    return line;
}

namespace {

// A message is one line: texts from sensors may hold line breaks or other control characters,
// which would forge lines in the log file that the research upload reads back.
std::string one_line(std::string_view message) {
    std::string out;
    out.reserve(message.size());
    for (const char c : message) {
        // Without the cast a UTF-8 byte such as 0xc3 would be negative where char is signed, and
        // would be escaped like a control character.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += sformat("\\x%02x", unsigned(byte));
        }
    }
    return out;
}

bool has_control(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return true;
    return false;
}

std::string whole_line(Log::Level level, std::string_view message) {
    const LogState& s = state();
    LocalTime time;
    if (s.clock)
        time = s.clock->local_time();
    else
        time = SystemClock().local_time();
    const std::string text = valid_utf8(message);
    return Log::format_line(time, level, has_control(text) ? one_line(text) : text);
}

} // namespace

void Log::write(Level level, std::string_view message) {
    const LogState& s = state();
    if (!s.file_logging)
        return;
    // Debug lines need both switches, since file_logging was tested first.
    if (level == Level::Debug && !s.debug_enabled)
        return;
    emit_line(whole_line(level, message));
}

void Log::error_output(Level level, std::string_view message) {
    const std::string line = whole_line(level, message);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

bool Log::file_logging() {
    return state().file_logging;
}

void Log::print_line(std::string_view line) {
    emit_line(valid_utf8(line));
}
