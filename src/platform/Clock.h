#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

struct LocalTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The one source of wall-clock and tick time. The app uses SystemClock; tests use FakeClock and
// move it by hand, so nothing ever waits on real time.
class Clock : public QObject {
    Q_OBJECT
public:
    ~Clock() override = default;
    // Unix time in whole seconds.
    virtual qint64 unix_time() const = 0;
    // Unix time in milliseconds, for the few places that need sub-second wall time.
    virtual qint64 unix_time_msecs() const = 0;
    // Monotonic millisecond tick counter.
    virtual qint64 tick_msecs() const = 0;
    // Seconds east of UTC at the current time.
    virtual int utc_offset_seconds() const = 0;
    LocalTime local_time() const;
};

class SystemClock final : public Clock {
    Q_OBJECT
public:
    SystemClock();
    qint64 unix_time() const override;
    qint64 unix_time_msecs() const override;
    qint64 tick_msecs() const override;
    int utc_offset_seconds() const override;

private:
    qint64 m_tick_origin_ns;
    // The offset is looked up at most once per second: every log line asks for it.
    mutable qint64 m_offset_second = -1;
    mutable int m_offset = 0;
};

class FakeClock final : public Clock {
    Q_OBJECT
public:
    // 2023-11-14 22:13:20 UTC: a plain evening well inside the valid datagram range.
    static constexpr qint64 DEFAULT_START_MSECS = 1700000000000;

    // The unix time of hh:mm:ss UTC on the default start's day.
    static constexpr qint64 start_day_at(int hour, int minute, int second = 0) {
        return DEFAULT_START_MSECS / 1000 / 86400 * 86400 + hour * 3600 + minute * 60 + second;
    }

    explicit FakeClock(qint64 unix_msecs = DEFAULT_START_MSECS, int utc_offset_seconds = 0)
        : m_unix_msecs(unix_msecs), m_utc_offset(utc_offset_seconds) {}

    qint64 unix_time() const override;
    qint64 unix_time_msecs() const override { return m_unix_msecs; }
    qint64 tick_msecs() const override { return m_tick_msecs; }
    int utc_offset_seconds() const override { return m_utc_offset; }

    // Moves wall time and the tick counter together.
    void advance(double seconds);
    void advance_msecs(qint64 msecs);
    // Jumps wall time only (a clock set by hand); the tick counter keeps going its own way.
    void set_unix_time(qint64 seconds) { m_unix_msecs = seconds * 1000; }
    void set_unix_time_msecs(qint64 msecs) { m_unix_msecs = msecs; }
    void set_utc_offset(int seconds) { m_utc_offset = seconds; }

private:
    qint64 m_unix_msecs;
    qint64 m_tick_msecs = 1'000'000;
    int m_utc_offset;
};
