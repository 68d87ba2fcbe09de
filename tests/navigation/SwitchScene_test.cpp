#include "navigation/SwitchScene.h"
#include "singletons/EmotionStateMachine.h"

#include "support/ScriptedMood.h"
#include "support/TestSupport.h"

#include <QSignalSpy>

#include <cmath>

namespace {

class SwitchSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.start();
        button.change_to_scene = QStringLiteral("Play");
        button.set_is_blockable(true);
        button.set_blocked_timer_period(1.0);
        button.set_data_store(s.store.get());
        button.set_frame_loop(&s.loop);
        button.set_state_machine(&mood);
        button.start();
    }

    // Runs whole seconds of frames; with a period of 1 s each second is one tick.
    void ticks(int n) { s.run(n, 0.5); }

    void set_credits(const json& value) {
        edit_settings(*s.store, [&](json& edited) { edited["done_questionnaires"] = value; });
    }
    double credits() const { return settings_json(*s.store)["done_questionnaires"].get<double>(); }

    TestServices s;
    ScriptedMood mood;
    SwitchScene button;
};

TEST_F(SwitchSceneTest, FillsWhileFineAndOpensAtTheMaximum) {
    button.set_block_time(3600, 0, 1.0);
    QSignalSpy changed(&button, &SwitchScene::BlockedTimeChanged);
    ticks(3599);
    EXPECT_TRUE(button.is_blocked());
    EXPECT_DOUBLE_EQ(button.elapsed_blocked_time(), 3599.0);
    ticks(1);
    EXPECT_FALSE(button.is_blocked());
    ASSERT_EQ(changed.count(), 3600);
    EXPECT_DOUBLE_EQ(changed.last().at(0).toDouble(), 3600.0);

    // Open stays open, whatever the mood, and sends nothing more.
    mood.not_fine = true;
    ticks(10);
    EXPECT_FALSE(button.is_blocked());
    EXPECT_DOUBLE_EQ(button.elapsed_blocked_time(), 3600.0);
    EXPECT_EQ(changed.count(), 3600);
}

TEST_F(SwitchSceneTest, EmptiesWhileNotFineAndNeverBelowZero) {
    button.set_block_time(3600, 2.5, 1.0);
    mood.not_fine = true;
    QSignalSpy changed(&button, &SwitchScene::BlockedTimeChanged);
    ticks(2);
    EXPECT_DOUBLE_EQ(button.elapsed_blocked_time(), 0.5);
    ticks(3);
    EXPECT_DOUBLE_EQ(button.elapsed_blocked_time(), 0.0);
    ASSERT_EQ(changed.count(), 5);
    for (const QList<QVariant>& event : changed)
        EXPECT_GE(event.at(0).toDouble(), 0.0);
    EXPECT_TRUE(button.is_blocked());
}

TEST_F(SwitchSceneTest, OneCreditFillsFastAndIsSpentOnlyByTheCompletingTick) {
    button.set_block_time(3600, 0, 1.0);
    set_credits(1);
    ticks(3);
    EXPECT_DOUBLE_EQ(button.elapsed_blocked_time(), 3000.0);
    EXPECT_DOUBLE_EQ(credits(), 1.0);
    EXPECT_TRUE(button.is_blocked());
    ticks(1);
    EXPECT_FALSE(button.is_blocked());
    EXPECT_DOUBLE_EQ(button.elapsed_blocked_time(), 4000.0);
    EXPECT_DOUBLE_EQ(credits(), 0.0);
    EXPECT_TRUE(settings_json(*s.store)["done_questionnaires"].is_number_integer());
}

TEST_F(SwitchSceneTest, CreditReadBackAsARealIsCountedAndWrittenBackAsANumber) {
    button.set_block_time(3600, 0, 1.0);
    set_credits(2.0);
    ticks(4);
    EXPECT_FALSE(button.is_blocked());
    ASSERT_TRUE(settings_json(*s.store)["done_questionnaires"].is_number());
    EXPECT_DOUBLE_EQ(credits(), 1.0);
}

TEST_F(SwitchSceneTest, CreditDoesNotStopTheLockFromEmptying) {
    button.set_block_time(3600, 10, 1.0);
    set_credits(1);
    mood.not_fine = true;
    ticks(3);
    EXPECT_DOUBLE_EQ(button.elapsed_blocked_time(), 7.0);
    EXPECT_DOUBLE_EQ(credits(), 1.0);
}

TEST_F(SwitchSceneTest, WithoutHandOverOnlyCreditsFillTowardTheDefaultMaximum) {
    EXPECT_DOUBLE_EQ(button.max_block_time(), 360.0);
    ticks(20);
    EXPECT_DOUBLE_EQ(button.elapsed_blocked_time(), 0.0);
    EXPECT_TRUE(button.is_blocked());
    set_credits(3);
    ticks(1);
    EXPECT_FALSE(button.is_blocked());
    EXPECT_DOUBLE_EQ(button.elapsed_blocked_time(), 1000.0);
    EXPECT_DOUBLE_EQ(credits(), 2.0);
}

