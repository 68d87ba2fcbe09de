/*
 * Drives the play frame on a fake clock and checks its state changes, step markers, records, faces
 * and hints. The tests call the frame's handlers directly, let time pass with run(), and then read
 * the frame, its two games, the time bar and the recorded sounds. The hint tests take their
 * starting situation from a parameter, a function that brings the frame into a state before the
 * waiting begins.
 */
#include "play/PlayFixture.h"

#include <algorithm>
#include <set>

namespace {

using State = AnimatedPlay::PlayState;

class PlayFrameTest : public PlayFixture {};

TEST_F(PlayFrameTest, OpensInSelectWithTheFineFaceAndTheClockAtZero) {
    EXPECT_EQ(play.state(), State::SELECT);
    EXPECT_EQ(play.animation(), "fine");
    EXPECT_TRUE(play.animation_playing());
    EXPECT_TRUE(play.anim_timer()->is_running());
    EXPECT_TRUE(play.inactivity_timer()->is_running());
    EXPECT_FALSE(play.finger_visible());
    EXPECT_EQ(bar.label_text(), "0.0 s");
    EXPECT_EQ(bounce_game.physics()->body_count(), 2) << "head and cage";
}

TEST_F(PlayFrameTest, StateChangeRuleRunsAlsoToTheSameState) {
    // The fixture sets the inactivity wait to 5 s, so 4 s leave 1 s. That makes a restart visible
    // as a jump back to 5 s.
    run(4.0);
    ASSERT_NEAR(play.inactivity_timer()->time_left(), 1.0, 1e-6);
    play.change_play_state_to(State::SELECT);
    EXPECT_NEAR(play.inactivity_timer()->time_left(), 5.0, 1e-6) << "restarted";

    play.start_hide_game();
    ASSERT_GE(hide_one.active_area(), 0);
    play.change_play_state_to(State::HIDE_ONE);
    EXPECT_EQ(hide_one.active_area(), -1) << "leaving HIDE_ONE hides the area, even for HIDE_ONE";

    play.start_bounce_game();
    ASSERT_NE(bounce_game.ball(), nullptr);
    // Head, cage and ball. The drop to 2 below shows that the ball's body leaves the physics world
    // together with the ball.
    EXPECT_EQ(bounce_game.physics()->body_count(), 3);
    play.change_play_state_to(State::BOUNCE);
    EXPECT_EQ(bounce_game.ball(), nullptr);
    EXPECT_FALSE(bounce_game.arrow_visible());
    EXPECT_EQ(bounce_game.physics()->body_count(), 2);
}

TEST_F(PlayFrameTest, EachStepHidesTheFirstShownMarker) {
    play._reset_score_start_timer(120);
    std::vector<int> left;
    // Six steps on five markers: the sixth finds none left and must return 0 again, not -1.
    for (int i = 0; i < 6; ++i)
        left.push_back(play._increase_score());
    EXPECT_EQ(left, (std::vector<int>{4, 3, 2, 1, 0, 0}));
    EXPECT_EQ(play.markers_shown(), 0);
    EXPECT_FALSE(play.inactivity_timer()->is_running()) << "a step stops the hints";
    play._reset_score_start_timer(120);
    EXPECT_EQ(play.markers_shown(), 5);
}

// A game of `duration` seconds against the stored record of `stored` (none for a negative).
struct RecordCase {
    const char* name;
    double stored;
    double duration;
    double record_after;
    bool new_record;
    const char* sound;
};

TEST_F(PlayFrameTest, LowerTimeIsANewRecordEqualOrLaterIsNot) {
    const RecordCase cases[] = {
        {"faster", 120.0, 119.5, 119.5, true, "Cheer"},
        {"equal", 120.0, 120.0, 120.0, false, "Yeee"},
        {"slower", 120.0, 130.0, 120.0, false, "Yeee"},
        {"no record yet", -1, 119.5, 119.5, true, "Cheer"},
        {"no record, slow", -1, 121.0, 120.0, false, "Yeee"},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        // With the entry erased, get_highscore falls back on 120 s. That is why the bar's maximum
        // is 120 in all five cases, and why 121 s without a record is no new record and leaves 120
        // to be read.
        if (c.stored < 0)
            edit_settings(*s.store, [&](json& edited) { edited["highscores"].erase("bounce"); });
        else
            s.store->set_highscore("bounce", c.stored);
        // The spy gathers sounds for the whole test, so without this the sounds of earlier cases
        // would be compared too.
        sound_spy.clear();
        play._reset_score_start_timer(s.store->get_highscore("bounce"));
        EXPECT_DOUBLE_EQ(bar.maximum(), 120.0);
        // Halves add up exactly in binary, so 240 steps make exactly 120.0, which the equal case
        // depends on. Steps of a sixtieth could land a rounding error to either side of the
        // record.
        run(c.duration, 0.5);
        play._game_ended(QStringLiteral("bounce"));
        EXPECT_DOUBLE_EQ(s.store->get_highscore("bounce"), c.record_after);
        EXPECT_EQ(play.highscore_label_visible(), c.new_record);
        EXPECT_EQ(play.goodscore_label_visible(), !c.new_record);
        EXPECT_EQ(sounds(), std::vector<std::string>{c.sound});
        run(3.5, 0.5);
        EXPECT_FALSE(play.highscore_label_visible() || play.goodscore_label_visible())
            << "the hide timer hides both";
    }
    EXPECT_DOUBLE_EQ(s.store->get_highscore("hide_one"), 120.0) << "the other game untouched";
}

TEST_F(PlayFrameTest, BlinksInSelectAtRandomWaitsAndStaysFineInAGame) {
    run(3.0 + FRAME);
    EXPECT_EQ(play.animation(), "fine");
    for (int i = 0; i < 20; ++i) {
        // The wait is drawn at random, so it is read anew in each round. Running one frame past it
        // makes sure that the timer has fired.
        const double wait = play.anim_timer()->wait();
        EXPECT_GE(wait, 2.0);
        EXPECT_LT(wait, 4.0);
        // A blink ends in the same "fine" animation it started from, so the name cannot reveal it;
        // the restart count can.
        const int restarts = play.restart_count();
        run(wait + FRAME);
        EXPECT_GT(play.restart_count(), restarts) << "a blink replays fine";
    }
    play.start_bounce_game();
    EXPECT_FALSE(play.anim_timer()->is_running()) << "starting a game stops the faces";
}

TEST_F(PlayFrameTest, EachGameOncePerVisitAndTheOtherStartsOverTheFirst) {
    play._on_PlayHidden_pressed();
    EXPECT_EQ(play.state(), State::HIDE_ONE);
    EXPECT_TRUE(hidden.disabled());
    EXPECT_EQ(hidden.modulate(), QColor::fromRgbF(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_FALSE(bounce.disabled()) << "the other button stays usable";
    const int area = hide_one.active_area();
    ASSERT_GE(area, 0);
    // Time has to pass in the first game, or the check below that the elapsed time is back at 0
    // would prove nothing.
    run(2.0);

    // A record other than the 120 s fallback shows whose record the bar was restarted against.
    s.store->set_highscore("bounce", 90.0);
    play._on_PlayBounce_pressed();
    EXPECT_EQ(play.state(), State::BOUNCE);
    EXPECT_EQ(hide_one.active_area(), -1);
    EXPECT_DOUBLE_EQ(bar.maximum(), 90.0) << "restarted against the bounce record";
    EXPECT_DOUBLE_EQ(bar.elapsed_time(), 0.0);
    EXPECT_EQ(play.markers_shown(), 5);

    play._on_PlayHidden_pressed();
    // Even the area that was showing when hide-one was left has no effect now.
    play._on_MissingArea_released(area);
    EXPECT_EQ(play.state(), State::BOUNCE) << "hide-one cannot be taken up again";
    // Pressing the button of the game in progress must not take its ball away.
    play._on_PlayBounce_pressed();
    EXPECT_NE(bounce_game.ball(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Hints

struct HintCase {
    const char* name;
    std::function<void(PlayFixture&, AnimatedPlay&)> enter;
    const char* hint; // empty: none comes
};

// GoogleTest finds this by argument lookup and prints the case's name; otherwise it would print
// the bytes of the struct.
void PrintTo(const HintCase& c, std::ostream* os) {
    *os << c.name;
}

// PlayFixture is a plain test fixture, so the parameter comes in through the interface class. A
// case gets the fixture as PlayFixture&, through which it can reach run_for() but not the
// protected run().
class PlayHintTest : public PlayFixture, public ::testing::WithParamInterface<HintCase> {};

TEST_P(PlayHintTest, PlaysFiveTimesForwardAndBackThenHidesTheFinger) {
    const HintCase& c = GetParam();
    c.enter(*this, play);
    std::vector<bool> directions;
    // No play count equals -1, so the first play is recorded whatever number it carries.
    int last_played = -1;
    bool seen = false;
    // Fifteen seconds hold the 5 s wait and all five plays. For a case with an empty hint it is
    // the whole time during which no finger may appear.
    for (double t = 0; t < 15.0; t += FRAME) {
        run(FRAME);
        if (play.finger_visible() && !seen) {
            seen = true;
            EXPECT_EQ(play.hint_name().toStdString(), c.hint);
            if (play.state() == State::HIDE_ONE) {
                EXPECT_EQ(play.finger_position(), hide_one.area_hint_point(hide_one.active_area()));
            } else if (play.state() == State::BOUNCE) {
                EXPECT_EQ(play.finger_position(),
                          bounce_game.ball()->position()); // the same floats
            } else {
                // The fixture's select_hint_position.
                EXPECT_EQ(play.finger_position(), QPointF(700, 200));
            }
        }
        // The count changes once per play, so a play lasting many frames adds one direction and
        // not one per frame.
        if (seen && play.hint_playing() && play.hint_played_times() != last_played) {
            last_played = play.hint_played_times();
            directions.push_back(play.hint_forward());
        }
        if (seen && !play.finger_visible())
            break;
    }
    if (std::string(c.hint).empty()) {
        EXPECT_FALSE(seen);
        return;
    }
    ASSERT_TRUE(seen);
    EXPECT_EQ(directions, (std::vector<bool>{true, false, true, false, true}));
    EXPECT_EQ(play.hint_played_times(), 5);
    EXPECT_FALSE(play.finger_visible());
}

INSTANTIATE_TEST_SUITE_P(
    States, PlayHintTest,
    ::testing::Values(
        HintCase{"select", [](PlayFixture&, AnimatedPlay&) {}, "SelectGame"},
        HintCase{"select_one_played",
                 [](PlayFixture&, AnimatedPlay& p) {
                     // The press disables this game's button. Back in SELECT with one game already
                     // used, no hint comes.
                     p._on_PlayHidden_pressed();
                     p.change_play_state_to(AnimatedPlay::SELECT);
                 },
                 ""},
        HintCase{"hide_one", [](PlayFixture&, AnimatedPlay& p) { p.start_hide_game(); }, "Tap"},
        HintCase{"hide_one_after_a_find",
                 [](PlayFixture&, AnimatedPlay& p) {
                     p.start_hide_game();
                     // A find takes a step, and a step stops the inactivity timer, so the game
                     // goes on without a hint.
                     p._on_MissingArea_released(0);
                 },
                 ""},
        HintCase{"bounce", [](PlayFixture&, AnimatedPlay& p) { p.start_bounce_game(); }, "Drag"},
        HintCase{"bounce_after_a_drag",
                 [](PlayFixture& f, AnimatedPlay& p) {
                     p.start_bounce_game();
                     // Lets a physics step put the ball in its place before it is pressed.
                     f.run_for(0.1);
                     p._on_BallDragArea_pressed(p.bounce()->ball()->position());
                 },
                 ""},
        HintCase{
            "juggle",
            [](PlayFixture&, AnimatedPlay& p) { p.change_play_state_to(AnimatedPlay::JUGGLE); },
            ""}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

} // namespace
