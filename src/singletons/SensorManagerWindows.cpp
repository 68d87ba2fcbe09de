// The window queries of the lights estimate: how many windows a sensor's room has and which way
// the one window faces, read from the sensor's window_direction.
#include "singletons/SensorManager.h"

#include "platform/Log.h"
#include "platform/Text.h"

#include <cmath>

namespace {

// The sensor's stored window_direction, if it has a numeric one.
const json* stored_direction(const json& sensors, const std::string& sensor_uuid) {
    if (!sensors.is_object())
        return nullptr;
    const auto record = sensors.find(sensor_uuid);
    if (record == sensors.end() || !record->is_object())
        return nullptr;
    const auto direction = record->find("window_direction");
    if (direction == record->end())
        return nullptr;
    if (!direction->is_number()) {
        Log::warning(sformat("Sensor '%s' has a window_direction that is not a number, taking "
                             "it as unknown",
                             sensor_uuid.c_str()));
        return nullptr;
    }
    return &*direction;
}

} // namespace

int SensorManager::room_window_count(const json& sensors, const std::string& sensor_uuid) {
    const json* direction = stored_direction(sensors, sensor_uuid);
    if (!direction)
        return 2;
    const double degrees = direction->get<double>();
    if (degrees == CompassDirection::NONE)
        return 0;
    if (degrees == CompassDirection::MULTIPLE)
        return 2;
    return 1;
}

int SensorManager::window_direction(const json& sensors, const std::string& sensor_uuid) {
    const json* direction = stored_direction(sensors, sensor_uuid);
    if (!direction)
        return CompassDirection::UNKNOWN;
    double degrees = direction->get<double>();
    if (degrees < 0)
        return CompassDirection::UNKNOWN;
    // A file may hold any number; a full turn more is the same direction and keeps it an int.
    if (degrees >= 360)
        degrees = std::fmod(degrees, 360.0);
    return int(degrees);
}

int SensorManager::get_sensor_room_window_count(const std::string& sensor_uuid) const {
    return room_window_count(m_store.sensors_view(), sensor_uuid);
}

int SensorManager::get_window_direction(const std::string& sensor_uuid) const {
    return window_direction(m_store.sensors_view(), sensor_uuid);
}