TEST_F(SwitchSceneTest, HandOverOpensAtOrAboveTheMaximumAndNeverCloses) {
    struct Case {
        double max, elapsed;
        bool blocked;
    };
    const Case cases[] = {
        {3600, 4000, false}, {3600, 3600, false}, {3600, 3599.5, true}, {3600, 0, true},
        {3600, -50, true},   {3600, NAN, true},   {0, 0, false},
    };
    for (const Case& c : cases) {
        SwitchScene fresh;
        fresh.set_is_blockable(true);
        fresh.start();
        fresh.set_block_time(c.max, c.elapsed, 1.0);
        EXPECT_EQ(fresh.is_blocked(), c.blocked) << c.max << " " << c.elapsed;
        EXPECT_GE(fresh.elapsed_blocked_time(), 0.0);
        // Handing over an empty fill later does not close an open lock.
        fresh.set_block_time(3600, 0, 1.0);
        EXPECT_EQ(fresh.is_blocked(), c.blocked);
    }
}

TEST_F(SwitchSceneTest, ReadsThePeriodAtEveryTick) {
    button.set_block_time(3600, 0, 1.0);
    ticks(1);
    EXPECT_DOUBLE_EQ(button.elapsed_blocked_time(), 1.0);
    // The tick already due takes the new period's fill; the one after it waits the new period.
    button.set_blocked_timer_period(2.0);
    s.run(0.5, 0.5);
    EXPECT_DOUBLE_EQ(button.elapsed_blocked_time(), 1.0);
    s.run(0.5, 0.5);
    EXPECT_DOUBLE_EQ(button.elapsed_blocked_time(), 3.0);
    s.run(1.5, 0.5);
    EXPECT_DOUBLE_EQ(button.elapsed_blocked_time(), 3.0);
    s.run(0.5, 0.5);
    EXPECT_DOUBLE_EQ(button.elapsed_blocked_time(), 5.0);
    // A change made while a tick is handled applies from the next tick on.
    QObject::connect(&button, &SwitchScene::BlockedTimeChanged, &button,
                     [this](double) { button.set_blocked_timer_period(0.5); });
    s.run(2.0, 0.5);
    EXPECT_DOUBLE_EQ(button.elapsed_blocked_time(), 7.0);
    s.run(0.5, 0.5);
    EXPECT_DOUBLE_EQ(button.elapsed_blocked_time(), 7.5);
}

TEST_F(SwitchSceneTest, WithoutAStateMachineTheFillHoldsStill) {
    button.set_block_time(3600, 100, 1.0);
    button.set_state_machine(nullptr);
    QSignalSpy changed(&button, &SwitchScene::BlockedTimeChanged);
    ticks(5);
    EXPECT_DOUBLE_EQ(button.elapsed_blocked_time(), 100.0);
    EXPECT_EQ(changed.count(), 0);

    // So does a state machine that goes away with its screen.
    auto* passing = new ScriptedMood;
    button.set_state_machine(passing);
    ticks(1);
    EXPECT_DOUBLE_EQ(button.elapsed_blocked_time(), 101.0);
    delete passing;
    ticks(3);
    EXPECT_DOUBLE_EQ(button.elapsed_blocked_time(), 101.0);

    LogCapture log;
    QObject mute;
    button.set_state_machine(&mute);
    EXPECT_TRUE(log.has(Log::Level::Warning,
                        "The play-time lock cannot ask QObject whether the mascot is fine"));
    ticks(3);
    EXPECT_DOUBLE_EQ(button.elapsed_blocked_time(), 101.0);
}

TEST_F(SwitchSceneTest, ClosedPressDoesNothingAndLogsNothing) {
    button.set_block_time(3600, 3599, 1.0);
    LogCapture log;
    QSignalSpy changed(&button, &SwitchScene::BlockedTimeChanged);
    button._on_Button_pressed();
    EXPECT_TRUE(log.lines().empty()) << log.dump();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(button.is_blocked());
    EXPECT_DOUBLE_EQ(button.elapsed_blocked_time(), 3599.0);
}

