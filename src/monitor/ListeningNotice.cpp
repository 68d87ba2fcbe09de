#include "monitor/ListeningNotice.h"

void ListeningNotice::set_sensor_manager(SensorManager* sensors) {
    if (sensors == m_sensors)
        return;
    disconnect(m_connection);
    m_sensors = sensors;
    if (sensors)
        m_connection =
            connect(sensors, &SensorManager::receiver_changed, this, &ListeningNotice::changed);
    emit changed();
}
