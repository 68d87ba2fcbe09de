/*
 * Tests when the screen goes dark, first through the static decisions and then through a running
 * NightDimmer on a fake clock. The decisions cover the end of a wake, the wrap of the night hours
 * past midnight, and a dark room with nobody near. The fixture then feeds the dimmer its three
 * sources of night, which are the mascot's mood, the configured hours and the measured light, and
 * lets the frame loop run so that it looks at them again. A touch, given through wake(), overrides
 * them for a minute.
 */
#include "monitor/NightDimmer.h"
#include "monitor/NightHours.h"
#include "support/TestSupport.h"

#include <QSignalSpy>

namespace {

// The end of the wake is exclusive: with awake_until at 64000 the screen is lit at 63999 and dims
// at 64000. The value -1 means there was no touch, and since it lies before any time used here it
// never holds the screen lit.
TEST(NightDimmerDecision, DimsOnlyAtNightAndNotWoken) {
    struct Case {
        const char* what;
        bool night;
        qint64 now;
        qint64 awake_until;
        bool dim;
    };
    const Case cases[] = {
        {"awake mascot, never touched", false, 5000, -1, false},
        {"sleeping, never touched", true, 5000, -1, true},
        {"sleeping, woken a moment ago", true, 5000, 64000, false},
        {"sleeping, the last millisecond of the wake", true, 63999, 64000, false},
        {"sleeping, the wake just ran out", true, 64000, 64000, true},
        {"sleeping, long after the wake", true, 900000, 64000, true},
        {"awake mascot after the wake", false, 900000, 64000, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NightDimmer::should_dim(c.night, c.now, c.awake_until), c.dim) << c.what;
}

// The first hour belongs to the night and the last does not: from 22 until 7, hour 22 and hour 6
// are night while 7 is day. Equal hours make an empty span, not a full day.
TEST(NightDimmerDecision, NightHoursWrapPastMidnightAndEqualHoursMeanNone) {
    struct Case {
        int from, until;
        std::vector<int> night, day;
    };
    const Case cases[] = {
        {22, 7, {22, 23, 0, 3, 6}, {7, 8, 12, 21}},
        {0, 6, {0, 5}, {6, 23}},
        {20, 23, {20, 22}, {23, 0, 19}},
        {5, 5, {}, {0, 5, 12, 23}},
    };
    for (const Case& c : cases) {
        for (int hour : c.night)
            EXPECT_TRUE(NightHours::is_night_hour(hour, c.from, c.until))
                << c.from << "-" << c.until << " at " << hour;
        for (int hour : c.day)
            EXPECT_FALSE(NightHours::is_night_hour(hour, c.from, c.until))
                << c.from << "-" << c.until << " at " << hour;
    }
    // Hours from a file that no control wrote.
    const std::pair<double, int> stored[] = {{22.0, 22}, {22.7, 22}, {24.0, 0},
                                             {-1.0, 23}, {1e300, 0}, {std::nan(""), 0}};
    // The fraction is dropped (22.7 gives 22) and the rest wraps into 0 to 23, so 24 gives 0 and
    // -1 gives 23. A huge number or NaN, which has no usable hour, falls back to 0.
    for (const auto& [value, hour] : stored)
        EXPECT_EQ(NightHours::hour_of(value), hour) << value;
}

TEST(NightDimmerDecision, ADarkRoomNobodyIsNearIsNight) {
    struct Case {
        const char* what;
        bool light_measured;
        double brightness, activity, silence;
        bool night;
    };
    // Lights on at 20 lx, somebody close below 100, a room empty after 600 s.
    const Case cases[] = {
        {"dark, nobody", true, 5, 100, 3600, true},
        {"dark, far readings keep coming", true, 5, 400, 1, true},
        {"dark, somebody close lately", true, 5, 20, 120, false},
        {"dark, the last close reading long ago", true, 5, 20, 600, true},
        {"lights on, nobody", true, 20, 100, 3600, false},
        {"no light sensor: its default is no measurement", false, 10, 100, 3600, false},
    };
    for (const Case& c : cases) {
        // The limits themselves are tested: exactly 20 lx counts as lights on, an activity of
        // exactly 100 is not close, and a close reading stops counting once the silence reaches
        // 600 s. A far reading of 400 does not keep the room occupied, even one second old.
        NightDimmer::Room room;
        room.light_measured = c.light_measured;
        room.brightness = c.brightness;
        room.lights_on_th = 20;
        room.activity = c.activity;
        room.activity_close_th = 100;
        room.activity_silence = c.silence;
        room.empty_after = 600;
        EXPECT_EQ(NightDimmer::dark_and_empty(room), c.night) << c.what;
    }
    // When several causes hold at once the mood is named first, then the hours, then the darkness;
    // an empty reason means no night.
    EXPECT_EQ(NightDimmer::night_reason(true, true, true), "sleeping");
    EXPECT_EQ(NightDimmer::night_reason(false, true, true), "hours");
    EXPECT_EQ(NightDimmer::night_reason(false, false, true), "dark");
    EXPECT_EQ(NightDimmer::night_reason(false, false, false), "");
}

class NightDimmerTest : public ::testing::Test {
protected:
    // Plays the part of the QML engine: the services are set between construction and
    // componentComplete(), because the dimmer checks there whether it has what it needs to start.
    void SetUp() override {
        s.start();
        night_hours(0, 0); // the fake clock starts at 22:13: these cases are about the mood
        machine = std::make_unique<EmotionStateMachine>();
        dimmer.set_data_store(s.store.get());
        dimmer.set_state_machine(machine.get());
        dimmer.set_frame_loop(&s.loop);
        dimmer.set_clock(&s.clock);
        dimmer.classBegin();
        dimmer.componentComplete();
    }
    void night_hours(int from, int until) {
        // Each hour is saved by its own edit, so between the two the store briefly holds the new
        // start with the old end. No frame runs in between.
        edit_settings(*s.store, [&](json& edited) { edited["config"]["night_from_hour"] = from; });
        edit_settings(*s.store,
                      [&](json& edited) { edited["config"]["night_until_hour"] = until; });
    }
    // The mood set by hand: the machine's own rules are tested with the machine.
    void mood(const char* state) {
        // Assigning the field does not notify anybody, so the signal has to be emitted by hand
        // after it.
        machine->state = state;
        emit machine->state_changed();
    }

    // Members are destroyed in reverse order, so the dimmer goes first, while the machine and the
    // services it was given still exist.
    TestServices s;
    std::unique_ptr<EmotionStateMachine> machine;
    NightDimmer dimmer;
};

TEST_F(NightDimmerTest, SleepDimsATouchLightsForAMinuteAndWakingUpLightsAtOnce) {
    ASSERT_TRUE(dimmer.is_started());
    EXPECT_FALSE(dimmer.dimmed());
    QSignalSpy changes(&dimmer, &NightDimmer::dimmed_changed);

    mood("sleeping");
    s.run(0.1);
    EXPECT_TRUE(dimmer.dimmed());

    dimmer.wake();
    EXPECT_FALSE(dimmer.dimmed()) << "a touch lights the screen at once";
    s.run(59.0, 0.5);
    EXPECT_FALSE(dimmer.dimmed());
    // The second touch comes 59 s after the first and moves the end to about 119 s. The screen is
    // still lit at 118 s, which the first touch alone would not explain, and dark at 119.5 s.
    dimmer.wake(); // another touch while lit: a minute from this one
    s.run(59.0, 0.5);
    EXPECT_FALSE(dimmer.dimmed());
    s.run(1.5, 0.5);
    EXPECT_TRUE(dimmer.dimmed()) << "dark again once the minute is over";

    mood("sleepy");
    s.run(0.1);
    EXPECT_FALSE(dimmer.dimmed()) << "the mascot woke: so does the screen";
    // The second touch adds no signal, because the screen was already lit and the value did not
    // change.
    EXPECT_EQ(changes.count(), 4) << "dark, lit, dark, lit";
}

TEST_F(NightDimmerTest, TouchBeforeTheMascotSleepsKeepsTheScreenLitForItsMinute) {
    // The wake is remembered although nothing is dimmed yet. Falling asleep at 30 s does not
    // restart or cancel it: lit at 30.5 s, dark at 60.5 s.
    dimmer.wake();
    s.run(30.0, 0.5);
    mood("sleeping");
    s.run(0.5);
    EXPECT_FALSE(dimmer.dimmed());
    s.run(30.0, 0.5);
    EXPECT_TRUE(dimmer.dimmed());
}

TEST_F(NightDimmerTest, TheNightHoursDimByTheLocalClock) {
    night_hours(22, 7);
    // 21:59:30 local time, three hours east of UTC.
    s.clock.set_utc_offset(3 * 3600);
    // In UTC this is 18:59:30 and the hour turns to 19, which is outside 22 to 7. Dimming can thus
    // only come from the local hour.
    s.clock.set_unix_time(FakeClock::start_day_at(18, 59, 30));
    ASSERT_EQ(s.clock.local_time().hour, 21);
    s.run(1.5, 0.5);
    EXPECT_FALSE(dimmer.dimmed());
    s.run(30.0, 0.5);
    ASSERT_EQ(s.clock.local_time().hour, 22);
    EXPECT_TRUE(dimmer.dimmed());
    EXPECT_EQ(dimmer.reason(), "hours");

    dimmer.wake();
    EXPECT_FALSE(dimmer.dimmed());
    s.run(61.0, 0.5);
    EXPECT_TRUE(dimmer.dimmed());

    // Morning: 07:00 lights it, and a changed setting is seen within a second.
    s.clock.set_unix_time(s.clock.unix_time() + 9 * 3600);
    // The local time is now about 07:01, just past the exclusive end of the night.
    s.run(1.5, 0.5);
    EXPECT_FALSE(dimmer.dimmed());
    // The hour is still 7, so the new span of 6 to 9 turns the same moment back into night without
    // any change of the clock.
    night_hours(6, 9);
    s.run(1.5, 0.5);
    EXPECT_TRUE(dimmer.dimmed());
}

TEST_F(NightDimmerTest, ADarkRoomDimsUntilSomebodyComesClose) {
    const auto light = [&](double lux) {
        s.store->store_measurement("brightness", "hall", 2, lux, s.clock.unix_time(), false);
    };
    s.run(1.5, 0.5);
    EXPECT_FALSE(dimmer.dimmed()) << "no light sensor yet: the default 10 lx is no measurement";
    light(300);
    s.run(1.5, 0.5);
    EXPECT_FALSE(dimmer.dimmed());
    light(5);
    s.run(1.5, 0.5);
    EXPECT_TRUE(dimmer.dimmed());
    EXPECT_EQ(dimmer.reason(), "dark");

    // A touch of the mascot: somebody is close, so the room is not empty for ten minutes.
    s.store->store_measurement("activity", "touch", 0, 1.0, s.clock.unix_time(), false);
    s.run(1.5, 0.5);
    EXPECT_FALSE(dimmer.dimmed());
    // Six rounds of 100 s, with the short runs before and after, come to 603.5 s since the touch,
    // just over the 600 s that make the room empty. A dark reading arrives in each round, as from
    // a sensor that keeps reporting.
    for (int i = 0; i < 6; ++i) {
        s.run(100.0, 0.5);
        light(5);
    }
    s.run(2.0, 0.5);
    EXPECT_TRUE(dimmer.dimmed()) << "empty again after ten quiet minutes";
}

TEST(NightDimmerStart, NamesTheMissingServicesAndStaysLit) {
    TestServices s;
    s.start();
    LogCapture log{&s.clock};
    NightDimmer dimmer;
    // Only the frame loop is set, so the message must name the other three services.
    dimmer.set_frame_loop(&s.loop);
    dimmer.classBegin();
    dimmer.componentComplete();
    EXPECT_FALSE(dimmer.is_started());
    EXPECT_TRUE(log.has(Log::Level::Error,
                        "NightDimmer started without its data store, clock and state machine"))
        << log.dump();
    // A dimmer that did not start must still accept a touch and stay lit.
    dimmer.wake();
    EXPECT_FALSE(dimmer.dimmed());
}

} // namespace