TEST_F(SwitchSceneTest, OpenPressEmptiesAndClosesTheLockEvenWhenTheSwitchFails) {
    button.set_block_time(3600, 4000, 1.0);
    ASSERT_FALSE(button.is_blocked());
    LogCapture log;
    QSignalSpy changed(&button, &SwitchScene::BlockedTimeChanged);
    bool blocked_when_sent = true;
    QObject::connect(&button, &SwitchScene::BlockedTimeChanged, &button,
                     [&](double) { blocked_when_sent = button.is_blocked(); });
    button._on_Button_pressed(); // no switcher: the screen cannot change
    ASSERT_EQ(changed.count(), 1);
    EXPECT_DOUBLE_EQ(changed.at(0).at(0).toDouble(), 0.0);
    EXPECT_FALSE(blocked_when_sent); // the fill is sent first, then the lock closes
    EXPECT_TRUE(button.is_blocked());
    EXPECT_DOUBLE_EQ(button.elapsed_blocked_time(), 0.0);
    EXPECT_TRUE(
        log.has(Log::Level::Error, "Could not open scene: qrc:/qt/qml/Zelvo/scenes/Play.qml"))
        << log.dump();
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(SwitchSceneUnlocked, PressAlwaysTriesToSwitchAndNeverSendsTheFill) {
    SwitchScene button;
    button.change_to_scene = QStringLiteral("AppSettings");
    button.start();
    EXPECT_FALSE(button.is_blocked());
    EXPECT_TRUE(button.lock_polygon().isEmpty());
    LogCapture log;
    QSignalSpy changed(&button, &SwitchScene::BlockedTimeChanged);
    button._on_Button_pressed();
    button._on_Button_pressed();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(log.count(Log::Level::Error,
                        "Could not open scene: qrc:/qt/qml/Zelvo/scenes/AppSettings.qml"),
              2u);
}

TEST_F(SwitchSceneTest, NoMaximumReopensAtTheNextFineTickAfterAPress) {
    button.set_icon_height(60);
    button.set_block_time(0, 0, 1.0);
    EXPECT_FALSE(button.is_blocked());
    button._on_Button_pressed();
    EXPECT_TRUE(button.is_blocked());
    EXPECT_EQ(button.lock_segments(), 1);
    QSignalSpy changed(&button, &SwitchScene::BlockedTimeChanged);
    ticks(1);
    EXPECT_FALSE(button.is_blocked());
    EXPECT_EQ(changed.count(), 0);
}

TEST(SwitchSceneLockPie, SegmentsShrinkWithTheFillAndKeepOneWhileClosed) {
    struct Case {
        double icon, max, elapsed;
        int segments;
    };
    const Case cases[] = {
        {60, 3600, 0, 16},   // r 33, a full circle of 16
        {60, 3600, 2700, 4}, // three quarters: 16.5 x 0.25
        {60, 3600, 1800, 8},    {60, 3600, 3599, 1},
        {60, 3600, 3599.99, 1}, {128, 3600, 0, 35}, // r 70
        {3, 3600, 0, 0},                            // r 1: no segment fits
        {4, 3600, 0, 1},                            // r 2, one segment of a whole turn
        {0, 3600, 0, 0},
    };
    for (const Case& c : cases) {
        SwitchScene button;
        button.set_is_blockable(true);
        button.start();
        button.set_icon_height(c.icon);
        button.set_button_size(QSizeF(80, 80));
        button.set_block_time(c.max, c.elapsed, 1.0);
        EXPECT_EQ(button.lock_segments(), c.segments) << c.icon << " " << c.elapsed;
        const QVariantList points = button.lock_polygon();
        EXPECT_EQ(points.size(), c.segments ? c.segments + 2 : 0);
    }
}

TEST(SwitchSceneLockPie, StartsAtTheCentreAndTurnsClockwiseFromTheRight) {
    SwitchScene button;
    button.set_is_blockable(true);
    button.start();
    button.set_icon_height(60);
    button.set_button_size(QSizeF(100, 80));
    QSignalSpy redrawn(&button, &SwitchScene::lock_polygon_changed);
    button.set_block_time(3600, 0, 1.0);
    EXPECT_GE(redrawn.count(), 1);
    const QVariantList points = button.lock_polygon();
    ASSERT_EQ(points.size(), 18);
    const QPointF centre(50, 40);
    EXPECT_EQ(points[0].toPointF(), centre);
    const double step = 2 * M_PI / 16;
    for (int i = 0; i <= 16; ++i) {
        const QPointF p = points[i + 1].toPointF();
        EXPECT_NEAR(p.x(), centre.x() + 33 * std::cos(i * step), 1e-9) << i;
        EXPECT_NEAR(p.y(), centre.y() + 33 * std::sin(i * step), 1e-9) << i;
    }
    // Clockwise on a screen whose y grows downward: the second point lies below the first.
    EXPECT_GT(points[2].toPointF().y(), points[1].toPointF().y());

    button.set_block_time(0, 0, 1.0);
    EXPECT_TRUE(button.lock_polygon().isEmpty());
}

} // namespace

namespace {

// The lock follows the real state machine: "fine" and "happy" fill it (a touch makes the mascot
// happy, and must not drain the lock), every other mood empties it.
TEST_F(SwitchSceneTest, FineAndHappyFillTheLockEveryOtherMoodEmptiesIt) {
    EmotionStateMachine machine;
    machine.update_interval = 0.0; // the test sets the mood itself
    machine.set_data_store(s.store.get());
    machine.set_frame_loop(&s.loop);
    ASSERT_TRUE(machine.start());
    button.set_state_machine(&machine);
    const std::pair<const char*, double> moods[] = {
        {"fine", +1.0},   {"happy", +1.0},    {"sad", -1.0},         {"exhausted", -1.0},
        {"sleepy", -1.0}, {"sleeping", -1.0}, {"wondering", -1.0},   {"angry", -1.0},
        {"cold", -1.0},   {"hot", -1.0},      {"suffocating", -1.0},
    };
    for (const auto& [mood_name, direction] : moods) {
        button.set_block_time(3600, 100, 1.0);
        machine.state = mood_name;
        ticks(2);
        EXPECT_DOUBLE_EQ(button.elapsed_blocked_time(), 100.0 + 2.0 * direction) << mood_name;
    }
}

} // namespace
