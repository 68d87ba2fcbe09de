#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the history screen is opened for: the navigation leaves the type and the span here, and
// the screen takes them once when it starts. Screens are loaded by name only, so the request
// waits in this object, which the navigation owns and which outlives the screens it joins.
class ChartsRequest : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString datatype READ datatype NOTIFY request_changed)
    Q_PROPERTY(int dataspan_hours READ dataspan_hours NOTIFY request_changed)
public:
    static constexpr const char* DEFAULT_TYPE = "temperature";

    explicit ChartsRequest(QObject* parent = nullptr);

    QString datatype() const { return m_datatype; }
    // 0: no span yet, the screen waits for the first choice.
    int dataspan_hours() const { return m_dataspan_hours; }

    // An empty type is the default one; a negative span none.
    void set(const QString& datatype, int dataspan_hours);
    // The request as it stands, and back to the default: the next opening by name starts plain.
    struct Taken {
        QString datatype;
        int dataspan_hours;
    };
    Taken take();

signals:
    void request_changed();

private:
    QString m_datatype = QString::fromLatin1(DEFAULT_TYPE);
    int m_dataspan_hours = 0;
};
