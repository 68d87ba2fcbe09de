// The window queries of the lights estimate, answered from the registry's records.
#include "singletons/SensorManager.h"

#include "singletons/LightsEstimate.h"

int SensorManager::get_sensor_room_window_count(const std::string& sensor_uuid) const {
    return LightsEstimate::room_window_count(m_store.sensors_view(), sensor_uuid);
}

int SensorManager::get_window_direction(const std::string& sensor_uuid) const {
    return LightsEstimate::window_direction(m_store.sensors_view(), sensor_uuid);
}
