#pragma once

#include <QPointF>
#include <QRectF>

#include <box2d/box2d.h>

#include <memory>
#include <vector>

// The bounce game's rigid-body world. Box2D works in metres and the screen in pixels; this is
// the one place where the two meet, so every number of the game can be written in pixels:
//
//   PIXELS_PER_METRE = 100:  a speed of 500 px/s is 5 m/s, an impulse of 300 kg px/s is
//   3 kg m/s, and gravity of 10 m/s^2 pulls at 1000 px/s^2.
//
// World coordinates are screen coordinates divided by the scale, y growing downward, so no
// axis is flipped anywhere. The head and the cage are sensors on static bodies; the world tells
// of a ball entering the head and leaving the cage through events collected during a step and
// handed out after it (a world must not change inside its own callbacks).
class PlayPhysics {
public:
    static constexpr double PIXELS_PER_METRE = 100.0;
    static constexpr double STEP_SECONDS = 1.0 / 60.0;
    static constexpr double GRAVITY_PX = 1000.0;
    // With this mass an impulse of 10 times a drag of d pixels starts the ball at 5 d px/s.
    static constexpr double BALL_MASS_KG = 2.0;
    // Steps one frame may run at most; a longer frame loses the rest instead of stalling.
    static constexpr int MAX_STEPS_PER_FRAME = 30;

    struct Event {
        enum class Kind { HeadEntered, CageLeft };
        Kind kind;
        b2Body* body;
    };

    PlayPhysics();
    ~PlayPhysics();
    PlayPhysics(const PlayPhysics&) = delete;
    PlayPhysics& operator=(const PlayPhysics&) = delete;

    // The sensor areas, in screen pixels; setting one again replaces it.
    void set_head_area(const QRectF& area);
    void set_cage_area(const QRectF& area);

    // A moving round ball of `width` pixels centred at `centre`.
    b2Body* make_ball(QPointF centre, double width);
    void remove(b2Body* body);

    // Adds the frame's time and returns how many fixed steps are due now.
    int due_steps(double delta);
    // One fixed step; its events are then in take_events().
    void step();
    std::vector<Event> take_events();

    int body_count() const { return m_world.GetBodyCount(); }
    bool is_ball(const b2Body* body) const;

    static double to_metres(double pixels) { return pixels / PIXELS_PER_METRE; }
    static double to_pixels(double metres) { return metres * PIXELS_PER_METRE; }
    static QPointF position(const b2Body& body);
    static QPointF velocity(const b2Body& body);
    static void set_position(b2Body& body, QPointF pixels);
    static void set_velocity(b2Body& body, QPointF pixels_per_second);
    // An impulse in kg px/s.
    static void apply_impulse(b2Body& body, QPointF impulse);

private:
    class Contacts;
    enum Tag : uintptr_t { NONE = 0, HEAD = 1, CAGE = 2, BALL = 3 };
    b2Body* make_sensor(const QRectF& area, Tag tag);

    b2World m_world;
    std::unique_ptr<Contacts> m_contacts;
    b2Body* m_head = nullptr;
    b2Body* m_cage = nullptr;
    double m_accumulator = 0.0;
};
