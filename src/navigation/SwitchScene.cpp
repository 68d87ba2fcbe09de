/*
 * Runs a button that changes screen and the timed lock that can hold it shut. Each tick moves the
 * elapsed time up or down with the mood and opens the lock once the maximum is reached; a press on
 * an open lockable button empties and closes it before switching. The pie is computed on request
 * from the lock state, the icon height and the button size, so changes to these emit
 * lock_polygon_changed.
 */
#include "navigation/SwitchScene.h"

#include "platform/Log.h"
#include "platform/Text.h"

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <numbers>

SwitchScene::SwitchScene(QObject* parent) : LogicComponent("SwitchScene", Frames::None, parent) {}

SwitchScene::~SwitchScene() = default;

void SwitchScene::list_missing(std::vector<const char*>& missing) const {
    LogicComponent::list_missing(missing);
    if (m_is_blockable && !m_store)
        missing.push_back("data store");
}

void SwitchScene::on_start() {
    make_timer();
    emit lock_changed();
    emit lock_polygon_changed();
}

void SwitchScene::on_frame_loop_changed() {
    make_timer();
}

// The old timer goes first, so losing the frame loop leaves none running, and a new loop gets a
// timer with the current period.
void SwitchScene::make_timer() {
    m_timer.reset();
    if (!frame_loop())
        return;
    m_timer = std::make_unique<FrameTimer>(*frame_loop(), m_period, true, this);
    connect(m_timer.get(), &FrameTimer::timeout, this, &SwitchScene::_on_BlockedTimer_timeout);
    m_timer->start();
}

void SwitchScene::set_is_blockable(bool blockable) {
    if (m_is_blockable == blockable)
        return;
    m_is_blockable = blockable;
    // The lock starts closed on a lockable button; once running only a tick or a press moves it.
    if (!is_started())
        m_is_blocked = blockable;
    emit settings_changed();
}

void SwitchScene::set_blocked_timer_period(double seconds) {
    if (m_period == seconds)
        return;
    m_period = seconds;
    if (m_timer)
        m_timer->set_wait(seconds);
    emit settings_changed();
}

void SwitchScene::set_state_machine(QObject* machine) {
    if (m_state_machine == machine)
        return;
    m_state_machine = machine;
    // m_mood is a plain pointer into the same object and is not cleared when that object dies, so
    // a tick must check the guarded m_state_machine before using it.
    m_mood = machine ? qobject_cast<MoodSource*>(machine) : nullptr;
    if (machine && !m_mood)
        Log::warning(sformat("The play-time lock cannot ask %s whether the mascot is fine",
                             machine->metaObject()->className()));
    emit services_changed();
}

void SwitchScene::set_data_store(DataStore* store) {
    if (m_store == store)
        return;
    m_store = store;
    emit services_changed();
}

void SwitchScene::set_navigation(Navigation* navigation) {
    if (m_navigation == navigation)
        return;
    m_navigation = navigation;
    emit services_changed();
}

void SwitchScene::set_icon_height(double height) {
    if (m_icon_height == height)
        return;
    m_icon_height = height;
    emit geometry_changed();
    emit lock_polygon_changed();
}

void SwitchScene::set_button_size(QSizeF size) {
    if (m_button_size == size)
        return;
    m_button_size = size;
    emit geometry_changed();
    emit lock_polygon_changed();
}

// Signals even when the value stays the same: a press has also reset the elapsed time, and these
// signals announce that too.
void SwitchScene::set_blocked(bool blocked) {
    m_is_blocked = blocked;
    emit lock_changed();
    emit lock_polygon_changed();
}

void SwitchScene::set_block_time(double max_block_time, double elapsed_time,
                                 double time_multiplier) {
    // Values handed over from the settings file: nothing non-finite or negative gets in.
    m_max_block_time = std::isfinite(max_block_time) ? max_block_time : DEFAULT_MAX_BLOCK_TIME;
    m_elapsed_blocked_time = std::isfinite(elapsed_time) ? std::max(elapsed_time, 0.0) : 0.0;
    m_time_multiplier = std::isfinite(time_multiplier) ? time_multiplier : 0.0;
    // A hand-over can open the lock but never closes it: 400 of 360 seconds opens it, 100 of 360
    // leaves it as it was.
    if (m_elapsed_blocked_time >= m_max_block_time)
        m_is_blocked = false;
    emit lock_changed();
    emit lock_polygon_changed();
}

