#pragma once

#include "platform/FrameTimer.h"
#include "platform/LogicComponent.h"
#include "singletons/SensorManager.h"

#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The warning icon: blinks the lost-connection image while (nearly) every sensor is lost,
// otherwise the low-battery image while some battery is low.
class SensorStateWarning : public LogicComponent {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SensorManager* sensor_manager READ sensor_manager WRITE set_sensor_manager NOTIFY
                   sensor_manager_changed REQUIRED)
    Q_PROPERTY(double update_interval MEMBER update_interval)
    Q_PROPERTY(double blink_interval MEMBER blink_interval)
    Q_PROPERTY(QUrl icon READ icon NOTIFY icon_changed)
    Q_PROPERTY(bool shown READ shown NOTIFY shown_changed)
public:
    explicit SensorStateWarning(QObject* parent = nullptr);
    ~SensorStateWarning() override;

    double update_interval = 10.0;
    double blink_interval = 1.0;

    void _on_update_state();
    void _on_blink();

    QUrl icon() const { return m_icon; }
    bool shown() const { return m_shown; }

    SensorManager* sensor_manager() const { return m_sensors; }
    void set_sensor_manager(SensorManager* sensors);

signals:
    void sensor_manager_changed();
    void icon_changed();
    void shown_changed();

private:
    void list_missing(std::vector<const char*>& missing) const override;
    // Evaluates at once, then starts the evaluation and blink timers.
    void on_start() override;

    QPointer<SensorManager> m_sensors;
    std::unique_ptr<FrameTimer> m_update_timer;
    std::unique_ptr<FrameTimer> m_blink_timer;
    QUrl m_icon;
    bool m_shown = true;
};
