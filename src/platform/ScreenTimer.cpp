#include "platform/ScreenTimer.h"

ScreenTimer::ScreenTimer(QObject* parent) : LogicComponent("ScreenTimer", Frames::None, parent) {}

void ScreenTimer::on_start() {
    make_timer();
}

void ScreenTimer::on_frame_loop_changed() {
    make_timer();
}

void ScreenTimer::make_timer() {
    m_timer.reset();
    if (!frame_loop())
        return;
    m_timer = std::make_unique<FrameTimer>(*frame_loop(), m_wait, m_repeat, this);
    connect(m_timer.get(), &FrameTimer::timeout, this, &ScreenTimer::on_timeout);
    if (m_running)
        m_timer->start();
}

void ScreenTimer::set_wait(double seconds) {
    if (seconds == m_wait)
        return;
    m_wait = seconds;
    if (m_timer)
        m_timer->set_wait(seconds);
    emit settings_changed();
}

void ScreenTimer::set_repeat(bool repeat) {
    if (repeat == m_repeat)
        return;
    m_repeat = repeat;
    if (m_timer)
        m_timer->set_repeating(repeat);
    emit settings_changed();
}

void ScreenTimer::set_running(bool running) {
    // A screen that was left stays still, whatever its definition still asks.
    if (running && has_left_screen())
        return;
    if (running == m_running)
        return;
    m_running = running;
    if (m_timer) {
        if (running)
            m_timer->start(m_wait);
        else
            m_timer->stop();
    }
    emit running_changed();
}

void ScreenTimer::on_timeout() {
    if (!m_repeat) {
        m_running = false;
        emit running_changed();
    }
    emit triggered();
}
