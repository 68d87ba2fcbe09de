#include "platform/FrameLoop.h"
#include "platform/ScreenTimer.h"

#include <gtest/gtest.h>

namespace {

struct Counted {
    explicit Counted(ScreenTimer& timer) {
        QObject::connect(&timer, &ScreenTimer::triggered, [this] { ++count; });
    }
    int count = 0;
};

void frames(FrameLoop& loop, int n, double delta) {
    for (int i = 0; i < n; ++i)
        loop.frame(delta);
}

} // namespace

// Set up as a definition sets it up: asked to run before it is complete, it runs from then on,
// counted down by the frame loop only.
TEST(ScreenTimer, RunsOnTheFrameLoopFromItsStart) {
    const struct {
        const char* label;
        bool repeat;
        int triggers;
        bool running_after;
    } cases[] = {
        {"one_shot", false, 1, false},
        {"repeating", true, 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FrameLoop loop;
        ScreenTimer timer;
        Counted triggered(timer);
        timer.set_wait(0.5);
        timer.set_repeat(c.repeat);
        timer.set_frame_loop(&loop);
        timer.set_running(true);
        frames(loop, 4, 0.5);
        EXPECT_EQ(triggered.count, 0) << "a timer that was not started yet";
        timer.classBegin();
        timer.componentComplete();
        frames(loop, 1, 0.25);
        EXPECT_EQ(triggered.count, 0);
        frames(loop, 7, 0.25);
        EXPECT_EQ(triggered.count, c.triggers);
        EXPECT_EQ(timer.running(), c.running_after);
    }
}

TEST(ScreenTimer, StopsWhenAskedAndForGoodWithItsScreen) {
    FrameLoop loop;
    ScreenTimer timer;
    Counted triggered(timer);
    timer.set_wait(0.125);
    timer.set_repeat(true);
    timer.set_frame_loop(&loop);
    ASSERT_TRUE(timer.LogicComponent::start());
    timer.set_running(true);
    frames(loop, 10, 0.0625);
    EXPECT_EQ(triggered.count, 5);

    // Stopped and started again, it waits a whole period anew.
    frames(loop, 1, 0.0625);
    timer.set_running(false);
    frames(loop, 4, 0.0625);
    EXPECT_EQ(triggered.count, 5);
    timer.set_running(true);
    frames(loop, 1, 0.0625);
    EXPECT_EQ(triggered.count, 5);
    frames(loop, 1, 0.0625);
    EXPECT_EQ(triggered.count, 6);

    timer.leave_screen();
    EXPECT_FALSE(timer.running());
    timer.set_running(true);
    EXPECT_FALSE(timer.running());
    frames(loop, 10, 0.0625);
    EXPECT_EQ(triggered.count, 6);
}
