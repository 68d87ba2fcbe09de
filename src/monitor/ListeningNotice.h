#pragma once

#include "singletons/SensorManager.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// Whether the monitor tells the household that no sensor can be heard: while the receiver
// could not bind its port (it keeps trying; the notice goes once it listens).
class ListeningNotice : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        SensorManager* sensor_manager READ sensor_manager WRITE set_sensor_manager NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(int port READ port NOTIFY changed)
public:
    explicit ListeningNotice(QObject* parent = nullptr) : QObject(parent) {}

    SensorManager* sensor_manager() const { return m_sensors; }
    void set_sensor_manager(SensorManager* sensors);
    bool shown() const { return m_sensors && m_sensors->receiver_blocked(); }
    int port() const { return m_sensors ? m_sensors->receiver_port() : 0; }

signals:
    void changed();

private:
    QPointer<SensorManager> m_sensors;
    QMetaObject::Connection m_connection;
};
