/*
 * Turns Unix time and a UTC offset into a time of day, for a clock that reads the system and one
 * moved by hand. The system clock takes its ticks from a steady source, counted from its
 * construction, so setting the wall clock does not disturb them.
 */
#include "platform/Clock.h"

#include <QDateTime>
#include <QTimeZone>

#include <chrono>
#include <cmath>

LocalTime Clock::local_time() const {
    const qint64 local = unix_time() + utc_offset_seconds();
    // Floor division keeps times before 1970 (or west of UTC at the epoch) on the right day.
    qint64 day_seconds = local % 86400;
    // The remainder keeps the sign of the dividend: a local time of -3600 gives -3600, which
    // becomes 82800, or 23:00 on the day before.
    if (day_seconds < 0)
        day_seconds += 86400;
    return {int(day_seconds / 3600), int(day_seconds / 60 % 60), int(day_seconds % 60)};
}

static qint64 steady_ns() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

SystemClock::SystemClock() : m_tick_origin_ns(steady_ns()) {}

qint64 SystemClock::unix_time() const {
    return QDateTime::currentSecsSinceEpoch();
}

qint64 SystemClock::unix_time_msecs() const {
    return QDateTime::currentMSecsSinceEpoch();
}

qint64 SystemClock::tick_msecs() const {
    return (steady_ns() - m_tick_origin_ns) / 1'000'000;
}

int SystemClock::utc_offset_seconds() const {
    const qint64 second = unix_time();
    if (second != m_offset_second) {
        m_offset = QDateTime::currentDateTime().offsetFromUtc();
        m_offset_second = second;
    }
    return m_offset;
}

qint64 FakeClock::unix_time() const {
    // Whole seconds, rounded toward the past also before 1970.
    return m_unix_msecs >= 0 ? m_unix_msecs / 1000 : -((-m_unix_msecs + 999) / 1000);
}

void FakeClock::advance(double seconds) {
    // Rounds to the nearest millisecond, so an advance of 0.0004 seconds moves nothing.
    advance_msecs(std::llround(seconds * 1000.0));
}

void FakeClock::advance_msecs(qint64 msecs) {
    m_unix_msecs += msecs;
    m_tick_msecs += msecs;
}
