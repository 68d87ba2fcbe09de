#include "platform/FrameLoop.h"

#include <gtest/gtest.h>

#include <utility>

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
