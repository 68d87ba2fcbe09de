#pragma once

#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

class b2Body;

// The C++ side of one ball of the bounce game: its rigid body and where the picture goes.
// The play logic makes one per throw and deletes it when the ball goes; `removed` is the
// picture's cue to go with it.
class BallBody : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the play logic")
    Q_PROPERTY(double x READ x NOTIFY moved)
    Q_PROPERTY(double y READ y NOTIFY moved)
    // Degrees, clockwise on the screen.
    Q_PROPERTY(double rotation READ rotation NOTIFY moved)
    Q_PROPERTY(double width READ width CONSTANT)
public:
    BallBody(b2Body* body, double width, QObject* parent);
    ~BallBody() override;

    b2Body* body() const { return m_body; }
    double x() const { return m_position.x(); }
    double y() const { return m_position.y(); }
    QPointF position() const { return m_position; }
    double rotation() const { return m_rotation; }
    double width() const { return m_width; }

    // Reads the body's place after a step or a move.
    void sync();

signals:
    void moved();
    void removed();

private:
    b2Body* m_body;
    double m_width;
    QPointF m_position;
    double m_rotation = 0.0;
};
