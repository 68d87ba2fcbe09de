/*
 * Checks the whole minutes of good mood left until the play lock opens, from the maximum, the time
 * gathered, the rate and the credits.
 */
#include "monitor/PlayCountdown.h"
#include "support/TestSupport.h"

namespace {

TEST(PlayCountdown, MinutesOfGoodMoodTheLockStillNeeds) {
    const struct {
        const char* label;
        double max, elapsed, rate, credits;
        int minutes;
    } cases[] = {
        {"empty_hour", 3600, 0, 1.0, 0, 60},       {"rounds_up", 3600, 1079, 1.0, 0, 43},
        {"exact_minutes", 3600, 1080, 1.0, 0, 42}, {"last_seconds", 3600, 3599.5, 1.0, 0, 1},
        {"twice_as_fast", 3600, 0, 2.0, 0, 30},    {"full", 3600, 3600, 1.0, 0, 0},
        {"past_full", 3600, 4000, 1.0, 0, 0},      {"credit_opens_in_seconds", 3600, 0, 1.0, 1, 1},
        {"no_rate_no_credit", 360, 0, 0.0, 0, -1}, {"no_rate_but_a_credit", 360, 0, 0.0, 2, 1},
        {"negative_rate", 3600, 0, -1.0, 0, -1},   {"zero_maximum", 0, 0, 1.0, 0, 0},
    };
    // A started minute counts in full: (3600 - 1079) / 60 is 42.02, so 43. A credit gives 1
    // whatever the rate; without one, a rate of zero or less gives -1.
    for (const auto& c : cases)
        EXPECT_EQ(PlayCountdown::minutes_until_open(c.max, c.elapsed, c.rate, c.credits), c.minutes)
            << c.label;
}

} // namespace
