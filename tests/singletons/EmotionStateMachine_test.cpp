/*
 * Drives an EmotionStateMachine with hand-written readings and simulated frames and checks which
 * emotion it shows. The fixture starts a store, builds a machine on that store and the frame loop,
 * and moves time in quarter seconds. A test then changes a ScriptedSource and calls update_state,
 * or lets the machine's own timer read the store. Thresholds are taken when the machine starts, so
 * settings must be edited before make_machine, while readings may change later. The duration
 * counted from frames decides whether an evaluation gets past the gate, so a change usually needs
 * a run before its effect can be expected.
 */
#include "qml/QmlServices.h"
#include "singletons/EmotionStateMachine.h"
#include "support/ScopedPublication.h"
#include "support/TestSupport.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// Registers the statically linked QML plugin, so that "import Zelvo" in the QML test at the end
// resolves without a plugin file on disk.
Q_IMPORT_QML_PLUGIN(ZelvoPlugin)

namespace {

// A household whose readings a test writes by hand. Starts at the store's defaults, with every
// type silent for a minute.
struct ScriptedSource {
    // None of these values raises an alert for one person: energy 250 and activity 100 sit exactly
    // on their thresholds, and the comparisons are strict. Brightness 10 counts as dark, which
    // matters as soon as a test reaches "sleepy".
    std::map<std::string, double> current{{"temperature", 21.0}, {"brightness", 10.0},
                                          {"energy", 250.0},     {"water", 3.0},
                                          {"trash", 1.0},        {"activity", 100.0}};
    std::map<std::string, double> silence{{"activity", 60.0}};

    // update_state is given either this struct or the real store, so get_current and get_silence
    // must keep the form the machine calls. An unknown type reads as 0.0, and find keeps the
    // lookup from adding an entry to the map.
    double get_current(const std::string& type) const {
        const auto it = current.find(type);
        return it == current.end() ? 0.0 : it->second;
    }
    // Types without an entry count as silent for 60 s, so a test has to write a silence only for
    // the type it wants to be recent.
    double get_silence(const std::string& type) const {
        const auto it = silence.find(type);
        return it == silence.end() ? 60.0 : it->second;
    }
};

using Values = std::map<std::string, double>;

// The log lines printed while alive. (The shared LogCapture lives in an object that also needs
// the sensor registry, which this test does not link.)

// One point of a timeline: run `advance` seconds of frames, apply the changes, evaluate once,
// then expect `state`.
struct Step {
    double advance;
    // Holds only the readings that change at this step. Values written by earlier steps stay in
    // the source, so an alert lasts until a later step writes a normal value.
    Values current;
    double activity_silence; // < 0: unchanged
    const char* state;
};

struct Timeline {
    const char* name;
    std::vector<Step> steps;
    // Stays the last member with a default, so that a table entry may leave it out; only the
    // timeline about re-arming sets its own value, 1.0.
    double interaction_emotion_duration = 2.0;
};

// GoogleTest finds PrintTo by the namespace of its argument, so it has to stay beside Timeline.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Timeline& timeline, std::ostream* out) {
    *out << timeline.name;
}

// The store, the frame loop and the clock come from TestServices. Machines hold plain pointers to
// the first two, so a machine must be destroyed before the fixture; the tests keep theirs in local
// variables, which end with the test body.
class EmotionStateMachineTest : public ::testing::Test, protected TestServices {
protected:
    ScriptedSource source;

    void SetUp() override { start_store(); }

    // A started machine without its own timer: tests evaluate by hand.
    std::unique_ptr<EmotionStateMachine> make_machine(double update_interval = 0.0) {
        // The interval has to be set before start(), because start() decides whether there is a
        // timer: 0.25 makes one, 0 and negative values do not. The store must also be in place by
        // then, since start() reads the thresholds from it and leaves the machine unstarted
        // without one.
        auto machine = std::make_unique<EmotionStateMachine>();
        machine->update_interval = update_interval;
        machine->set_data_store(store.get());
        machine->set_frame_loop(&loop);
        machine->start();
        return machine;
    }

