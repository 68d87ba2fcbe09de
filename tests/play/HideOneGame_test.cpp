/*
 * Checks the hide-one game, in which areas show one at a time in random order until each has been
 * found. A release counts as a find while an area is showing; it hides the area, takes a step and
 * brings the happy face, and the next area appears when that face is over. The first tests go
 * through the play frame and its clock, and the last one plays the frame's part itself, reporting
 * the end of the face by hand.
 */
#include "play/PlayFixture.h"

#include <algorithm>

namespace {

using State = AnimatedPlay::PlayState;

class HideOneTest : public PlayFixture {};

TEST_F(HideOneTest, HintPointsAtTheOutlinesMeanPlusTheAreasPosition) {
    // Area 3 stands at (300, 50); its corners (0,0), (30,0), (0,60) average to (10, 20).
    EXPECT_EQ(hide_one.area_hint_point(3), QPointF(310, 70));
    EXPECT_EQ(hide_one.area_hint_point(7), QPointF()) << "no such area";
}

TEST_F(HideOneTest, EveryAreaShowsOnceInRandomOrderAndTheFifthFindEnds) {
    std::vector<std::vector<int>> orders;
    for (quint64 seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        // A different seed for each game, so that the orders can be compared at the end.
        s.random.seed(seed);
        sound_spy.clear();
        play.start_hide_game();
        EXPECT_EQ(play.state(), State::HIDE_ONE);
        EXPECT_FALSE(play.anim_timer()->is_running());
        std::vector<int> order;
        for (int find = 0; find < 5; ++find) {
            const int area = hide_one.active_area();
            ASSERT_GE(area, 0) << "find " << find;
            order.push_back(area);
            run(0.5);
            play._on_MissingArea_released((area + 1) % 5); // any area's release counts
            EXPECT_EQ(hide_one.active_area(), -1);
            EXPECT_EQ(play.animation(), "happy");
            EXPECT_EQ(play.markers_shown(), 4 - find);
            if (find < 4) {
                EXPECT_EQ(play.state(), State::HIDE_ONE);
                // The happy face ends between 0.7 and 0.8 s after the find. The release here still
                // falls within it and must be ignored, and the 0.1 s below carries the game past
                // its end to the next area.
                run(0.7);
                play._on_MissingArea_released(area);
                EXPECT_EQ(play.markers_shown(), 4 - find) << "a release during the face: nothing";
                run(0.1);
                EXPECT_EQ(play.animation(), "fine");
            }
        }
        EXPECT_EQ(play.state(), State::SELECT);
        EXPECT_TRUE(play.goodscore_label_visible() || play.highscore_label_visible());
        run(0.8);
        EXPECT_EQ(hide_one.active_area(), -1) << "no area after the last find";
        EXPECT_EQ(play.animation(), "fine");
        EXPECT_TRUE(play.anim_timer()->is_running()) << "blinks again in SELECT";
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4}));
        orders.push_back(order);
        const std::vector<std::string> heard = sounds();
        // Counted and not compared as a list, because the sound for the finished game is among
        // them.
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "Hihi"), 5);
    }
    // Two seeds may happen to draw the same order, so the check fails only when all three agree.
    EXPECT_FALSE(orders[0] == orders[1] && orders[1] == orders[2]) << "random, not fixed";
    // 4 x 1.3 s + 0.5 s, a record.
    EXPECT_NEAR(s.store->get_highscore("hide_one"), 5.7, 0.05);
}

TEST_F(HideOneTest, ReleaseOutsideTheGameDoesNothing) {
    play._on_MissingArea_released(0);
    EXPECT_EQ(play.state(), State::SELECT);
    EXPECT_EQ(hide_one.active_area(), -1);
    EXPECT_TRUE(sound_spy.isEmpty());
}

TEST_F(HideOneTest, SwitchingGameDuringTheFaceShowsNoAreaLater) {
    play.start_hide_game();
    play._on_MissingArea_released(0);
    play.start_bounce_game();
    // Longer than the happy face, so a wait left over from hide-one would have brought up an area
    // by now.
    run(1.0);
    EXPECT_EQ(hide_one.active_area(), -1);
    EXPECT_EQ(play.state(), State::BOUNCE);
}

// The game alone, on a frame that only writes down what it is asked: each find is a step, a
// giggle and the happy face the game waits for; the last find finishes before them.
TEST(HideOneGameAlone, AsksItsFrameForAStepSoundAndFaceAndFinishesOnTheLast) {
    RecordingHost host(3);
    HideOneGame game(host, nullptr);
    // Empty maps will do: the game needs to know how many areas there are, and no position is
    // checked here.
    game.missing_areas = QVariantList{QVariantMap{}, QVariantMap{}, QVariantMap{}};
    game.start();
    std::vector<int> shown;
    for (int find = 0; find < 3; ++find) {
        SCOPED_TRACE(find);
        ASSERT_GE(game.active_area(), 0);
        shown.push_back(game.active_area());
        ASSERT_TRUE(game.hint().has_value());
        EXPECT_EQ(game.hint()->name, "Tap");
        game._manage_missing_areas();
        EXPECT_EQ(game.active_area(), -1) << "nothing shows during the face";
        EXPECT_FALSE(game.hint().has_value());
        // No area is showing now, so this second release must add nothing to the requests compared
        // below.
        game._manage_missing_areas();
        const std::vector<std::string> last = {"step", "finished", "sound Hihi",
                                               "face happy, tell"};
        const std::vector<std::string> more = {"step", "sound Hihi", "face happy, tell"};
        EXPECT_EQ(host.take(), find == 2 ? last : more) << "a second release counts nothing";
        // The face was asked for with "tell", so the game waits for this call before it shows the
        // next area. The play frame makes it by the clock; here nobody else would.
        game.face_ended();
    }
    EXPECT_EQ(game.active_area(), -1) << "none left to show";
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2}));
    game.start();
    EXPECT_GE(game.active_area(), 0) << "a new start shows them all again";
    game.stop();
    EXPECT_EQ(game.active_area(), -1);
    // Starting and stopping ask nothing of the host, unlike the bounce game, whose start plays a
    // sound.
    EXPECT_TRUE(host.take().empty());
}

} // namespace
