#include "platform/Clock.h"
#include "platform/ScaledClock.h"

#include <gtest/gtest.h>

TEST(Clock, LocalTimeWithUtcOffsets) {
    const struct {
        qint64 unix_msecs;
        int offset;
        int hour, minute, second;
    } cases[] = {
        {1700000000000, 0, 22, 13, 20},
        {1700000000000, 3 * 3600, 1, 13, 20}, // next day east of UTC
        {1700000000000, -10 * 3600, 12, 13, 20},
        {1700000000000, 5 * 3600 + 1800, 3, 43, 20}, // half-hour zone
        {1700000000999, 0, 22, 13, 20},              // milliseconds do not round up
        {0, -3600, 23, 0, 0},                        // west of UTC at the epoch
        {-1500, 0, 23, 59, 58},                      // before 1970
    };
    for (const auto& c : cases) {
        FakeClock clock(c.unix_msecs, c.offset);
        const LocalTime t = clock.local_time();
        EXPECT_EQ(t.hour, c.hour) << c.unix_msecs << " " << c.offset;
        EXPECT_EQ(t.minute, c.minute) << c.unix_msecs << " " << c.offset;
        EXPECT_EQ(t.second, c.second) << c.unix_msecs << " " << c.offset;
    }
}

TEST(Clock, FakeClockMovesWallTimeAndTicks) {
    FakeClock clock;
    EXPECT_EQ(clock.unix_time(), 1700000000);
    const qint64 tick = clock.tick_msecs();
    clock.advance(1.5);
    EXPECT_EQ(clock.unix_time_msecs(), 1700000001500);
    EXPECT_EQ(clock.unix_time(), 1700000001);
    EXPECT_EQ(clock.tick_msecs(), tick + 1500);
    clock.set_unix_time(1600000000);
    EXPECT_EQ(clock.unix_time(), 1600000000);
    EXPECT_EQ(clock.tick_msecs(), tick + 1500) << "setting wall time leaves the ticks";
    clock.set_utc_offset(7200);
    EXPECT_EQ(clock.local_time().hour, 14); // 1600000000 is 12:26:40 UTC
}

TEST(Clock, SystemClockAgreesWithItself) {
    SystemClock clock;
    const qint64 secs = clock.unix_time();
    EXPECT_LE(std::abs(clock.unix_time_msecs() / 1000 - secs), 1);
    const qint64 a = clock.tick_msecs();
    EXPECT_GE(clock.tick_msecs(), a);
    const LocalTime t = clock.local_time();
    const qint64 local = (clock.unix_time() + clock.utc_offset_seconds()) % 86400;
    EXPECT_LE(std::abs(t.hour * 3600 + t.minute * 60 + t.second - local), 1);
}

// The clock of zelvo --time-scale: it starts at the base's wall time and runs its factor faster
// on the base's ticks, so a clock set by hand underneath does not jump it.
TEST(Clock, ScaledClockRunsItsFactorFasterFromItsStart) {
    FakeClock base;
    base.advance(10.0);
    ScaledClock fast(base, 3600.0);
    EXPECT_EQ(fast.unix_time_msecs(), base.unix_time_msecs());
    const qint64 start = fast.unix_time();
    const qint64 tick = fast.tick_msecs();

    base.advance(1.0);
    EXPECT_EQ(fast.unix_time(), start + 3600);
    EXPECT_EQ(fast.tick_msecs(), tick + 3'600'000);
    base.advance_msecs(1);
    EXPECT_EQ(fast.unix_time_msecs(), (start + 3600) * 1000 + 3600);
    base.set_unix_time(1600000000);
    EXPECT_EQ(fast.unix_time(), start + 3603);

    ScaledClock slow(base, 0.5);
    const qint64 slow_start = slow.unix_time_msecs();
    base.advance(3.0);
    EXPECT_EQ(slow.unix_time_msecs(), slow_start + 1500);
}