    // Quarter-second frames keep the counted duration exact.
    void run(double seconds) {
        // Rounds to the nearest whole number of frames: 0.75 s gives int(3.5) = 3. A time that is
        // not a multiple of 0.25 would be rounded silently, so timelines should keep to quarter
        // seconds. As 0.25 is exact in binary, sums such as 0.5 meet a strict limit exactly.
        for (int frames = int(seconds * 4.0 + 0.5); frames > 0; --frames) {
            // The clock and the frame loop move by the same amount, so time read from the clock
            // agrees with the duration counted from frames.
            clock.advance_msecs(250);
            loop.frame(0.25);
        }
    }

    void set_store_current(const std::string& type, double value) {
        store->cache().set_current_value(type, value);
    }

    // Returns void because ASSERT_EQ leaves the function with a bare return. A failed step ends
    // the timeline at once, as later states depend on it, but the caller carries on after play.
    void play(EmotionStateMachine& machine, const Timeline& timeline) {
        double t = 0.0;
        for (const Step& step : timeline.steps) {
            // The frames run before the new readings are applied, so a step's advance is time
            // spent under the previous readings. With no timer on the machine, the one
            // update_state below is the only evaluation of the step.
            run(step.advance);
            t += step.advance;
            for (const auto& [type, value] : step.current)
                source.current[type] = value;
            if (step.activity_silence >= 0.0)
                source.silence["activity"] = step.activity_silence;
            machine.update_state(source);
            ASSERT_EQ(machine.state, step.state) << timeline.name << " at " << t << " s";
        }
    }
};

// --- The gate and single proposals from "fine"

TEST_F(EmotionStateMachineTest, EvaluationsWithinMinDurationChangeNothing) {
    auto machine = make_machine();
    // 750 is above the very high energy threshold of 500, so "sleepy" is due from the first
    // evaluation and only the gate holds it back. The refused evaluation at 0.5 s must not restart
    // the duration, or the next 0.25 s would not be enough to pass.
    source.current["energy"] = 750.0;
    machine->update_state(source);
    EXPECT_EQ(machine->state, "fine");
    run(0.5); // exactly min_duration is not past the gate
    machine->update_state(source);
    EXPECT_EQ(machine->state, "fine");
    run(0.25);
    machine->update_state(source);
    EXPECT_EQ(machine->state, "sleepy");
}

struct ProposalCase {
    Values current;
    const char* state;
};

// Prints a failing case as, for example, "energy=500.5 -> sleepy". The map orders the types by
// name, whatever order the table gives them in.
void PrintTo(const ProposalCase& c, std::ostream* out) {
    for (const auto& [type, value] : c.current)
        *out << type << "=" << value << " ";
    *out << "-> " << c.state;
}

class ProposalFromFine : public EmotionStateMachineTest,
                         public ::testing::WithParamInterface<ProposalCase> {};

TEST_P(ProposalFromFine, FirstEvaluationPastTheGate) {
    auto machine = make_machine();
    for (const auto& [type, value] : GetParam().current)
        source.current[type] = value;
    // One second is past the gate of 0.5 s, so this first evaluation already acts on the readings.
    run(1.0);
    machine->update_state(source);
    EXPECT_EQ(machine->state, GetParam().state);
    // The expected state is a const char*, so it is wrapped in std::string to compare the text
    // instead of two pointers.
    EXPECT_EQ(machine->is_not_fine(), std::string(GetParam().state) != "fine");
}

