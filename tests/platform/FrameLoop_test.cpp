#include "platform/FrameLoop.h"
#include "support/Waits.h"

#include <QTest>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

// A real-time frame passes on the time that passed, but never more than the clamp: after a
// stall the timers go on from where they stood instead of firing minutes at once.
TEST(FrameLoopDelta, RealTimeIsPassedOnUpToTheClamp) {
    const std::pair<qint64, double> cases[] = {
        {16'666'667, 0.016666667}, // a frame at 60 Hz
        {0, 0.0},                  // two ticks at once
        {-5'000'000, 0.0},         // a clock that stepped back
        {499'000'000, 0.499},      // just under the clamp
        {500'000'000, 0.5},        // at it
        {30'000'000'000, 0.5},     // half a minute stalled
        {3'600'000'000'000, 0.5},  // an hour suspended
    };
    for (const auto& [ns, seconds] : cases)
        EXPECT_NEAR(FrameLoop::frame_delta(ns), seconds, 1e-9) << ns;
}

// The real-time driver hands each frame the clamped time since the last one, read from its
// source (here the test's own nanoseconds, moved by hand between ticks).
TEST(FrameLoopDriver, EachTickPassesTheClampedTimeSinceTheLast) {
    FrameLoop loop;
    qint64 now_ns = 1'000'000'000;
    loop.set_real_time_source([&now_ns] { return now_ns; });
    std::vector<double> deltas;
    QObject::connect(&loop, &FrameLoop::frame_finished,
                     [&deltas](double delta) { deltas.push_back(delta); });
    loop.start(1000);
    const std::pair<qint64, double> steps[] = {
        {16'666'667, 0.016666667}, // a frame at 60 Hz
        {250'000'000, 0.25},       // a slow frame
        {30'000'000'000, 0.5},     // a stall of half a minute: no more than the clamp
        {2'000'000, 0.002},        // after it, on as before
    };
    for (const auto& [ns, seconds] : steps) {
        const size_t before = deltas.size();
        now_ns += ns;
        ASSERT_TRUE(QTest::qWaitFor([&] { return deltas.size() > before; }, kTimerWait));
        EXPECT_NEAR(deltas[before], seconds, 1e-9) << ns;
    }
    loop.stop();
}
