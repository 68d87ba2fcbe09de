#include "play/AnimatedPlay.h"

#include "platform/Text.h"

#include <QQmlEngine>

AnimatedPlay::AnimatedPlay(QObject* parent)
    : StoreComponent("AnimatedPlay", Frames::Each, parent),
      m_hide_one(new HideOneGame(*this, this)), m_bounce(new BounceGame(*this, this)) {
    QQmlEngine::setObjectOwnership(m_hide_one, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(m_bounce, QQmlEngine::CppOwnership);
}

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

    m_hide_one->open();
    m_bounce->open();

    change_play_state_to(SELECT);
    play_face(QStringLiteral("fine"));
    m_anim_timer->start();
}

void AnimatedPlay::process(double delta) {
    advance_hint(delta);
    m_hide_one->frame(delta);
    m_bounce->frame(delta);
}

// ---------------------------------------------------------------------------------------------
// State, steps, records

PlayGame* AnimatedPlay::running_game() const {
    switch (m_state) {
    case HIDE_ONE:
        return m_hide_one;
    case BOUNCE:
        return m_bounce;
    case SELECT:
    case JUGGLE:
        break;
    }
    return nullptr;
}

// Runs also from a state to itself: the game of the state stops all the same.
void AnimatedPlay::change_play_state_to(int new_state) {
    if (PlayGame* game = running_game())
        game->stop();
    const PlayState previous = m_state;
    m_state = PlayState(new_state);
    set_finger(false);
    if (m_inactivity_timer)
        m_inactivity_timer->start(inactivity_wait);
    if (previous != m_state)
        emit state_changed();
}

void AnimatedPlay::on_leave_screen() {
    if (!is_started())
        return;
    // Back in the choice of a game, whose waits are started again: they are stopped here.
    change_play_state_to(SELECT);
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

void AnimatedPlay::start_game(PlayGame& game, PlayState state) {
    change_play_state_to(state);
    _reset_score_start_timer(m_store->get_highscore(game.record_name()));
    m_anim_timer->stop();
    // A face asked for before is no concern of the new game.
    m_tell_after_face = false;
    game.start();
}

void AnimatedPlay::start_hide_game() {
    start_game(*m_hide_one, HIDE_ONE);
}

void AnimatedPlay::start_bounce_game() {
    start_game(*m_bounce, BOUNCE);
}

void AnimatedPlay::finished() {
    PlayGame* game = running_game();
    if (!game)
        return;
    _game_ended(QString::fromLatin1(game->record_name()));
    change_play_state_to(SELECT);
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

void AnimatedPlay::_on_MissingArea_released(int /*area*/) {
    // Whichever area reports the release, it counts for the one shown.
    if (is_started() && m_state == HIDE_ONE)
        m_hide_one->_manage_missing_areas();
}

void AnimatedPlay::_on_BallDragArea_pressed(QPointF position) {
    if (is_started() && m_state == BOUNCE)
        m_bounce->press(position);
}

void AnimatedPlay::_on_BallDragArea_moved(QPointF position) {
    if (is_started() && m_state == BOUNCE)
        m_bounce->move(position);
}

void AnimatedPlay::_on_BallDragArea_released(QPointF position) {
    if (is_started() && m_state == BOUNCE)
        m_bounce->release(position);
}

void AnimatedPlay::_on_BallDragArea_mouse_exited() {
    if (is_started() && m_state == BOUNCE)
        m_bounce->pointer_left();
}

// ---------------------------------------------------------------------------------------------
// Faces and sounds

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

void AnimatedPlay::show_face(Face face, bool tell_when_over) {
    const bool happy = face == Face::Happy;
    play_face(happy ? QStringLiteral("happy") : QStringLiteral("fun"));
    m_anim_timer->start(happy ? happy_face_duration : fun_face_duration);
    if (tell_when_over)
        m_tell_after_face = true;
}

void AnimatedPlay::sound(const QString& name) {
    emit sound_requested(name);
}

void AnimatedPlay::_on_AnimTimer_timeout() {
    switch_face(QStringLiteral("fine"));
    if (m_state == SELECT) {
        play_face(QStringLiteral("fine"));
        m_anim_timer->set_wait(
            random()->uniform_real(rnd_blink_interval_shortest, rnd_blink_interval_longest));
    }
    if (m_tell_after_face) {
        m_tell_after_face = false;
        // The game may have ended while the face showed.
        if (PlayGame* game = running_game())
            game->face_ended();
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

void AnimatedPlay::player_acted() {
    m_inactivity_timer->stop();
    set_finger(false);
}

void AnimatedPlay::_on_InactivityTimer_timeout() {
    m_hint_played_times = 0;
    if (PlayGame* game = running_game()) {
        if (const std::optional<PlayGame::Hint> hint = game->hint()) {
            set_finger(true, hint->point);
            start_hint(hint->name);
        }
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
