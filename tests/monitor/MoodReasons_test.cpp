/*
 * Checks MoodReasons::explain as a pure table: inputs go in, and a list of reasons comes out, each
 * with a kind, a value, a limit, a count and a type. Every row starts from a fresh copy of the
 * same calm baseline and changes a few fields of it. The resulting list is then compared with the
 * expected one position by position, so the order of the reasons is part of what is tested.
 */
#include "monitor/MoodReasons.h"
#include "support/TestSupport.h"

#include <functional>

namespace {

using Reason = MoodReasons::Reason;

// The default thresholds of one person.
MoodReasons::Inputs calm_house() {
    // Each reading lies inside its limits here: energy 200 under 250, trash 1.0 under 1.5, water 3
    // under 6, and 21 degrees between 19 and 22. A row that changes nothing must therefore give an
    // empty list.
    MoodReasons::Inputs in;
    in.energy = 200;
    in.energy_from_meters = 200;
    in.trash = 1.0;
    in.temperature = 21.0;
    in.water = 3.0;
    in.energyc_high_th = 250;
    in.energyc_very_high_th = 500;
    in.trash_high_th = 1.5;
    in.trash_very_high_th = 3.0;
    in.water_high_th = 6;
    in.water_very_high_th = 8;
    in.cold_th = 19;
    in.hot_th = 22;
    // With the four flags set, no reason about an assumed or unmeasured value is due; a row clears
    // one to ask for it.
    in.energy_measured = in.trash_measured = in.temperature_measured = in.water_measured = true;
    return in;
}

// The defaults matter: left-out fields are compared as well, so a short call also demands a zero
// limit, a zero count and an empty type.
Reason reason(const char* kind, double value = 0, double limit = 0, int count = 0,
              const char* type = "") {
    return {QString::fromLatin1(kind), value, limit, count, QString::fromLatin1(type)};
}

TEST(MoodReasons, NameWhatDrivesTheMoodAndSayWhatIsOnlyAssumedOrEstimated) {
    struct Case {
        const char* what;
        std::function<void(MoodReasons::Inputs&)> change;
        std::vector<Reason> expected;
    };
    const Case cases[] = {
        {"a calm house", [](auto&) {}, {}},
        {"a sauna on the meter",
         [](auto& in) {
             in.state = "sleepy";
             // 620 is over both 250 and 500, yet only the higher level is expected, never the two
             // together.
             in.energy = in.energy_from_meters = 620;
         },
         {reason("energy_very_high", 620, 500)}},
        {"exactly at the threshold is no alert", [](auto& in) { in.energy = 250; }, {}},
        {"no meter: the default and the lamps' estimate",
         [](auto& in) {
             in.state = "exhausted";
             in.energy_measured = false;
             in.energy_from_meters = 250;
             // The lamps' share is what exceeds the assumed base: 330 - 250 = 80, reported with
             // the count of two lamps. The sum of 330 is over 250 but under 500, hence
             // energy_high.
             in.energy = 330;
             in.lamps_on = 2;
         },
         {reason("energy_high", 330, 250), reason("energy_assumed", 250),
          reason("lamps", 80, 0, 2)}},
        {"trash and water together",
         [](auto& in) {
             in.trash = 2.0;
             in.water = 9.0;
         },
         {reason("trash_high", 2.0, 1.5), reason("water_very_high", 9.0, 8)}},
        {"cold by a sensor", [](auto& in) { in.temperature = 17.3; }, {reason("cold", 17.3, 19)}},
        {"hot without a sensor",
         [](auto& in) {
             in.temperature = 23.0;
             in.temperature_measured = false;
         },
         {reason("hot", 23.0, 22), reason("not_measured", 23.0, 0, 0, "temperature")}},
        {"a touch while cold",
         [](auto& in) {
             in.state = "sad";
             in.temperature = 17.0;
         },
         {reason("somebody_near"), reason("cold", 17.0, 19)}},
        {"asleep in a quiet house",
         [](auto& in) {
             in.state = "sleeping";
             // 10900 seconds are reported as 3, the whole hours, with the remaining 100 seconds
             // dropped. The 200 and 250 of the sleeping reason are the baseline's energy and its
             // high threshold.
             in.activity_silence = 3 * 3600 + 100;
         },
         {reason("sleeping", 200, 250), reason("nobody_near", 3)}},
    };
    for (const Case& c : cases) {
        MoodReasons::Inputs in = calm_house();
        c.change(in);
        const std::vector<Reason> got = MoodReasons::explain(in);
        // The sizes must agree before the loop below indexes both lists; a mismatch ends the test
        // at this row.
        ASSERT_EQ(got.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].kind, c.expected[i].kind) << c.what;
            EXPECT_NEAR(got[i].value, c.expected[i].value, 1e-9) << c.what << " " << i;
            EXPECT_NEAR(got[i].limit, c.expected[i].limit, 1e-9) << c.what << " " << i;
            EXPECT_EQ(got[i].count, c.expected[i].count) << c.what << " " << i;
            EXPECT_EQ(got[i].type, c.expected[i].type) << c.what << " " << i;
        }
    }
}

} // namespace
