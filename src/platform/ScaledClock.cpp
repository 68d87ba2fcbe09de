#include "platform/ScaledClock.h"

#include <QDateTime>

#include <cmath>

ScaledClock::ScaledClock(const Clock& base, double scale)
    : m_base(base), m_scale(scale), m_unix_origin_msecs(base.unix_time_msecs()),
      m_tick_origin_msecs(base.tick_msecs()) {}

qint64 ScaledClock::scaled_msecs() const {
    // From the base's ticks, not its wall time: a clock set by hand must not jump a long run.
    return std::llround(double(m_base.tick_msecs() - m_tick_origin_msecs) * m_scale);
}

qint64 ScaledClock::unix_time() const {
    const qint64 msecs = unix_time_msecs();
    return msecs >= 0 ? msecs / 1000 : -((-msecs + 999) / 1000);
}

qint64 ScaledClock::unix_time_msecs() const {
    return m_unix_origin_msecs + scaled_msecs();
}

qint64 ScaledClock::tick_msecs() const {
    return m_tick_origin_msecs + scaled_msecs();
}

int ScaledClock::utc_offset_seconds() const {
    const qint64 second = unix_time();
    if (second != m_offset_second) {
        m_offset = QDateTime::fromSecsSinceEpoch(second).offsetFromUtc();
        m_offset_second = second;
    }
    return m_offset;
}
