#include "play/AnimatedPlay.h"

#include "platform/Text.h"

#include <QQmlEngine>

AnimatedPlay::AnimatedPlay(QObject* parent)
    : StoreComponent("AnimatedPlay", Frames::Each, parent) {}

AnimatedPlay::~AnimatedPlay() {
    leave_screen();
}

void AnimatedPlay::list_missing(std::vector<const char*>& missing) const {
    StoreComponent::list_missing(missing);
    if (!random())
        missing.push_back("random source");
    if (!m_time_bar)
        missing.push_back("time bar");
}

void AnimatedPlay::on_start() {
    FrameLoop& loop = *frame_loop();
    m_anim_timer = std::make_unique<FrameTimer>(loop, anim_timer_wait, true, this);
    connect(m_anim_timer.get(), &FrameTimer::timeout, this, &AnimatedPlay::_on_AnimTimer_timeout);
    m_inactivity_timer =
        std::make_unique<FrameTimer>(loop, inactivity_wait, inactivity_repeats, this);
    connect(m_inactivity_timer.get(), &FrameTimer::timeout, this,
            &AnimatedPlay::_on_InactivityTimer_timeout);
    m_highscore_hide_timer = std::make_unique<FrameTimer>(loop, label_hide_wait, false, this);
    m_goodscore_hide_timer = std::make_unique<FrameTimer>(loop, label_hide_wait, false, this);
    connect(m_highscore_hide_timer.get(), &FrameTimer::timeout, this, &AnimatedPlay::hide_labels);
    connect(m_goodscore_hide_timer.get(), &FrameTimer::timeout, this, &AnimatedPlay::hide_labels);

    m_markers.assign(size_t(std::max(0, step_count)), true);
    emit markers_changed();

    m_physics = std::make_unique<PlayPhysics>();
    if (!head_area.isEmpty())
        m_physics->set_head_area(head_area);
    if (!cage_area.isEmpty())
        m_physics->set_cage_area(cage_area);
    m_ball_initial_y = drag_area_start.y();
    m_drag_area_position = drag_area_start;
    emit drag_area_changed();

    change_play_state_to(SELECT);
    play_face(QStringLiteral("fine"));
    m_anim_timer->start();
}

void AnimatedPlay::process(double delta) {
    advance_hint(delta);
    if (m_physics) {
        for (int steps = m_physics->due_steps(delta); steps > 0; --steps) {
            _physics_step();
            m_physics->step();
            for (const PlayPhysics::Event& event : m_physics->take_events()) {
                if (event.kind == PlayPhysics::Event::Kind::HeadEntered)
                    _check_for_bounce(event.body);
                else
                    _on_cage_exited(event.body);
            }
        }
        if (m_ball)
            m_ball->sync();
    }
    if (m_new_ball_at_frame_end) {
        m_new_ball_at_frame_end = false;
        _new_bounce_ball();
    }
}

// ---------------------------------------------------------------------------------------------
// State, steps, records

void AnimatedPlay::change_play_state_to(int new_state) {
    if (m_state == BOUNCE && m_ball) {
        set_arrow(false);
        remove_ball();
    }
    if (m_state == HIDE_ONE && m_active_area >= 0)
        set_active_area(-1);
    const PlayState previous = m_state;
    m_state = PlayState(new_state);
    set_finger(false);
    if (m_inactivity_timer)
        m_inactivity_timer->start(inactivity_wait);
    if (previous != m_state)
        emit state_changed();
}

void AnimatedPlay::leave_screen() {
    if (!is_started())
        return;
    change_play_state_to(SELECT);
    m_new_ball_at_frame_end = false;
    if (m_inactivity_timer)
        m_inactivity_timer->stop();
    if (m_anim_timer)
        m_anim_timer->stop();
}

void AnimatedPlay::_reset_score_start_timer(double prev_record) {
    std::fill(m_markers.begin(), m_markers.end(), true);
    emit markers_changed();
    if (m_time_bar)
        m_time_bar->start_measuring(prev_record);
}

int AnimatedPlay::_increase_score() {
    if (m_inactivity_timer)
        m_inactivity_timer->stop();
    for (size_t i = 0; i < m_markers.size(); ++i) {
        if (m_markers[i]) {
            m_markers[i] = false;
            emit markers_changed();
            return int(m_markers.size() - i - 1);
        }
    }
    return 0;
}

QVariantList AnimatedPlay::markers() const {
    QVariantList shown;
    for (bool marker : m_markers)
        shown.append(marker);
    return shown;
}

int AnimatedPlay::markers_shown() const {
    return int(std::count(m_markers.begin(), m_markers.end(), true));
}

