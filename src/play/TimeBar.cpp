/*
 * Adds up frame time while measuring, holds the bar's value at the record and, past it, lets a
 * timer swap the fill between two colours. start_measuring() resets the clock, process() advances
 * it and stop_measuring() returns the seconds. The timer exists only with a frame loop, so the
 * other methods check for it.
 */
#include "play/TimeBar.h"

#include "platform/ShownNumbers.h"

#include <algorithm>

TimeBar::TimeBar(QObject* parent) : LogicComponent("TimeBar", Frames::Each, parent) {}

TimeBar::~TimeBar() = default;

QColor TimeBar::hot_color(const QColor& color) {
    // A channel at 0.5 becomes 0.6; one at 1 stays there.
    const auto lighter = [](float channel) { return channel + (1.0f - channel) * 0.2f; };
    return QColor::fromRgbF(lighter(color.redF()), lighter(color.greenF()), lighter(color.blueF()),
                            color.alphaF());
}

void TimeBar::on_start() {
    // The layout's colour is copied once; fill_color() does not see a later change of set_color.
    m_start_color = m_set_color;
    // In the interface's language from the start, before the first game.
    update_label();
    emit bar_changed();
    make_timer();
    emit fill_color_changed();
}

void TimeBar::on_frame_loop_changed() {
    make_timer();
}

void TimeBar::make_timer() {
    // The old timer was made on the former loop, so it goes first. If the record is already
    // passed, process() starts the new one.
    m_blink_timer.reset();
    if (!frame_loop())
        return;
    m_blink_timer = std::make_unique<FrameTimer>(*frame_loop(), m_blink_wait, true, this);
    connect(m_blink_timer.get(), &FrameTimer::timeout, this, &TimeBar::_on_BlinkBarTimer_timeout);
}

void TimeBar::start_measuring(double prev_record) {
    m_maximum = prev_record;
    m_elapsed_time = 0.0;
    if (m_blink_timer)
        m_blink_timer->stop();
    m_measuring_active = true;
    emit bar_changed();
}

double TimeBar::stop_measuring() {
    if (m_blink_timer)
        m_blink_timer->stop();
    // The game may stop in the middle of a blink; without this the bar would stay hot.
    set_hot(false);
    m_measuring_active = false;
    emit bar_changed();
    return m_elapsed_time;
}

void TimeBar::process(double delta) {
    if (!m_measuring_active)
        return;
    m_elapsed_time += delta;
    m_places = 2;
    update_label();
    // With a record of 60 s and 61.5 s played, the bar stays full at 60 while the label goes on.
    // The timer is started only when idle, so its wait is not begun anew each frame.
    m_value = std::min(m_elapsed_time, m_maximum);
    if (m_elapsed_time > m_maximum && m_blink_timer && !m_blink_timer->is_running())
        m_blink_timer->start(m_blink_wait);
    emit bar_changed();
}

void TimeBar::set_unit_text(const QString& unit) {
    if (unit == m_unit_text)
        return;
    m_unit_text = unit;
    update_label();
    emit bar_changed();
}

// Emits nothing itself; callers follow it with bar_changed.
void TimeBar::update_label() {
    m_label_text = ShownNumbers::with_unit(m_elapsed_time, m_places, m_unit_text);
}

void TimeBar::_on_BlinkBarTimer_timeout() {
    set_hot(!m_hot);
}

void TimeBar::set_hot(bool hot) {
    if (hot == m_hot)
        return;
    m_hot = hot;
    emit fill_color_changed();
}
