/*
 * Turns frame time into fixed Box2D steps and contacts into events. due_steps() banks the time,
 * step() moves the world on while the listener appends to one list, and take_events() empties that
 * list. The tag in a fixture's user data decides whether a contact matters. Bodies belong to the
 * world, so a pointer handed out holds until remove() or the end of this object.
 */
#include "play/PlayPhysics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 3;

uintptr_t tag_of(const b2Fixture* fixture) {
    // Box2D 2.4 has no const access to the user data.
    return const_cast<b2Fixture*>(fixture)->GetUserData().pointer;
}
} // namespace

// Collects a ball's arrivals at the head and departures from the cage. Muted while the game
// removes a body itself: Box2D reports the end of its contacts then, which is no departure.
class PlayPhysics::Contacts : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override {
        note(contact, HEAD, Event::Kind::HeadEntered);
    }
    void EndContact(b2Contact* contact) override { note(contact, CAGE, Event::Kind::CageLeft); }

    std::vector<Event> events;
    bool muted = false;

private:
    // Box2D may name the two fixtures in either order, so both are tried; a contact that is not
    // between a ball and the wanted area is dropped.
    void note(b2Contact* contact, uintptr_t area, Event::Kind kind) {
        if (muted)
            return;
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        if (tag_of(a) == area && tag_of(b) == BALL)
            events.push_back({kind, b->GetBody()});
        else if (tag_of(b) == area && tag_of(a) == BALL)
            events.push_back({kind, a->GetBody()});
    }
};

PlayPhysics::PlayPhysics()
    : m_world(b2Vec2(0.0f, float(to_metres(GRAVITY_PX)))),
      m_contacts(std::make_unique<Contacts>()) {
    m_world.SetContactListener(m_contacts.get());
}

PlayPhysics::~PlayPhysics() {
    // m_contacts is declared after m_world and so is destroyed first; the world must not be left
    // with a pointer to it.
    m_contacts->muted = true;
    m_world.SetContactListener(nullptr);
}

b2Body* PlayPhysics::make_sensor(const QRectF& area, Tag tag) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(float(to_metres(area.center().x())), float(to_metres(area.center().y())));
    b2Body* body = m_world.CreateBody(&def);
    b2PolygonShape box;
    // SetAsBox takes half extents: an area 200 px wide reaches 1 m to each side of its centre.
    box.SetAsBox(float(to_metres(area.width() / 2)), float(to_metres(area.height() / 2)));
    b2FixtureDef fixture;
    fixture.shape = &box;
    // A sensor reports overlaps but pushes nothing, so the ball passes through it.
    fixture.isSensor = true;
    fixture.userData.pointer = tag;
    body->CreateFixture(&fixture);
    return body;
}

void PlayPhysics::set_head_area(const QRectF& area) {
    if (m_head)
        remove(m_head);
    m_head = make_sensor(area, HEAD);
}

void PlayPhysics::set_cage_area(const QRectF& area) {
    if (m_cage)
        remove(m_cage);
    m_cage = make_sensor(area, CAGE);
}

b2Body* PlayPhysics::make_ball(QPointF centre, double width) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(float(to_metres(centre.x())), float(to_metres(centre.y())));
    def.bullet = true; // fast and small: the head must not be stepped over
    b2Body* body = m_world.CreateBody(&def);
    b2CircleShape circle;
    // Box2D multiplies density by area, so dividing by the area gives the same mass at any width:
    // 64 px makes a radius of 0.32 m, an area of about 0.32 m^2 and a density of about 6.2. The
    // width must be above zero.
    const double radius = to_metres(width / 2);
    circle.m_radius = float(radius);
    b2FixtureDef fixture;
    fixture.shape = &circle;
    // The mass follows from the density and is found again whenever the body's type changes.
    fixture.density = float(BALL_MASS_KG / (std::numbers::pi * radius * radius));
    fixture.userData.pointer = BALL;
    body->CreateFixture(&fixture);
    return body;
}

void PlayPhysics::remove(b2Body* body) {
    if (!body)
        return;
    m_contacts->muted = true;
    m_world.DestroyBody(body);
    m_contacts->muted = false;
    // Events still waiting may name this body, and their pointer would dangle after DestroyBody.
    std::erase_if(m_contacts->events, [body](const Event& e) { return e.body == body; });
    if (body == m_head)
        m_head = nullptr;
    if (body == m_cage)
        m_cage = nullptr;
}

int PlayPhysics::due_steps(double delta) {
    // A frame of 0.04 s holds 2.4 steps: 2 are due and about 0.0067 s waits for the next frame.
    m_accumulator += delta;
    // Frame times do not add up exactly to whole steps; a hair short counts as due.
    const int steps = int(std::floor(m_accumulator / STEP_SECONDS + 1e-6));
    // Takes off the whole steps before the cap is applied: a frame of 1 s counts 60, returns 30
    // and leaves no backlog. The max catches the tiny negative rest that the tolerance above can
    // cause.
    m_accumulator = std::max(0.0, m_accumulator - steps * STEP_SECONDS);
    return std::min(steps, MAX_STEPS_PER_FRAME);
}

void PlayPhysics::step() {
    m_world.Step(float(STEP_SECONDS), VELOCITY_ITERATIONS, POSITION_ITERATIONS);
}

std::vector<PlayPhysics::Event> PlayPhysics::take_events() {
    std::vector<Event> events;
    // The swap hands each event out once. remove() cleans only the inner list, so a caller must
    // not use a taken event whose body it has removed since.
    events.swap(m_contacts->events);
    return events;
}

bool PlayPhysics::is_ball(const b2Body* body) const {
    const b2Fixture* fixture = body ? body->GetFixtureList() : nullptr;
    return fixture && tag_of(fixture) == BALL;
}

QPointF PlayPhysics::position(const b2Body& body) {
    const b2Vec2& p = body.GetPosition();
    return {to_pixels(p.x), to_pixels(p.y)};
}

QPointF PlayPhysics::velocity(const b2Body& body) {
    const b2Vec2& v = body.GetLinearVelocity();
    return {to_pixels(v.x), to_pixels(v.y)};
}

void PlayPhysics::set_position(b2Body& body, QPointF pixels) {
    // Only the place changes; the angle is passed back in and the velocity stays as it was.
    body.SetTransform(b2Vec2(float(to_metres(pixels.x())), float(to_metres(pixels.y()))),
                      body.GetAngle());
}

void PlayPhysics::set_velocity(b2Body& body, QPointF v) {
    body.SetLinearVelocity(b2Vec2(float(to_metres(v.x())), float(to_metres(v.y()))));
}

void PlayPhysics::apply_impulse(b2Body& body, QPointF impulse) {
    // The speed changes by impulse over mass: 300 kg px/s on the 2 kg ball adds 150 px/s. The last
    // argument wakes a sleeping body, which would otherwise ignore the impulse.
    body.ApplyLinearImpulseToCenter(
        b2Vec2(float(to_metres(impulse.x())), float(to_metres(impulse.y()))), true);
}