void AnimatedPlay::_game_ended(const QString& game_name) {
    const double time = m_time_bar ? m_time_bar->stop_measuring() : 0.0;
    const std::string name = to_std(game_name);
    if (time < m_store->get_highscore(name)) {
        m_store->set_highscore(name, time);
        m_highscore_label = true;
        emit labels_changed();
        m_highscore_hide_timer->start(label_hide_wait);
        emit sound_requested(QStringLiteral("Cheer"));
    } else {
        m_goodscore_label = true;
        emit labels_changed();
        m_goodscore_hide_timer->start(label_hide_wait);
        emit sound_requested(QStringLiteral("Yeee"));
    }
}

void AnimatedPlay::hide_labels() {
    if (!m_highscore_label && !m_goodscore_label)
        return;
    m_highscore_label = false;
    m_goodscore_label = false;
    emit labels_changed();
}

void AnimatedPlay::_on_PlayHidden_pressed() {
    if (!is_started() || !m_play_hidden || m_play_hidden->disabled())
        return;
    m_play_hidden->disable_button();
    start_hide_game();
}

void AnimatedPlay::_on_PlayBounce_pressed() {
    if (!is_started() || !m_play_bounce || m_play_bounce->disabled())
        return;
    m_play_bounce->disable_button();
    start_bounce_game();
}

// ---------------------------------------------------------------------------------------------
// Faces

void AnimatedPlay::play_face(const QString& name) {
    m_animation = name;
    m_animation_playing = true;
    ++m_restart_count;
    emit face_changed();
}

void AnimatedPlay::switch_face(const QString& name) {
    if (name == m_animation)
        return;
    m_animation = name;
    m_animation_playing = false;
    ++m_restart_count;
    emit face_changed();
}

void AnimatedPlay::start_anim_timer(double wait) {
    m_anim_timer->start(wait);
}

void AnimatedPlay::_on_AnimTimer_timeout() {
    switch_face(QStringLiteral("fine"));
    if (m_state == SELECT) {
        play_face(QStringLiteral("fine"));
        m_anim_timer->set_wait(
            random()->uniform_real(rnd_blink_interval_shortest, rnd_blink_interval_longest));
    }
    if (m_reveal_after_face) {
        m_reveal_after_face = false;
        // The player may have chosen the other game while the face showed.
        if (m_state == HIDE_ONE)
            _reveal_new_active_missing_area();
        if (m_state == SELECT) {
            play_face(QStringLiteral("fine"));
            m_anim_timer->start();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Hints

void AnimatedPlay::set_finger(bool visible, QPointF position) {
    if (!visible)
        stop_hint();
    if (visible == m_finger_visible && (!visible || position == m_finger_position))
        return;
    m_finger_visible = visible;
    if (visible)
        m_finger_position = position;
    emit hint_changed();
}

void AnimatedPlay::_on_InactivityTimer_timeout() {
    m_hint_played_times = 0;
    if (m_state == HIDE_ONE && m_active_area >= 0) {
        set_finger(true, area_hint_point(m_active_area));
        start_hint(QStringLiteral("Tap"));
    } else if (m_state == BOUNCE && m_ball) {
        set_finger(true, m_ball->position());
        start_hint(QStringLiteral("Drag"));
    } else if (m_state == SELECT && !(m_play_hidden && m_play_hidden->disabled()) &&
               !(m_play_bounce && m_play_bounce->disabled())) {
        set_finger(true, select_hint_position);
        start_hint(QStringLiteral("SelectGame"));
    }
}

void AnimatedPlay::start_hint(const QString& name) {
    m_hint_name = name;
    m_hint_running = true;
    m_hint_forward = true;
    m_hint_progress = 0.0;
    emit hint_changed();
    emit hint_progress_changed();
}

void AnimatedPlay::stop_hint() {
    if (!m_hint_running)
        return;
    m_hint_running = false;
    emit hint_changed();
}

void AnimatedPlay::advance_hint(double delta) {
    if (!m_hint_running)
        return;
    const double step = hint_duration > 0 ? delta / hint_duration : 1.0;
    m_hint_progress = std::clamp(m_hint_progress + (m_hint_forward ? step : -step), 0.0, 1.0);
    emit hint_progress_changed();
    if ((m_hint_forward && m_hint_progress >= 1.0) || (!m_hint_forward && m_hint_progress <= 0.0))
        _on_hint_animation_finished();
}

void AnimatedPlay::_on_hint_animation_finished() {
    ++m_hint_played_times;
    if (m_hint_played_times < play_hint_times) {
        m_hint_forward = m_hint_played_times % 2 == 0;
        m_hint_progress = m_hint_forward ? 0.0 : 1.0;
        emit hint_changed();
        emit hint_progress_changed();
    } else {
        set_finger(false);
    }
}
