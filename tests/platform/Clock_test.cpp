#include "platform/Clock.h"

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
