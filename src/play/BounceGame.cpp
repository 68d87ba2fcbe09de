/*
 * Steps a physics world and runs one ball at a time through it, from a held spawn through a pull
 * and a throw to a bounce on the head or an exit from the cage. open has to come before start,
 * since no ball is made without a world. In a frame, each due step first parks a new ball, then
 * moves the world, then handles its events; a lost ball is replaced after the last step. Score,
 * faces, sounds and the end of the game go through the host.
 */
#include "play/BounceGame.h"

#include "platform/Random.h"

#include <QQmlEngine>

#include <cmath>
#include <numbers>

namespace {
constexpr double IMPULSE_PER_DRAG_PIXEL = 10.0;
constexpr double MAX_SPIN = 50.0; // radians per second, either way
} // namespace

BounceGame::BounceGame(Host& host, QObject* parent) : QObject(parent), m_host(host) {}

// The ball's body lives in the world: it goes first.
BounceGame::~BounceGame() {
    // Members outlive the destructor's body, so m_physics is still there to take the ball's body
    // out.
    remove_ball();
}

void BounceGame::open() {
    m_physics = std::make_unique<PlayPhysics>();
    // An empty area is not passed on, which leaves the world with whatever it has set up itself.
    if (!head_area.isEmpty())
        m_physics->set_head_area(head_area);
    if (!cage_area.isEmpty())
        m_physics->set_cage_area(cage_area);
    // The start height is kept apart because m_drag_area_position moves to each new spawn point.
    m_ball_initial_y = drag_area_start.y();
    m_drag_area_position = drag_area_start;
    emit drag_area_changed();
}

void BounceGame::start() {
    m_in_play = true;
    _new_bounce_ball();
}

void BounceGame::stop() {
    m_in_play = false;
    // Dropping the request keeps a ball lost just before the stop from being replaced in a later
    // frame.
    m_new_ball_at_frame_end = false;
    if (m_ball) {
        set_arrow(false);
        remove_ball();
    }
}

void BounceGame::frame(double delta) {
    if (!m_physics)
        return;
    for (int steps = m_physics->due_steps(delta); steps > 0; --steps) {
        _physics_step();
        m_physics->step();
        // Events are taken after each step, so a bounce is judged on the speed of the step that
        // caused it and the next step already moves with the new one.
        for (const PlayPhysics::Event& event : m_physics->take_events()) {
            if (event.kind == PlayPhysics::Event::Kind::HeadEntered)
                _check_for_bounce(event.body);
            else
                _on_cage_exited(event.body);
        }
    }
    // One sync after all the steps moves the picture at most once a frame, however many steps were
    // due.
    if (m_ball)
        m_ball->sync();
    if (m_new_ball_at_frame_end) {
        m_new_ball_at_frame_end = false;
        _new_bounce_ball();
    }
}

std::optional<PlayGame::Hint> BounceGame::hint() const {
    if (!m_ball)
        return std::nullopt;
    return Hint{QStringLiteral("Drag"), m_ball->position()};
}

void BounceGame::_new_bounce_ball() {
    if (!m_in_play || !m_physics)
        return;
    // Removing the old ball first keeps the world to one ball, even when start is called twice.
    remove_ball();
    const double W = ball_width;
    const double x = m_host.random_source().uniform_real(W, screen_width - W);
    const QPointF spawn(x, m_ball_initial_y);
    m_ball = new BallBody(m_physics->make_ball(spawn, W), W, this);
    // remove_ball deletes the ball itself, so the QML engine must not take ownership of it.
    QQmlEngine::setObjectOwnership(m_ball, QQmlEngine::CppOwnership);
    m_drag_area_position = spawn;
    emit drag_area_changed();
    // The place is applied by the next _physics_step, or by _launch_ball if the throw comes
    // sooner.
    m_reset_ball_to = spawn;
    set_arrow(false);
    m_ball_flying = false;
    m_dragging_arrow = false;
    emit ball_changed();
    m_host.sound(QStringLiteral("Plop"));
}