// Default thresholds for one person: energy 250/500, trash 1.5/3.0, water 6/8, cold 19, hot 22.
INSTANTIATE_TEST_SUITE_P(
    EmotionStateMachine, ProposalFromFine,
    ::testing::Values(
        ProposalCase{{}, "fine"}, ProposalCase{{{"energy", 250.0}}, "fine"},
        ProposalCase{{{"energy", 250.5}}, "exhausted"},
        ProposalCase{{{"energy", 300.0}}, "exhausted"},
        ProposalCase{{{"energy", 500.0}}, "exhausted"}, ProposalCase{{{"energy", 500.5}}, "sleepy"},
        ProposalCase{{{"energy", 750.0}}, "sleepy"},
        // The sleeping rule belongs to "sleepy" only: dark and calm "fine" stays.
        ProposalCase{{{"energy", 400.0}, {"brightness", 0.0}}, "exhausted"},
        ProposalCase{{{"trash", 1.5}}, "fine"}, ProposalCase{{{"trash", 1.6}}, "wondering"},
        ProposalCase{{{"trash", 3.0}}, "wondering"}, ProposalCase{{{"trash", 3.1}}, "angry"},
        ProposalCase{{{"temperature", 19.0}}, "fine"},
        ProposalCase{{{"temperature", 18.9}}, "cold"},
        ProposalCase{{{"temperature", 22.0}}, "fine"}, ProposalCase{{{"temperature", 22.1}}, "hot"},
        ProposalCase{{{"water", 6.0}}, "fine"}, ProposalCase{{{"water", 6.1}}, "wondering"},
        ProposalCase{{{"water", 8.0}}, "wondering"},
        ProposalCase{{{"water", 8.1}}, "suffocating"}));

// --- Timelines

class Timelines : public EmotionStateMachineTest, public ::testing::WithParamInterface<Timeline> {};

// Interactions in the table need close and recent activity plus an armed machine. The silence of
// 60 s in a first calm step arms it. Activity that is not close leaves it armed: 100 at 0 s and 50
// at 0.5 s change nothing, yet 50 at 0 s then gives "happy". After an interaction, 1 s of silence
// does not re-arm it, while 2 s does.
TEST_P(Timelines, Play) {
    auto machine = make_machine();
    machine->interaction_emotion_duration = GetParam().interaction_emotion_duration;
    play(*machine, GetParam());
}

constexpr double SAME = -1.0;

