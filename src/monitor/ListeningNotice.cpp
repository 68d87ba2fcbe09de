/*
 * Passes the sensor manager's receiver signal on as this component's own `changed`, whichever
 * manager is set.
 */
#include "monitor/ListeningNotice.h"

ListeningNotice::ListeningNotice(QObject* parent)
    : LogicComponent("ListeningNotice", Frames::None, parent) {}

void ListeningNotice::list_missing(std::vector<const char*>& missing) const {
    LogicComponent::list_missing(missing);
    if (!m_sensors)
        missing.push_back("sensor manager");
}

void ListeningNotice::on_start() {
    follow_receiver();
}

void ListeningNotice::set_sensor_manager(SensorManager* sensors) {
    if (sensors == m_sensors)
        return;
    m_sensors = sensors;
    // Before the start the manager is only stored; `on_start` connects to it.
    if (is_started())
        follow_receiver();
    emit services_changed();
}

void ListeningNotice::follow_receiver() {
    // Dropping the old connection first keeps one `changed` per signal. The closing emit comes
    // even without a manager, so listeners read the new state.
    disconnect(m_connection);
    if (m_sensors)
        m_connection =
            connect(m_sensors, &SensorManager::receiver_changed, this, &ListeningNotice::changed);
    emit changed();
}
