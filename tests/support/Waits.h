#pragma once

// Named bounds for every wait in the tests. Real-time bounds only cap waits on sockets and
// processes that normally end in milliseconds; reaching one is a failure, so they are generous.

// One frame of app time at 60 Hz, in seconds.
inline constexpr double kFrame = 1.0 / 60.0;
// App time (seconds of frames) a screen gets to reach what a test waits for.
inline constexpr double kSceneWait = 10.0;

// Real time (ms) for a datagram, a connection or an HTTP answer on loopback.
inline constexpr int kNetWait = 5000;
// Real time (ms) after which a request that was never answered is given up by the test.
inline constexpr int kNoAnswerWait = 500;
// Real time (ms) for a child process to start or to finish a short run.
inline constexpr int kProcessWait = 20000;
// Real time (ms) for a QML animation or a window to settle.
inline constexpr int kRenderWait = 3000;
// Real time (ms) for the built app, sanitized, to start up or to shut down.
inline constexpr int kAppWait = 60000;
