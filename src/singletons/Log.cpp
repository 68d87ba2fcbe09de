#include "Log.h"

#include "Text.h"

#include <cstdio>

namespace {

struct LogState {
    const Clock* clock = nullptr;
    bool file_logging = true;
    bool debug_enabled = false;
    Log::Sink sink;
};

LogState& state() {
    static LogState instance;
    return instance;
}

void emit_line(std::string_view line) {
    LogState& s = state();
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

void Log::set_sink(Sink sink) { state().sink = std::move(sink); }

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
    line.reserve(message.size() + 24);
    line += sformat("%02d:%02d:%02d", time.hour, time.minute, time.second);
    line += " - ";
    line += level_word(level);
    line += " - ";
    line += message;
    return line;
}

void Log::write(Level level, std::string_view message) {
    const LogState& s = state();
    if (!s.file_logging)
        return;
    if (level == Level::Debug && !s.debug_enabled)
        return;
    LocalTime time;
    if (s.clock)
        time = s.clock->local_time();
    else
        time = SystemClock().local_time();
    emit_line(format_line(time, level, valid_utf8(message)));
}

void Log::print_line(std::string_view line) { emit_line(valid_utf8(line)); }