void BounceGame::remove_ball() {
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

// A ball waiting to be thrown is held where it spawned, out of the world's reach.
void BounceGame::_physics_step() {
    if (!m_ball || !m_reset_ball_to)
        return;
    b2Body& body = *m_ball->body();
    body.SetLinearVelocity(b2Vec2(0, 0));
    body.SetAngularVelocity(0);
    PlayPhysics::set_position(body, *m_reset_ball_to);
    body.SetType(b2_staticBody);
    m_reset_ball_to.reset();
}

// The inverse of _launch_ball: dividing by the impulse per pixel turns the wanted sideways
// momentum into a drag distance. It is subtracted because the ball flies away from the pull, so a
// head to the right gives a point to the left at the same height.
QPointF BounceGame::pull_onto_head() const {
    const QPointF spawn = m_drag_area_position;
    const double fall = head_area.center().y() - ball_width / 2 - spawn.y();
    if (!(fall > 0.0))
        return spawn;
    const double seconds = std::sqrt(2.0 * fall / PlayPhysics::GRAVITY_PX);
    const double speed = (head_area.center().x() - spawn.x()) / seconds;
    return spawn - QPointF(speed * PlayPhysics::BALL_MASS_KG / IMPULSE_PER_DRAG_PIXEL, 0.0);
}

void BounceGame::press(QPointF position) {
    if (m_dragging_arrow || !m_ball)
        return;
    const QPointF offset = position - m_ball->position();
    // Only a press strictly inside the ball's circle starts a drag: with a width of 100, 49 from
    // the centre counts and 50 does not.
    if (std::hypot(offset.x(), offset.y()) < ball_width / 2)
        _start_ball_drag(position);
}

void BounceGame::move(QPointF position) {
    if (m_dragging_arrow)
        _stretch_arrow(position);
}

void BounceGame::release(QPointF position) {
    if (!m_dragging_arrow)
        return;
    _stretch_arrow(position);
    _launch_ball();
}

// There is no position to stretch to here, so the ball goes with the last pull recorded.
void BounceGame::pointer_left() {
    if (m_dragging_arrow)
        _launch_ball();
}

void BounceGame::_start_ball_drag(QPointF position) {
    // Told before the flight check, so the host hears of a touch even when no drag can start.
    m_host.player_acted();
    if (m_ball_flying || m_dragging_arrow)
        return;
    m_arrow_position = m_drag_area_position;
    set_arrow(true);
    m_dragging_arrow = true;
    _stretch_arrow(position);
}

void BounceGame::_stretch_arrow(QPointF pointer) {
    m_dragging_impulse = m_drag_area_position - pointer;
    const double length = std::hypot(m_dragging_impulse.x(), m_dragging_impulse.y());
    // Scales the picture to the length of the pull: with an arrow height of 200, a pull of 100
    // gives 0.5. A height of zero gives 0 instead of a division by it.
    m_arrow_scale_y = arrow_height > 0 ? length / arrow_height : 0.0;
    const double angle = std::atan2(m_dragging_impulse.y(), m_dragging_impulse.x());
    m_arrow_rotation = (angle + std::numbers::pi / 2) * 180.0 / std::numbers::pi;
    emit arrow_changed();
}

void BounceGame::_launch_ball() {
    m_dragging_arrow = false;
    set_arrow(false);
    // The arrow is already hidden by now, so a drag with no ball to throw still ends cleanly.
    if (!m_ball || m_ball_flying)
        return;
    b2Body& body = *m_ball->body();
    if (m_reset_ball_to) {
        // Thrown before the first step placed it: it leaves from its spawn point all the same.
        PlayPhysics::set_position(body, *m_reset_ball_to);
        m_reset_ball_to.reset();
    }
    body.SetType(b2_dynamicBody);
    PlayPhysics::apply_impulse(body, m_dragging_impulse * IMPULSE_PER_DRAG_PIXEL);
    body.SetAngularVelocity(float(m_host.random_source().uniform_real(-MAX_SPIN, MAX_SPIN)));
    m_ball_flying = true;
}

void BounceGame::set_arrow(bool visible) {
    if (visible == m_arrow_visible)
        return;
    m_arrow_visible = visible;
    emit arrow_changed();
}

void BounceGame::_check_for_bounce(b2Body* body) {
    if (!m_ball || body != m_ball->body())
        return;
    const QPointF velocity = PlayPhysics::velocity(*body);
    const double v = velocity.y();
    if (!(v > 0 && v < good_ball_fall_speed_th))
        return;
    // The ball goes up at twice the speed it fell, 300 down becoming 600 up, and keeps its
    // sideways speed.
    PlayPhysics::set_velocity(*body, QPointF(velocity.x(), -2.0 * v));
    m_host.show_face(Host::Face::Fun, false);
    m_host.sound(QStringLiteral("Ump"));
    int left = m_host.step();
    if (left > 0)
        left = m_host.step();
    if (left == 0) {
        // The host may answer by calling stop, which deletes the ball, so nothing after this may
        // touch the body. The happy face comes last to replace the fun one.
        m_host.finished();
        m_host.show_face(Host::Face::Happy, false);
    }
}

void BounceGame::_on_cage_exited(b2Body* body) {
    if (!m_ball || body != m_ball->body())
        return;
    remove_ball();
    // The new ball waits for the end of the frame: a body made now could reuse the removed one's
    // address and be mistaken for it by events still in the list.
    m_new_ball_at_frame_end = true;
}
