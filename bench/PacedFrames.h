#pragma once

// Frames paced at 60 per second of real time, as the device runs them, so that a screen's own
// animations move as they would there; the pause between two frames is not timed.
#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace bench {

struct PacedFrames {
    // The time each frame took.
    std::vector<double> frame_ms;
    // From the start of each frame but the first to the start of the one before: a long one is
    // what a person sees as a stutter.
    std::vector<double> interval_ms;
    double longest_interval_ms() const {
        return interval_ms.empty() ? 0.0
                                   : *std::max_element(interval_ms.begin(), interval_ms.end());
    }
};

// Runs frame(i) for i = 0, 1, ... up to `count` frames, or until it returns false.
template <class Frame> PacedFrames run_paced_frames(int count, Frame&& frame) {
    using Clock = std::chrono::steady_clock;
    using Ms = std::chrono::duration<double, std::milli>;
    PacedFrames paced;
    paced.frame_ms.reserve(size_t(count));
    paced.interval_ms.reserve(size_t(count));
    auto next = Clock::now();
    auto previous_begin = next;
    for (int i = 0; i < count; ++i) {
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
        const auto begin = Clock::now();
        if (i > 0)
            paced.interval_ms.push_back(Ms(begin - previous_begin).count());
        previous_begin = begin;
        const bool go_on = frame(i);
        paced.frame_ms.push_back(Ms(Clock::now() - begin).count());
        if (!go_on)
            break;
    }
    return paced;
}

} // namespace bench
