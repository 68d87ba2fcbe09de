/*
 * Mirrors the body's place and its angle, turned from radians into degrees, and emits moved only
 * when one of them differs from the last values read.
 */
#include "play/BallBody.h"

#include "play/PlayPhysics.h"

#include <numbers>

BallBody::BallBody(b2Body* body, double width, QObject* parent)
    : QObject(parent), m_body(body), m_width(width) {
    sync();
}

BallBody::~BallBody() {
    emit removed();
}

void BallBody::sync() {
    const QPointF position = PlayPhysics::position(*m_body);
    const double rotation = m_body->GetAngle() * 180.0 / std::numbers::pi;
    if (position == m_position && rotation == m_rotation)
        return;
    m_position = position;
    m_rotation = rotation;
    emit moved();
}