// Time in a state is the sum of the advances since it was entered. "sleepy" entered at 1.0 holds
// through 0.75 + 1.5 = 2.25 s and gives way at 2.5 s; "sleeping" holds through 2.0 + 3.0 = 5.0 s
// and may end at 5.25 s. Brightness 20.0 falls on both sides by design of the table: it is dark
// enough to fall asleep, and light enough to wake "sleepy", while 20.5 prevents falling asleep.
const Timeline TIMELINES[] = {
    {"sleepy falls asleep in the dark and wakes fine after min_sleeping_duration",
     {{1.0, {{"energy", 750.0}}, SAME, "sleepy"},
      // Energy back to normal with the lights off: sleeping, not fine, but only once the
      // alert has lasted state_cycle_interval.
      {0.75, {{"energy", 100.0}, {"brightness", 20.0}}, SAME, "sleepy"},
      {1.5, {}, SAME, "sleepy"},
      {0.25, {}, SAME, "sleeping"},
      // Held whatever the values while min_sleeping_duration lasts.
      {2.0, {{"energy", 900.0}, {"brightness", 300.0}}, 0.0, "sleeping"},
      {3.0, {{"energy", 100.0}, {"brightness", 10.0}}, 60.0, "sleeping"},
      {0.25, {}, SAME, "fine"}}},
    {"sleepy with the lights on goes straight to fine",
     {{1.0, {{"energy", 750.0}}, SAME, "sleepy"},
      {0.75, {{"energy", 100.0}, {"brightness", 20.5}}, SAME, "fine"}}},
    {"sleeping stays asleep in the dark and wakes sleepy by light",
     {{1.0, {{"energy", 750.0}}, SAME, "sleepy"},
      {2.5, {{"energy", 400.0}}, SAME, "sleeping"},
      {5.25, {{"energy", 600.0}}, SAME, "sleeping"},
      {0.25, {{"energy", 300.0}}, SAME, "sleeping"},
      {0.25, {{"energy", 600.0}, {"brightness", 20.0}}, SAME, "sleepy"}}},
    {"sleeping wakes exhausted by recent activity",
     {{1.0, {{"energy", 750.0}}, SAME, "sleepy"},
      {2.5, {{"energy", 400.0}}, SAME, "sleeping"},
      {5.25, {{"energy", 300.0}}, 1.0, "sleeping"},
      // Not close (activity at activity_close_th), so no interaction, but recent.
      {0.25, {}, 0.0, "exhausted"}}},
    {"two alerts: the second is shown first, then they take turns",
     {{1.0, {{"energy", 300.0}, {"temperature", 25.0}}, SAME, "hot"},
      {2.25, {}, SAME, "hot"},
      {0.25, {}, SAME, "exhausted"},
      {2.5, {}, SAME, "hot"},
      // The alert index survives the return to fine.
      {0.75, {{"energy", 100.0}, {"temperature", 21.0}}, SAME, "fine"},
      {0.75, {{"energy", 300.0}, {"temperature", 25.0}}, SAME, "exhausted"}}},
    {"one alert replacing another waits for state_cycle_interval",
     {{1.0, {{"trash", 2.0}}, SAME, "wondering"},
      {1.0, {{"trash", 1.0}, {"water", 9.0}}, SAME, "wondering"},
      {1.5, {}, SAME, "suffocating"}}},
    {"a repeated wondering is two entries of the alert list",
     {{1.0, {{"trash", 2.0}, {"water", 7.0}}, SAME, "wondering"},
      {2.5, {}, SAME, "wondering"},
      // Index 0 now; with energy the list is exhausted, wondering, wondering: index 1, 2, 0.
      {0.25, {{"energy", 300.0}}, SAME, "wondering"},
      {0.25, {}, SAME, "wondering"},
      {0.25, {}, SAME, "exhausted"}}},
    {"close activity while fine is happy, while cold is sad",
     {{1.0, {}, SAME, "fine"},
      {0.75, {{"activity", 50.0}}, 0.0, "happy"},
      // Readings keep coming: happy lasts, alerts wait.
      {3.0, {{"temperature", 15.0}}, 0.0, "happy"},
      {3.0, {}, 1.0, "happy"},
      // Silence reaches interaction_emotion_duration: fine, and the alert in the same step.
      {0.25, {}, 2.0, "cold"},
      {0.75, {}, 0.0, "sad"},
      {2.0, {}, 0.0, "sad"},
      {0.25, {}, 2.0, "cold"}}},
    {"activity that is not close or not recent is no interaction",
     {{1.0, {}, SAME, "fine"},
      {0.75, {{"activity", 100.0}}, 0.0, "fine"},
      {0.75, {{"activity", 50.0}}, 0.5, "fine"},
      {0.75, {}, 0.0, "happy"}}},
    {"a new interaction needs inactive_after_duration of silence first",
     {{1.0, {}, SAME, "fine"},
      {0.75, {{"activity", 50.0}}, 0.0, "happy"},
      // Happy ends at 1 s of silence here, but 1 s does not re-arm.
      {1.0, {}, 1.0, "fine"},
      {0.75, {}, 0.0, "fine"},
      {0.75, {}, 2.0, "fine"},
      {0.75, {}, 0.0, "happy"}},
     1.0},
};

// The alert index moves on before an alert is shown. With "exhausted" and "hot" pending it goes
// from 0 to 1, so "hot" comes first, then 0 and 1 in turn. With a single alert the index wraps to
// 0, which is why one alert shows at once.
INSTANTIATE_TEST_SUITE_P(EmotionStateMachine, Timelines, ::testing::ValuesIn(TIMELINES));

