/*
 * Runs one ball at a time through a throwing game: it appears at a random x, is held still, is
 * pulled back with an arrow, is launched, and scores when it drops slowly enough onto the head. A
 * pending place in m_reset_ball_to marks a ball not yet put at its spawn point; the next physics
 * step or the launch uses it up, whichever comes first. A ball that leaves the cage is removed and
 * a flag asks for the next one. Pointer input counts only while the state is BOUNCE.
 */
#include "play/AnimatedPlay.h"

#include <QQmlEngine>

#include <cmath>
#include <numbers>

namespace {
constexpr double IMPULSE_PER_DRAG_PIXEL = 10.0;
constexpr double MAX_SPIN = 50.0; // radians per second, either way
} // namespace

void AnimatedPlay::start_bounce_game() {
    // The state changes first, because _new_bounce_ball returns without a ball unless it is
    // BOUNCE.
    change_play_state_to(BOUNCE);
    _reset_score_start_timer(m_store->get_highscore("bounce"));
    m_anim_timer->stop();
    _new_bounce_ball();
}

void AnimatedPlay::_new_bounce_ball() {
    if (m_state != BOUNCE || !m_physics)
        return;
    remove_ball();
    const double W = ball_width;
    // The x is the ball's centre: a ball 100 wide on a screen of 1000 lands between 100 and 900,
    // at least half its width clear of either side.
    const double x = random()->uniform_real(W, screen_width - W);
    const QPointF spawn(x, m_ball_initial_y);
    m_ball = new BallBody(m_physics->make_ball(spawn, W), W, this);
    QQmlEngine::setObjectOwnership(m_ball, QQmlEngine::CppOwnership);
    m_drag_area_position = spawn;
    emit drag_area_changed();
    m_reset_ball_to = spawn;
    set_arrow(false);
    m_ball_flying = false;
    m_dragging_arrow = false;
    emit ball_changed();
    emit sound_requested(QStringLiteral("Plop"));
}

// Clears m_ball before ball_changed goes out, so a listener reading it finds no ball. The wrapper
// is deleted last, after its body has left the world.
void AnimatedPlay::remove_ball() {
    if (!m_ball)
        return;
    BallBody* ball = m_ball;
    m_ball = nullptr;
    m_reset_ball_to.reset();
    m_ball_flying = false;
    m_dragging_arrow = false;
    m_physics->remove(ball->body());
    emit ball_changed();
    delete ball;
}

void AnimatedPlay::_physics_step() {
    if (!m_ball || !m_reset_ball_to)
        return;
    b2Body& body = *m_ball->body();
    body.SetLinearVelocity(b2Vec2(0, 0));
    body.SetAngularVelocity(0);
    PlayPhysics::set_position(body, *m_reset_ball_to);
    // A static body is not moved by gravity, so the ball hangs here until the launch makes it
    // dynamic.
    body.SetType(b2_staticBody);
    m_reset_ball_to.reset();
}

// Works the launch backwards to find where to let go so that the ball falls onto the head. The
// fall height gives the time, sqrt(2h/g), and the sideways distance over that time gives the
// speed. If the head is 300 to the right and the fall takes 1.5 s, the speed is 200 and the
// pointer belongs 20 times the ball's mass to the left. With the head not below the spawn point,
// the answer is no pull at all.
QPointF AnimatedPlay::pull_onto_head() const {
    const QPointF spawn = m_drag_area_position;
    const double fall = head_area.center().y() - ball_width / 2 - spawn.y();
    if (!(fall > 0.0))
        return spawn;
    const double seconds = std::sqrt(2.0 * fall / PlayPhysics::GRAVITY_PX);
    const double speed = (head_area.center().x() - spawn.x()) / seconds;
    return spawn - QPointF(speed * PlayPhysics::BALL_MASS_KG / IMPULSE_PER_DRAG_PIXEL, 0.0);
}

void AnimatedPlay::_on_BallDragArea_pressed(QPointF position) {
    if (!is_started() || m_state != BOUNCE || m_dragging_arrow || !m_ball)
        return;
    const QPointF offset = position - m_ball->position();
    if (std::hypot(offset.x(), offset.y()) < ball_width / 2)
        _start_ball_drag(position);
}

