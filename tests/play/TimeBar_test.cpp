/*
 * Checks the time bar's colours, label and blinking on a clock that the tests step by hand.
 * run_frames moves clock and frame loop together; start_measuring takes the record as the bar's
 * maximum, and stop_measuring gives the final time and puts the set colour back.
 */
#include "play/TimeBar.h"
#include "support/TestSupport.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;

TEST(TimeBarColour, HotIsTheSetColourAFifthOfTheWayToFull) {
    // Each channel moves a fifth of its distance to 255: 100 + 155/5 = 131, 150 + 105/5 = 171 and
    // 200 + 55/5 = 211. A channel already at 255 has nowhere to go.
    const struct {
        QColor set;
        QColor hot;
    } cases[] = {
        {QColor(100, 150, 200), QColor(131, 171, 211)},
        {QColor(0, 0, 0, 128), QColor(51, 51, 51, 128)}, // opacity kept
        {QColor(255, 255, 255), QColor(255, 255, 255)},
    };
    for (const auto& c : cases) {
        const QColor hot = TimeBar::hot_color(c.set);
        EXPECT_EQ(hot.red(), c.hot.red()) << c.set.name().toStdString();
        EXPECT_EQ(hot.green(), c.hot.green());
        EXPECT_EQ(hot.blue(), c.hot.blue());
        EXPECT_EQ(hot.alpha(), c.hot.alpha());
    }
}

class TimeBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        bar.setProperty("set_color", QColor(100, 150, 200));
        bar.setProperty("blink_wait", 0.25);
        bar.set_frame_loop(&s.loop);
        ASSERT_TRUE(bar.start());
    }
    // Declared before the bar, so the bar is destroyed first, while the frame loop it was given
    // still exists.
    TestServices s;
    TimeBar bar;
};

TEST_F(TimeBarTest, ShowsOneDecimalBeforeAGameAndTwoFromItsFirstFrame) {
    run_frames(s.clock, s.loop, 1.0);
    EXPECT_EQ(bar.label_text(), "0.0 s") << "nothing measured yet";
    bar.start_measuring(120.0);
    EXPECT_DOUBLE_EQ(bar.maximum(), 120.0);
    // One frame of 16.67 ms counts as 17 ms, shown as 0.02; the 2.5 s that follow make 2.517,
    // shown as 2.52.
    run_frames(s.clock, s.loop, FRAME);
    EXPECT_EQ(bar.label_text(), "0.02 s");
    run_frames(s.clock, s.loop, 2.5, 0.5);
    EXPECT_EQ(bar.label_text(), "2.52 s");
    EXPECT_NEAR(bar.value(), 2.517, 1e-9) << "frames are whole milliseconds";
    EXPECT_NEAR(bar.stop_measuring(), 2.517, 1e-9);
    run_frames(s.clock, s.loop, 1.0);
    EXPECT_EQ(bar.label_text(), "2.52 s") << "the final time stays";
}

TEST_F(TimeBarTest, BlinksOnlyOnceSlowerThanTheRecordAndStopsWithTheGame) {
    const QColor set(100, 150, 200);
    const QColor hot = TimeBar::hot_color(set);
    bar.start_measuring(1.0);
    std::vector<bool> hot_seen;
    // Frame 3 ends at 1.00 s, equal to the record and so not slower. The timer starts at 1.25 s
    // and its 0.25 s wait ends at 1.50 s, which makes frame 5 the first hot one.
    for (int i = 0; i < 16; ++i) { // 4 s in quarter-second frames
        run_frames(s.clock, s.loop, 0.25, 0.25);
        hot_seen.push_back(bar.fill_color() == hot);
    }
    // Up to the record the bar keeps its colour; past it (1.25 s, frame 4) the blink timer
    // starts and swaps the colour at each of its expiries.
    const std::vector<bool> expected = {false, false, false, false, false, true, false, true,
                                        false, true,  false, true,  false, true, false, true};
    EXPECT_EQ(hot_seen, expected);
    EXPECT_DOUBLE_EQ(bar.value(), 1.0) << "full, not beyond";
    EXPECT_TRUE(bar.blink_timer()->is_running());

    EXPECT_DOUBLE_EQ(bar.stop_measuring(), 4.0);
    // The last frame was a hot one, so this shows that stopping restores the colour.
    EXPECT_EQ(bar.fill_color(), set);
    EXPECT_FALSE(bar.blink_timer()->is_running());

    bar.start_measuring(120.0);
    run_frames(s.clock, s.loop, 3.0, 0.25);
    EXPECT_EQ(bar.fill_color(), set) << "a new game starts calm";
}

} // namespace
