#pragma once

#include <QAnimationDriver>
#include <QVariantAnimation>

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
    void start() override {
        m_started_ms = m_elapsed_ms;
        QAnimationDriver::start();
    }

private:
    AnimationClock() = default;
    // Runs for ever, so that Qt's animation timer never stops this driver and never waits for
    // QML timers alone on a wall-clock timer of its own (what it does to save power).
    QVariantAnimation m_keep_running;
    qint64 m_elapsed_ms = 0;
    qint64 m_started_ms = 0;
};