TEST_F(EmotionStateMachineTest, FineFallBackRestartsTheDuration) {
    auto machine = make_machine();
    run(1.0);
    machine->update_state(source);
    // The state went from "fine" to "fine", yet the duration starts again at 0. A calm evaluation
    // past the gate therefore costs the next alert another wait: 0.5 s is refused and 0.75 s
    // passes.
    EXPECT_EQ(machine->duration(), 0.0);
    // The next alert therefore waits for the gate again.
    source.current["energy"] = 300.0;
    run(0.5);
    machine->update_state(source);
    EXPECT_EQ(machine->state, "fine");
    run(0.25);
    machine->update_state(source);
    EXPECT_EQ(machine->state, "exhausted");
}

TEST_F(EmotionStateMachineTest, FramesCountTheDurationUntilDestroyed) {
    auto machine = make_machine();
    run(1.5);
    // Six frames of 0.25 s add up to 1.5 without any evaluation, so the duration depends on the
    // frame loop and not on update_state.
    EXPECT_DOUBLE_EQ(machine->duration(), 1.5);
    machine.reset();
    run(1.0); // a removed client is not called again (ASan catches a stale one)
}

TEST_F(EmotionStateMachineTest, StateChangedOncePerChangingEvaluation) {
    auto machine = make_machine();
    // Connected after start() and before the first evaluation, so the counts below come from the
    // evaluations alone: none for "fine" to "fine", one for "hot", none for staying "hot".
    QSignalSpy spy(machine.get(), &EmotionStateMachine::state_changed);
    run(1.0);
    machine->update_state(source);
    EXPECT_EQ(spy.count(), 0);
    source.current["temperature"] = 30.0;
    run(1.0);
    machine->update_state(source);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(machine->state_name(), QStringLiteral("hot"));
    run(1.0);
    machine->update_state(source);
    EXPECT_EQ(spy.count(), 1);
}

// --- Levels

struct LevelCase {
    const char* threshold_high;
    double high;
    const char* threshold_very_high;
    double very_high;
    const char* type;
    double value;
    double level;
};

class Levels : public EmotionStateMachineTest, public ::testing::WithParamInterface<LevelCase> {};

// The level is (value - high) / (factor x very high - high), cut to 0..1, with factor 1.2 for
// water and 1.5 for trash. Water 7.8 gives 1.8 / (9.6 - 6) = 0.5, and trash 3.0 gives 1.5 / (4.5 -
// 1.5) = 0.5.
TEST_P(Levels, ClampedToUnitRange) {
    const LevelCase& c = GetParam();
    // Both thresholds are stored before make_machine, because the machine reads them at its start.
    // The current value can follow later, as the level is worked out from the store when it is
    // asked for.
    edit_settings(*store,
                  [&](json& edited) { edited["config"]["thresholds"][c.threshold_high] = c.high; });
    edit_settings(*store, [&](json& edited) {
        edited["config"]["thresholds"][c.threshold_very_high] = c.very_high;
    });
    auto machine = make_machine();
    set_store_current(c.type, c.value);
    const double level = std::string(c.type) == "water" ? machine->get_water_usage_level()
                                                        : machine->get_trash_level();
    EXPECT_DOUBLE_EQ(level, c.level);
}

INSTANTIATE_TEST_SUITE_P(
    EmotionStateMachine, Levels,
    ::testing::Values(
        LevelCase{"water_high_th", 6, "water_very_high_th", 8, "water", 3.0, 0.0},
        LevelCase{"water_high_th", 6, "water_very_high_th", 8, "water", 6.0, 0.0},
        LevelCase{"water_high_th", 6, "water_very_high_th", 8, "water", 7.8, 0.5},
        LevelCase{"water_high_th", 6, "water_very_high_th", 8, "water", 9.6, 1.0},
        LevelCase{"water_high_th", 6, "water_very_high_th", 8, "water", 20.0, 1.0},
        LevelCase{"trash_high_th", 1.5, "trash_very_high_th", 3.0, "trash", 1.0, 0.0},
        LevelCase{"trash_high_th", 1.5, "trash_very_high_th", 3.0, "trash", 3.0, 0.5},
        LevelCase{"trash_high_th", 1.5, "trash_very_high_th", 3.0, "trash", 4.5, 1.0},
        LevelCase{"trash_high_th", 1.5, "trash_very_high_th", 3.0, "trash", 10.0, 1.0},
        // Zero divisor (8 * 1.2 == 9.6, 2 * 1.5 == 3): a step at the high threshold.
        LevelCase{"water_high_th", 9.6, "water_very_high_th", 8, "water", 9.6, 0.0},
        LevelCase{"water_high_th", 9.6, "water_very_high_th", 8, "water", 9.7, 1.0},
        LevelCase{"trash_high_th", 3.0, "trash_very_high_th", 2.0, "trash", 3.0, 0.0},
        LevelCase{"trash_high_th", 3.0, "trash_very_high_th", 2.0, "trash", 3.5, 1.0}));

