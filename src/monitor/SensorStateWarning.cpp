/*
 * Chooses a warning icon from the sensor manager's figures and makes it blink. Two repeating
 * timers share the work: the slower by default re-evaluates which icon applies, the other flips
 * its visibility. Both work on m_icon, whose empty URL means that there is nothing to warn about.
 */
#include "monitor/SensorStateWarning.h"

#include "platform/Paths.h"

SensorStateWarning::SensorStateWarning(QObject* parent)
    : LogicComponent("SensorStateWarning", Frames::None, parent) {}

void SensorStateWarning::list_missing(std::vector<const char*>& missing) const {
    LogicComponent::list_missing(missing);
    if (!m_sensors)
        missing.push_back("sensor manager");
}

SensorStateWarning::~SensorStateWarning() = default;

void SensorStateWarning::set_sensor_manager(SensorManager* sensors) {
    m_sensors = sensors;
    emit sensor_manager_changed();
}

void SensorStateWarning::on_start() {
    _on_update_state();
    // The timers are made here and not in the constructor, since they need the frame loop and the
    // intervals as they stand at the start.
    m_update_timer = std::make_unique<FrameTimer>(*frame_loop(), update_interval, true, this);
    connect(m_update_timer.get(), &FrameTimer::timeout, this,
            &SensorStateWarning::_on_update_state);
    m_update_timer->start();
    m_blink_timer = std::make_unique<FrameTimer>(*frame_loop(), blink_interval, true, this);
    connect(m_blink_timer.get(), &FrameTimer::timeout, this, &SensorStateWarning::_on_blink);
    m_blink_timer->start();
}

void SensorStateWarning::_on_update_state() {
    // Stays empty unless a case below applies. Lost connections are tested first and hide a low
    // battery. The limit of 0.99 means that 3 lost out of 4, a portion of 0.75, is not enough.
    QUrl icon;
    if (m_sensors->get_portion_of_sensors_not_connected() > 0.99)
        icon = QUrl(Paths::asset_url(QStringLiteral("static/lostconn.png")));
    else if (m_sensors->get_numer_of_low_battery_warnings() > 0)
        icon = QUrl(Paths::asset_url(QStringLiteral("static/lowbat.png")));
    if (icon == m_icon)
        return;
    m_icon = icon;
    emit icon_changed();
}

void SensorStateWarning::_on_blink() {
    // Without an icon the blink phase stands still and no signal is sent.
    if (m_icon.isEmpty())
        return;
    m_shown = !m_shown;
    emit shown_changed();
}
