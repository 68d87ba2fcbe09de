#pragma once

#include "platform/Clock.h"

#include <QtGlobal>

#include <optional>

// The wall clock against the monotonic ticks. A board without a real-time clock starts at 1970
// (or at the last saved time) until its time service sets the clock, and the setting is a step;
// so is a clock set by hand. Readings must not be stamped before the clock is valid, and a gap
// that spans a step says nothing about a sensor's pace.
class WallClockWatch {
public:
    // No reading of this system can be older: the earliest time any datagram may carry.
    static constexpr qint64 EARLIEST_VALID_TIME = 1588933916;
    // Wall time that moves this much more or less than the ticks between two looks is a step.
    static constexpr qint64 STEP_LIMIT_MSECS = 60'000;

    explicit WallClockWatch(const Clock& clock);

    static bool is_valid_time(qint64 unix_seconds) { return unix_seconds >= EARLIEST_VALID_TIME; }

    // Looks at both clocks; a step since the last look is logged once, with its size, and
    // returned in milliseconds (positive: the clock moved ahead).
    std::optional<qint64> check();
    // As of the last look.
    bool valid() const { return m_valid; }
    // Steps seen so far; a gap between two moments with different counts spans a step.
    quint64 steps() const { return m_steps; }

private:
    const Clock& m_clock;
    qint64 m_last_wall_msecs;
    qint64 m_last_tick_msecs;
    bool m_valid;
    quint64 m_steps = 0;
};