// --- Thresholds from the store

TEST_F(EmotionStateMachineTest, HouseholdOfThreeScalesPerPersonThresholds) {
    edit_settings(*store, [&](json& edited) { edited["config"]["household_size"] = 3; });
    struct Case {
        Values current;
        const char* state;
    } const cases[] = {
        {{{"energy", 750.0}}, "fine"},      // 3 × 250, not above
        {{{"energy", 800.0}}, "exhausted"}, // below 3 × 500
        {{{"energy", 1500.5}}, "sleepy"},   //
        {{{"trash", 4.5}}, "fine"},         // 3 × 1.5
        {{{"water", 24.0}}, "wondering"},   // 3 × 8, not above
        {{{"temperature", 18.5}}, "cold"},  // cold_th does not scale
        {{{"activity", 99.0}}, "happy"},    // activity_close_th does not scale
    };
    for (const Case& c : cases) {
        ScriptedSource household;
        for (const auto& [type, value] : c.current)
            household.current[type] = value;
        // Being close is not enough for an interaction: without a silence of 0 the default of 60 s
        // would leave the activity case at "fine".
        if (c.current.count("activity"))
            household.silence["activity"] = 0.0;
        // A calm "fine" past the gate first, which arms the interaction.
        auto machine = make_machine();
        // This calm evaluation also restarts the duration, so the case itself needs the further
        // 0.75 s to get past the gate.
        run(1.0);
        machine->update_state(ScriptedSource{});
        ASSERT_EQ(machine->state, "fine");
        run(0.75);
        machine->update_state(household);
        EXPECT_EQ(machine->state, c.state) << c.current.begin()->first;
    }
    auto machine = make_machine();
    set_store_current("water", 23.4); // halfway from 18 to 1.2 × 24
    EXPECT_DOUBLE_EQ(machine->get_water_usage_level(), 0.5);
}

TEST_F(EmotionStateMachineTest, ThresholdsAreReadOnceAtStart) {
    auto machine = make_machine();
    // 25 lies between the default of 22 and the new 30, so "hot" shows that the running machine
    // still uses the value it read at its start. A changed threshold needs a newly started
    // machine.
    edit_settings(*store, [&](json& edited) { edited["config"]["thresholds"]["hot_th"] = 30.0; });
    source.current["temperature"] = 25.0;
    run(1.0);
    machine->update_state(source);
    EXPECT_EQ(machine->state, "hot");
}

// --- Timer and services

