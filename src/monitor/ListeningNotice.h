#pragma once

#include "platform/LogicComponent.h"
#include "singletons/SensorManager.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// Whether the monitor tells the household that no sensor can be heard: while the receiver
// could not bind its port (it keeps trying; the notice goes once it listens).
class ListeningNotice : public LogicComponent {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SensorManager* sensor_manager READ sensor_manager WRITE set_sensor_manager NOTIFY
                   services_changed REQUIRED)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(int port READ port NOTIFY changed)
public:
    explicit ListeningNotice(QObject* parent = nullptr);

    SensorManager* sensor_manager() const { return m_sensors; }
    void set_sensor_manager(SensorManager* sensors);
    bool shown() const { return is_started() && m_sensors && m_sensors->receiver_blocked(); }
    int port() const { return is_started() && m_sensors ? m_sensors->receiver_port() : 0; }

signals:
    void changed();

private:
    void list_missing(std::vector<const char*>& missing) const override;
    void on_start() override;
    void follow_receiver();

    QPointer<SensorManager> m_sensors;
    QMetaObject::Connection m_connection;
};
