#include "platform/FrameLoop.h"
#include "platform/FrameTimer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Runs `frames` frames of `delta` seconds and notes in which frame each expiry fell.
std::vector<int> expiry_frames(FrameLoop& loop, FrameTimer& timer, int frames, double delta,
                               std::function<void(int count)> on_expiry = {}) {
    std::vector<int> out;
    int current = 0;
    QObject::connect(&timer, &FrameTimer::timeout, [&] {
        out.push_back(current);
        if (on_expiry)
            on_expiry(int(out.size()));
    });
    for (current = 1; current <= frames; ++current)
        loop.frame(delta);
    return out;
}

} // namespace

TEST(FrameTimer, OneShotAndRepeating) {
    const struct {
        const char* label;
        double wait;
        bool repeating;
        double delta;
        int frames;
        std::vector<int> expected;
    } cases[] = {
        {"one_shot", 1.0, false, 0.25, 12, {4}},
        {"repeating", 1.0, true, 0.25, 12, {4, 8, 12}},
        {"tenths_add_up", 0.3, true, 0.1, 9, {3, 6, 9}},
        {"long_frame_several_expiries", 0.25, true, 1.0, 2, {1, 1, 1, 1, 2, 2, 2, 2}},
        {"long_frame_one_shot_once", 0.25, false, 1.0, 2, {1}},
        {"zero_wait_once_per_frame", 0.0, true, 0.1, 3, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FrameLoop loop;
        FrameTimer timer(loop, c.wait, c.repeating);
        EXPECT_FALSE(timer.is_running());
        loop.frame(5.0); // not started: nothing
        timer.start();
        EXPECT_EQ(expiry_frames(loop, timer, c.frames, c.delta), c.expected);
        EXPECT_EQ(timer.is_running(), c.repeating);
    }
}

TEST(FrameTimer, HandlerChangesTheTimer) {
    const struct {
        const char* label;
        bool repeating;
        std::function<void(FrameTimer&, int)> handler;
        std::vector<int> expected;
        bool running_after;
    } cases[] = {
        // 1 s periods in 0.25 s frames; the first expiry in frame 4.
        {"wait_changed_applies_to_next_period",
         true,
         [](FrameTimer& t, int n) {
             if (n == 1)
                 t.set_wait(0.5);
         },
         {4, 6, 8, 10, 12},
         true},
        {"stop_inside",
         true,
         [](FrameTimer& t, int n) {
             if (n == 2)
                 t.stop();
         },
         {4, 8},
         false},
        {"restart_inside_with_new_wait",
         true,
         [](FrameTimer& t, int n) {
             if (n == 1)
                 t.start(2.0);
         },
         {4, 12},
         true},
        {"one_shot_restarted_inside",
         false,
         [](FrameTimer& t, int n) {
             if (n < 3)
                 t.start();
         },
         {4, 8, 12},
         false},
        {"repeating_made_one_shot_gets_one_more_period",
         true,
         [](FrameTimer& t, int n) {
             if (n == 1)
                 t.set_repeating(false);
         },
         {4, 8},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FrameLoop loop;
        FrameTimer timer(loop, 1.0, c.repeating);
        timer.start();
        EXPECT_EQ(expiry_frames(loop, timer, 12, 0.25, [&](int n) { c.handler(timer, n); }),
                  c.expected);
        EXPECT_EQ(timer.is_running(), c.running_after);
    }
}

TEST(FrameTimer, WaitChangedWhileRunningStartsWithTheNextPeriod) {
    FrameLoop loop;
    FrameTimer timer(loop, 1.0, true);
    timer.start();
    loop.frame(0.5);
    timer.set_wait(0.25);
    EXPECT_EQ(expiry_frames(loop, timer, 4, 0.25), (std::vector<int>{2, 3, 4}));
}

TEST(FrameTimer, DeletedInsideItsHandlerOrAnotherTimersHandler) {
    FrameLoop loop;
    auto first = std::make_unique<FrameTimer>(loop, 0.25, true);
    auto second = std::make_unique<FrameTimer>(loop, 0.25, true);
    int first_count = 0, second_count = 0;
    QObject::connect(first.get(), &FrameTimer::timeout, [&] {
        ++first_count;
        second.reset(); // expires in the same frame, after this one
        first.reset();  // itself, mid-expiry of a long frame
    });
    QObject::connect(second.get(), &FrameTimer::timeout, [&] { ++second_count; });
    first->start();
    second->start();
    loop.frame(1.0);
    loop.frame(1.0);
    EXPECT_EQ(first_count, 1);
    EXPECT_EQ(second_count, 0);
    EXPECT_FALSE(first);
}

TEST(FrameTimer, CreatedInsideAFrameStartsCountingNextFrame) {
    FrameLoop loop;
    FrameTimer outer(loop, 0.5, false);
    std::unique_ptr<FrameTimer> inner;
    int inner_count = 0;
    QObject::connect(&outer, &FrameTimer::timeout, [&] {
        inner = std::make_unique<FrameTimer>(loop, 0.5, false);
        QObject::connect(inner.get(), &FrameTimer::timeout, [&] { ++inner_count; });
        inner->start();
    });
    outer.start();
    loop.frame(0.5);
    EXPECT_EQ(inner_count, 0);
    loop.frame(0.25);
    EXPECT_EQ(inner_count, 0);
    loop.frame(0.25);
    EXPECT_EQ(inner_count, 1);
}

TEST(FrameLoop, ClientsRunAfterTimersAndMayLeaveDuringAFrame) {
    struct Client : FrameClient {
        std::vector<std::string>* log;
        std::string name;
        std::function<void()> during;
        void process(double) override {
            log->push_back(name);
            if (during)
                during();
        }
    };
    FrameLoop loop;
    std::vector<std::string> log;
    Client a, b;
    a.log = b.log = &log;
    a.name = "a";
    b.name = "b";
    a.during = [&] { loop.remove(&b); };
    FrameTimer timer(loop, 0.1, true);
    QObject::connect(&timer, &FrameTimer::timeout, [&] { log.push_back("timer"); });
    timer.start();
    loop.add(&a);
    loop.add(&b);
    loop.add(&a);
    loop.frame(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"timer", "a"}));
    log.clear();
    a.during = [&] { loop.add(&b); };
    loop.frame(0.1);
    loop.frame(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"timer", "a", "timer", "a", "b"}));
}
