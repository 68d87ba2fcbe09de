#pragma once

#include "platform/Clock.h"

#include <functional>
#include <string>
#include <string_view>

// The app's log. Lines read "HH:MM:SS - level - message" and go to standard output (and through
// it to the current log file) only while file logging is on; debug lines only when debugging.
// Logging is the one process-wide facility: main sets its switches and sink, tests capture it.
class Log {
public:
    enum class Level { Debug, Info, Warning, Error };
    using Sink = std::function<void(std::string_view line)>;

    static void debug(std::string_view message) { write(Level::Debug, message); }
    static void info(std::string_view message) { write(Level::Info, message); }
    static void warning(std::string_view message) { write(Level::Warning, message); }
    static void error(std::string_view message) { write(Level::Error, message); }

    // A line straight to standard output, without time or level, whatever the switches say.
    static void print_line(std::string_view line);
    // A log line on standard error, whatever the switches say: for what must reach someone
    // while file logging is off.
    static void error_output(Level level, std::string_view message);
    static bool file_logging();

    static void configure(const Clock* clock, bool file_logging, bool debug_enabled);
    // Where printed lines go; an empty sink restores plain standard output.
    static void set_sink(Sink sink);

    static std::string format_line(const LocalTime& time, Level level, std::string_view message);
    static const char* level_word(Level level);

private:
    static void write(Level level, std::string_view message);
};
