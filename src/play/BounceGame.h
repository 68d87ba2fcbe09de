#pragma once

#include "play/BallBody.h"
#include "play/PlayGame.h"
#include "play/PlayPhysics.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// Bounce: a ball waits at a random place up in the room; the player pulls it back like a
// sling and lets go, and each landing on the mascot's head that is slow enough is two steps
// and sends it back up twice as fast. A ball that leaves the cage is replaced by a new one.
// The ball flies in a Box2D world owned here.
//
// The layout hands its values in screen pixels; they are read when the screen starts.
class BounceGame : public QObject, public PlayGame {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the play frame")
    Q_PROPERTY(double good_ball_fall_speed_th MEMBER good_ball_fall_speed_th)
    Q_PROPERTY(double screen_width MEMBER screen_width)
    Q_PROPERTY(double ball_width MEMBER ball_width)
    Q_PROPERTY(double arrow_height MEMBER arrow_height)
    // Where the drag area stands when the screen opens; its y is every spawn point's.
    Q_PROPERTY(QPointF drag_area_start MEMBER drag_area_start)
    Q_PROPERTY(QRectF head_area MEMBER head_area)
    Q_PROPERTY(QRectF cage_area MEMBER cage_area)

    Q_PROPERTY(BallBody* ball READ ball NOTIFY ball_changed)
    Q_PROPERTY(QPointF drag_area_position READ drag_area_position NOTIFY drag_area_changed)
    Q_PROPERTY(bool arrow_visible READ arrow_visible NOTIFY arrow_changed)
    Q_PROPERTY(QPointF arrow_position READ arrow_position NOTIFY arrow_changed)
    Q_PROPERTY(double arrow_scale_y READ arrow_scale_y NOTIFY arrow_changed)
    // Degrees, clockwise; 0 points up.
    Q_PROPERTY(double arrow_rotation READ arrow_rotation NOTIFY arrow_changed)
public:
    BounceGame(Host& host, QObject* parent);
    ~BounceGame() override;

    double good_ball_fall_speed_th = 750.0;
    double screen_width = 800;
    double ball_width = 64;
    double arrow_height = 100;
    QPointF drag_area_start{400, 120};
    QRectF head_area;
    QRectF cage_area;

    const char* record_name() const override { return "bounce"; }
    void open() override;
    void start() override;
    void stop() override;
    void frame(double delta) override;
    std::optional<Hint> hint() const override;

    // The pointer on the drag area, in screen pixels.
    void press(QPointF position);
    void move(QPointF position);
    void release(QPointF position);
    void pointer_left();
    // Where a drag from the waiting ball lets go so that the ball drops onto the head: no speed
    // upward, the sideways speed that carries it to the head's centre in the time of its fall.
    // A screen reader's throw, which cannot drag.
    Q_INVOKABLE QPointF pull_onto_head() const;
    // The world tells of a body entering the head's sensor.
    void _check_for_bounce(b2Body* body);

    BallBody* ball() const { return m_ball; }
    bool ball_flying() const { return m_ball_flying; }
    bool dragging_arrow() const { return m_dragging_arrow; }
    QPointF dragging_impulse() const { return m_dragging_impulse; }
    std::optional<QPointF> reset_ball_to() const { return m_reset_ball_to; }
    double ball_initial_y() const { return m_ball_initial_y; }
    QPointF drag_area_position() const { return m_drag_area_position; }
    bool arrow_visible() const { return m_arrow_visible; }
    QPointF arrow_position() const { return m_arrow_position; }
    double arrow_scale_y() const { return m_arrow_scale_y; }
    double arrow_rotation() const { return m_arrow_rotation; }
    PlayPhysics* physics() const { return m_physics.get(); }

signals:
    void ball_changed();
    void drag_area_changed();
    void arrow_changed();

private:
    void _new_bounce_ball();
    void remove_ball();
    void _physics_step();
    void _on_cage_exited(b2Body* body);
    void _start_ball_drag(QPointF position);
    void _stretch_arrow(QPointF pointer);
    void _launch_ball();
    void set_arrow(bool visible);

    Host& m_host;
    std::unique_ptr<PlayPhysics> m_physics;
    bool m_in_play = false;
    BallBody* m_ball = nullptr;
    bool m_ball_flying = false;
    bool m_dragging_arrow = false;
    QPointF m_dragging_impulse;
    std::optional<QPointF> m_reset_ball_to;
    double m_ball_initial_y = 0.0;
    bool m_new_ball_at_frame_end = false;
    QPointF m_drag_area_position;
    bool m_arrow_visible = false;
    QPointF m_arrow_position;
    double m_arrow_scale_y = 0.0;
    double m_arrow_rotation = 0.0;
};
