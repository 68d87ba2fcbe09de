#pragma once

#include <QAnimationDriver>

// Qt's animations (QML number animations, behaviours, the mascot's strips, QML timers) run on
// this clock in every test process instead of the wall clock. It moves only with app time, when
// a test runs frames (run_frames moves it with the fake clock), so a test plays a two-second
// strip in a few milliseconds and sees the same frames on every machine and build.
class AnimationClock : public QAnimationDriver {
public:
    // The process's clock, installed on first use (TestMain does so before any test).
    static AnimationClock& instance();

    // Moves animation time on and updates every running animation, as one frame would.
    void advance_ms(qint64 ms);
    // Since the driver started, as Qt's animation timer expects.
    qint64 elapsed() const override { return m_elapsed_ms - m_started_ms; }

protected:
    // Qt's timer stops the driver when no animation runs and starts it again with the next,
    // counting from the start: the next animation starts at its own beginning.
    void start() override {
        m_started_ms = m_elapsed_ms;
        QAnimationDriver::start();
    }

private:
    AnimationClock() = default;
    qint64 m_elapsed_ms = 0;
    qint64 m_started_ms = 0;
};
