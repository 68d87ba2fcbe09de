#pragma once

#include <QString>

// Named bounds for every wait in the tests. Real-time bounds only cap waits on sockets and
// processes that normally end in milliseconds; reaching one is a failure, so they are generous.
// A slow or busy machine raises them all at once with ZELVO_TEST_TIME_SCALE (default 1); app
// time (frames on the fake clock) never scales, since it costs no real time.

// The factor every real-time bound is multiplied by.
inline double test_time_scale() {
    static const double scale = [] {
        bool ok = false;
        const double value = qEnvironmentVariable("ZELVO_TEST_TIME_SCALE").toDouble(&ok);
        return ok && value >= 1.0 ? value : 1.0;
    }();
    return scale;
}
// A real-time bound in ms, scaled.
inline int scaled_wait(int ms) {
    return int(ms * test_time_scale());
}

// One frame of app time at 60 Hz, in seconds.
inline constexpr double kFrame = 1.0 / 60.0;
// App time (seconds of frames) a screen gets to reach what a test waits for.
inline constexpr double kSceneWait = 10.0;

// Real time (ms) for a datagram, a connection or an HTTP answer on loopback.
inline const int kNetWait = scaled_wait(5000);
// Real time (ms) after which a request that was never answered is given up by the test. Not
// scaled: it is how long the test listens for silence, not a bound on something that must come.
inline constexpr int kNoAnswerWait = 500;
// Real time (ms) for a running Qt timer of a few milliseconds to fire.
inline const int kTimerWait = scaled_wait(2000);
// Real time (ms) for a child process to start or to finish a short run.
inline const int kProcessWait = scaled_wait(20000);
// Real time (ms) for an image to load or a window to be exposed.
inline const int kRenderWait = scaled_wait(3000);
// Real time (ms) for the built app, sanitized, to start up or to shut down.
inline const int kAppWait = scaled_wait(60000);