void AnimatedPlay::_on_BallDragArea_moved(QPointF position) {
    if (is_started() && m_state == BOUNCE && m_dragging_arrow)
        _stretch_arrow(position);
}

void AnimatedPlay::_on_BallDragArea_released(QPointF position) {
    if (!is_started() || m_state != BOUNCE || !m_dragging_arrow)
        return;
    _stretch_arrow(position);
    _launch_ball();
}

void AnimatedPlay::_on_BallDragArea_mouse_exited() {
    if (is_started() && m_state == BOUNCE && m_dragging_arrow)
        _launch_ball();
}

void AnimatedPlay::_start_ball_drag(QPointF position) {
    // These two come before the flight check, so touching a flying ball also counts as activity.
    m_inactivity_timer->stop();
    set_finger(false);
    if (m_ball_flying || m_dragging_arrow)
        return;
    m_arrow_position = m_drag_area_position;
    set_arrow(true);
    m_dragging_arrow = true;
    _stretch_arrow(position);
}

void AnimatedPlay::_stretch_arrow(QPointF pointer) {
    // The impulse points from the pointer back to the spawn point, so the ball flies opposite to
    // the pull.
    m_dragging_impulse = m_drag_area_position - pointer;
    const double length = std::hypot(m_dragging_impulse.x(), m_dragging_impulse.y());
    m_arrow_scale_y = arrow_height > 0 ? length / arrow_height : 0.0;
    const double angle = std::atan2(m_dragging_impulse.y(), m_dragging_impulse.x());
    // The quarter turn makes zero mean straight up: a pull straight down gives atan2 of -90
    // degrees and a rotation of 0, a pull to the left gives 90.
    m_arrow_rotation = (angle + std::numbers::pi / 2) * 180.0 / std::numbers::pi;
    emit arrow_changed();
}

void AnimatedPlay::_launch_ball() {
    m_dragging_arrow = false;
    set_arrow(false);
    if (!m_ball || m_ball_flying)
        return;
    b2Body& body = *m_ball->body();
    if (m_reset_ball_to) {
        // Thrown before the first step placed it: it leaves from its spawn point all the same.
        PlayPhysics::set_position(body, *m_reset_ball_to);
        m_reset_ball_to.reset();
    }
    // Box2D ignores impulses and spin on a static body, so the type has to change first.
    body.SetType(b2_dynamicBody);
    PlayPhysics::apply_impulse(body, m_dragging_impulse * IMPULSE_PER_DRAG_PIXEL);
    body.SetAngularVelocity(float(random()->uniform_real(-MAX_SPIN, MAX_SPIN)));
    m_ball_flying = true;
}

void AnimatedPlay::set_arrow(bool visible) {
    if (visible == m_arrow_visible)
        return;
    m_arrow_visible = visible;
    emit arrow_changed();
}

void AnimatedPlay::_check_for_bounce(b2Body* body) {
    if (!m_ball || body != m_ball->body())
        return;
    const QPointF velocity = PlayPhysics::velocity(*body);
    const double v = velocity.y();
    // Screen y grows downwards, so positive means falling; a rising ball or one at or above the
    // threshold passes without a score.
    if (!(v > 0 && v < good_ball_fall_speed_th))
        return;
    PlayPhysics::set_velocity(*body, QPointF(velocity.x(), -2.0 * v));
    play_face(QStringLiteral("fun"));
    start_anim_timer(fun_face_duration);
    emit sound_requested(QStringLiteral("Ump"));
    // A bounce is worth two steps, but the second is taken only if the first left any, so the
    // count stops at zero.
    int left = _increase_score();
    if (left > 0)
        left = _increase_score();
    if (left == 0) {
        _game_ended(QStringLiteral("bounce"));
        play_face(QStringLiteral("happy"));
        start_anim_timer(happy_face_duration);
        change_play_state_to(SELECT);
    }
}

void AnimatedPlay::_on_cage_exited(b2Body* body) {
    if (!m_ball || body != m_ball->body())
        return;
    remove_ball();
    m_new_ball_at_frame_end = true;
}