double SwitchScene::credits() const {
    return m_store ? m_store->settings().quiz_credits() : 0.0;
}

void SwitchScene::spend_credit() {
    if (!m_store)
        return;
    m_store->settings().set_quiz_credits(credits() - 1.0);
}

void SwitchScene::_on_BlockedTimer_timeout() {
    if (m_timer)
        m_timer->set_wait(m_period);
    if (!m_is_blockable || !m_is_blocked)
        return;
    // No state machine (another screen's button, or it is gone): the fill holds still.
    if (!m_state_machine || !m_mood)
        return;
    const bool not_fine = m_mood->is_not_fine();
    const double period = m_period;
    // The negated comparison turns away a NaN period as well as zero and negative ones.
    if (!(period > 0.0))
        return;
    if (not_fine) {
        // With a period of 1 and a multiplier of 2, 5 elapsed seconds drop to 3; the floor stops
        // the time at 0.
        m_elapsed_blocked_time = std::max(m_elapsed_blocked_time - period * m_time_multiplier, 0.0);
        emit lock_changed();
        emit lock_polygon_changed();
        emit BlockedTimeChanged(m_elapsed_blocked_time);
        return;
    }
    if (m_elapsed_blocked_time < m_max_block_time) {
        if (credits() > 0.0) {
            // One tick of 1 second adds 1000, which fills the default 360 at once. With a period
            // of 0.1 each tick adds 100, so an empty lock takes four ticks, and the credit is
            // spent only on the one that fills it.
            m_elapsed_blocked_time += period * CREDIT_MULTIPLIER;
            if (m_elapsed_blocked_time >= m_max_block_time)
                spend_credit();
        } else {
            m_elapsed_blocked_time += period * m_time_multiplier;
        }
        if (m_elapsed_blocked_time >= m_max_block_time)
            m_is_blocked = false;
        emit lock_changed();
        emit lock_polygon_changed();
        emit BlockedTimeChanged(m_elapsed_blocked_time);
    } else {
        // Only a maximum of 0 or less gets here (a press closed it at 0): nothing to wait for.
        set_blocked(false);
    }
}

void SwitchScene::_on_Button_pressed() {
    if (m_is_blockable && m_is_blocked)
        return;
    if (m_is_blockable) {
        m_elapsed_blocked_time = 0.0;
        emit BlockedTimeChanged(0.0);
        set_blocked(true);
    }
    if (m_navigation)
        m_navigation->open(change_to_scene);
    else
        Navigation::log_opening(change_to_scene, false);
}

int SwitchScene::lock_segments() const {
    if (!m_is_blocked)
        return 0;
    const int radius = static_cast<int>(m_icon_height / 2.0 * 1.1);
    const int full_circle = static_cast<int>(radius / 2.0);
    if (full_circle < 1)
        return 0; // no segment fits in an icon this small
    // A maximum of 0 or less counts as complete: the pie keeps its one closed segment.
    const double filled = m_max_block_time > 0.0 ? m_elapsed_blocked_time / m_max_block_time : 1.0;
    // An icon height of 64 gives a radius of 35 and a full circle of 17 segments. An empty lock
    // draws int(17.5) = 17 of them, a half-filled one int(8.75) = 8, and a nearly full one still
    // 1.
    return static_cast<int>(std::max(1.0, (radius / 2.0) * (1.0 - filled)));
}

QVariantList SwitchScene::lock_polygon() const {
    const int segments = lock_segments();
    if (segments < 1)
        return {};
    const int radius = static_cast<int>(m_icon_height / 2.0 * 1.1);
    const int full_circle = static_cast<int>(radius / 2.0);
    const QPointF centre(m_button_size.width() / 2.0, m_button_size.height() / 2.0);
    QVariantList points;
    points.reserve(segments + 2);
    points.append(centre);
    // y grows downward, so growing angles turn clockwise on the screen.
    for (int i = 0; i <= segments; ++i) {
        // The step divides the whole circle by full_circle, not by the segments drawn, so fewer
        // segments make a narrower pie: 8 of 17 cover about 169 degrees. With all 17, the last rim
        // point meets the first.
        const double angle = i * 2.0 * std::numbers::pi / full_circle;
        points.append(centre + QPointF(radius * std::cos(angle), radius * std::sin(angle)));
    }
    return points;
}