TEST_F(EmotionStateMachineTest, TimerEvaluatesTheStore) {
    auto machine = make_machine(0.25);
    ASSERT_TRUE(machine->has_timer());
    QSignalSpy spy(machine.get(), &EmotionStateMachine::state_changed);
    // The store's own defaults (energy exactly at its threshold) raise nothing.
    run(20.0);
    EXPECT_EQ(machine->state, "fine");
    EXPECT_EQ(spy.count(), 0);

    // While "fine", only every third tick gets past the gate, so the alert shows within 0.75 s.
    set_store_current("temperature", 16.0);
    // Three ticks hold exactly one that passes the gate, wherever the earlier run stopped. Ticks
    // left over after the change to "cold" fall within its first 0.5 s, so the signal count stays
    // at 1.
    run(0.75);
    EXPECT_EQ(machine->state, "cold");
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(EmotionStateMachineTest, NoTimerAtZeroInterval) {
    auto machine = make_machine(0.0);
    EXPECT_FALSE(machine->has_timer());
    set_store_current("energy", 750.0);
    // Ten seconds with an alert pending change nothing, since no timer evaluates. The duration has
    // still been counted, so the single call by hand passes the gate at once.
    run(10.0);
    EXPECT_EQ(machine->state, "fine");
    machine->update_state(*store);
    EXPECT_EQ(machine->state, "sleepy");
}

TEST_F(EmotionStateMachineTest, NegativeIntervalMakesNoTimer) {
    auto machine = make_machine(-1.0);
    EXPECT_FALSE(machine->has_timer());
    EXPECT_TRUE(machine->is_started());
}

TEST_F(EmotionStateMachineTest, StartWithoutDataStoreStaysInert) {
    LogCapture log(&clock);
    EmotionStateMachine machine;
    machine.set_frame_loop(&loop);
    machine.start();
    EXPECT_TRUE(log.has(Log::Level::Error, "EmotionStateMachine started without its data store"))
        << log.dump();
    EXPECT_FALSE(machine.is_started());
    // A reading that would give "sleepy" and two seconds of frames rule out the other reasons to
    // stay "fine": the machine ignores update_state because it was not started.
    source.current["energy"] = 750.0;
    run(2.0);
    machine.update_state(source);
    EXPECT_EQ(machine.state, "fine");
    EXPECT_EQ(machine.get_water_usage_level(), 0.0);
    EXPECT_EQ(machine.get_trash_level(), 0.0);
}

TEST_F(EmotionStateMachineTest, ThresholdMissingFromTheFileFallsBackToItsDefault) {
    LogCapture log(&clock);
    edit_settings(*store, [&](json& edited) { edited["config"]["thresholds"].erase("hot_th"); });
    auto machine = make_machine();
    EXPECT_FALSE(log.contains("Missing threshold value for hot_th")) << log.dump();
    run(1.0);
    source.current["temperature"] = 21.5; // below the default 22.0, far above 1.0
    machine->update_state(source);
    EXPECT_EQ(machine->state, "fine");
    source.current["temperature"] = 22.5;
    // The evaluation at 21.5 restarted the duration, so time has to pass again before 22.5 can
    // act. The two readings enclose the default of 22.0.
    run(1.0);
    machine->update_state(source);
    EXPECT_EQ(machine->state, "hot");
}

TEST_F(EmotionStateMachineTest, QmlInstanceStartsAtComponentCompletion) {
    // Provides the DataStore and FrameLoop that the QML text binds to. It is declared before the
    // engine and the object, and so outlives both.
    ScopedPublication published({.store = store.get(), .frame_loop = &loop});
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import Zelvo\n"
                      "EmotionStateMachine { data_store: DataStore; frame_loop: FrameLoop;"
                      " min_duration: 1.0 }\n",
                      QUrl(QStringLiteral("qrc:/EmotionStateMachineTest.qml")));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    auto* machine = qobject_cast<EmotionStateMachine*>(object.get());
    ASSERT_TRUE(machine);
    EXPECT_TRUE(machine->is_started());
    // The QML text sets no update_interval, so this timer comes from the default of the class.
    EXPECT_TRUE(machine->has_timer());
    EXPECT_EQ(machine->min_duration, 1.0);
    set_store_current("water", 9.0);
    run(1.0); // one second is not past this instance's gate
    EXPECT_EQ(object->property("state").toString(), QStringLiteral("fine"));
    run(0.5);
    EXPECT_EQ(object->property("state").toString(), QStringLiteral("suffocating"));
    // Destroys the machine while the loop and the store live on; the frames after it must not
    // reach the old object. The machine pointer is dangling from here.
    object.reset();
    run(1.0);
}

} // namespace
