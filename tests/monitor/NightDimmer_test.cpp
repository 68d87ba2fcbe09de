#include "monitor/NightDimmer.h"
#include "support/TestSupport.h"

#include <QSignalSpy>

namespace {

TEST(NightDimmerDecision, DimsOnlyWhileSleepingAndNotWoken) {
    struct Case {
        const char* what;
        bool sleeping;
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
        EXPECT_EQ(NightDimmer::should_dim(c.sleeping, c.now, c.awake_until), c.dim) << c.what;
}

class NightDimmerTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.start();
        machine = std::make_unique<EmotionStateMachine>();
        dimmer.set_state_machine(machine.get());
        dimmer.set_frame_loop(&s.loop);
        dimmer.set_clock(&s.clock);
        dimmer.classBegin();
        dimmer.componentComplete();
    }
    // The mood set by hand: the machine's own rules are tested with the machine.
    void mood(const char* state) {
        machine->state = state;
        emit machine->state_changed();
    }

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
    dimmer.wake(); // another touch while lit: a minute from this one
    s.run(59.0, 0.5);
    EXPECT_FALSE(dimmer.dimmed());
    s.run(1.5, 0.5);
    EXPECT_TRUE(dimmer.dimmed()) << "dark again once the minute is over";

    mood("sleepy");
    s.run(0.1);
    EXPECT_FALSE(dimmer.dimmed()) << "the mascot woke: so does the screen";
    EXPECT_EQ(changes.count(), 4) << "dark, lit, dark, lit";
}

TEST_F(NightDimmerTest, TouchBeforeTheMascotSleepsKeepsTheScreenLitForItsMinute) {
    dimmer.wake();
    s.run(30.0, 0.5);
    mood("sleeping");
    s.run(0.5);
    EXPECT_FALSE(dimmer.dimmed());
    s.run(30.0, 0.5);
    EXPECT_TRUE(dimmer.dimmed());
}

TEST(NightDimmerStart, NamesTheMissingServicesAndStaysLit) {
    TestServices s;
    s.start();
    LogCapture log{&s.clock};
    NightDimmer dimmer;
    dimmer.set_frame_loop(&s.loop);
    dimmer.classBegin();
    dimmer.componentComplete();
    EXPECT_FALSE(dimmer.is_started());
    EXPECT_TRUE(
        log.has(Log::Level::Error, "NightDimmer started without its clock and state machine"))
        << log.dump();
    dimmer.wake();
    EXPECT_FALSE(dimmer.dimmed());
}

} // namespace
