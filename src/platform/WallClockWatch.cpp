#include "platform/WallClockWatch.h"

#include "platform/Log.h"
#include "platform/Text.h"

#include <cstdlib>

WallClockWatch::WallClockWatch(const Clock& clock)
    : m_clock(clock), m_last_wall_msecs(clock.unix_time_msecs()),
      m_last_tick_msecs(clock.tick_msecs()), m_valid(is_valid_time(clock.unix_time())) {}

std::optional<qint64> WallClockWatch::check() {
    const qint64 wall = m_clock.unix_time_msecs();
    const qint64 tick = m_clock.tick_msecs();
    // Between two looks only, so that the slow slewing of a time service never adds up to a
    // step over months.
    const qint64 step = (wall - m_last_wall_msecs) - (tick - m_last_tick_msecs);
    m_last_wall_msecs = wall;
    m_last_tick_msecs = tick;
    m_valid = is_valid_time(m_clock.unix_time());
    if (std::llabs(step) <= STEP_LIMIT_MSECS)
        return std::nullopt;
    ++m_steps;
    Log::warning(
        sformat("The wall clock stepped %s by %lld s against the monotonic clock (now %lld)",
                step > 0 ? "ahead" : "back", static_cast<long long>(std::llabs(step) / 1000),
                static_cast<long long>(m_clock.unix_time())));
    return step;
}
