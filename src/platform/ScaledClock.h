#pragma once

#include "platform/Clock.h"

// A clock that runs `scale` times as fast as the clock under it, from the moment it is made: the
// wall time starts at the base's and then moves on by the base's ticks times the scale, and so
// does the tick counter. For long runs in short time (zelvo --time-scale); the frames and the
// frame timers keep the base's pace, so animations and game physics stay as they are.
class ScaledClock final : public Clock {
    Q_OBJECT
public:
    ScaledClock(const Clock& base, double scale);

    double scale() const { return m_scale; }
    qint64 unix_time() const override;
    qint64 unix_time_msecs() const override;
    qint64 tick_msecs() const override;
    // The local zone's offset at the scaled time, so a long run crosses daylight saving changes.
    int utc_offset_seconds() const override;

private:
    qint64 scaled_msecs() const;

    const Clock& m_base;
    double m_scale;
    qint64 m_unix_origin_msecs;
    qint64 m_tick_origin_msecs;
    mutable qint64 m_offset_second = -1;
    mutable int m_offset = 0;
};
