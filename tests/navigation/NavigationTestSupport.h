#pragma once

#include "DataStore.h"
#include "FrameLoop.h"
#include "Log.h"
#include "support/TestSupport.h"

#include <cmath>
#include <memory>

#include <string>
#include <vector>

// The shared LogCapture and TestServices share one object file with the sensor registry's
// start-up, which cannot link until the registry is built; these tests keep their own.

// The store on a fake clock: all that buttons and screens here need.
struct StoreServices {
    FakeClock clock;
    FrameLoop loop;
    TempPaths temp;
    Random random{42};
    std::unique_ptr<DataStore> store;
    void start() {
        store = std::make_unique<DataStore>(clock, loop, temp.paths, random);
        store->start();
    }
    // Moves the clock and runs frames of `step` seconds until `seconds` have passed.
    void run(double seconds, double step) {
        for (double left = seconds; left > 1e-9; left -= step) {
            clock.advance_msecs(qint64(std::llround(step * 1000)));
            loop.frame(step);
        }
    }
};

// The printed log lines while alive.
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
    bool has(Log::Level level, const std::string& message) const {
        return count(level, message) > 0;
    }
    std::string dump() const {
        std::string out;
        for (const auto& line : m_lines)
            out += line + "\n";
        return out;
    }

private:
    std::vector<std::string> m_lines;
};
