#include "singletons/LightsEstimate.h"

#include "platform/Log.h"
#include "platform/Text.h"
#include "singletons/SensorTypes.h"

#include <cmath>
#include <optional>

namespace LightsEstimate {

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

int room_window_count(const json& sensors, const std::string& sensor_uuid) {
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

int window_direction(const json& sensors, const std::string& sensor_uuid) {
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

Result estimate(const std::vector<LatestReading>& brightness, const json& sensors,
                const Settings& settings, double now, const SunAt& sun_at) {
    // Every energy and brightness reading runs this: the sun is computed only once a fresh
    // series needs it.
    std::optional<SunPosition> sun;
    size_t full = 0;
    size_t on = 0;
    Result result;
    for (const LatestReading& reading : brightness) {
        if (now - reading.timestamp > settings.sensor_max_report_interval)
            continue;
        const int window_count = reading.uuid ? room_window_count(sensors, *reading.uuid) : 2;
        const int window_az = window_count == 1 ? window_direction(sensors, *reading.uuid)
                                                : int(CompassDirection::UNKNOWN);
        if (!sun)
            sun = sun_at(now, settings.longitude, settings.latitude);
        const double corrected = reading.value * SunPositionCalc::calculate_brightness_multiplier(
                                                     window_count, window_az, sun->el, sun->az,
                                                     settings.sun_dampening_factor);
        if (corrected > settings.lights_full_th) {
            ++full;
            ++result.on;
        } else if (corrected > settings.lights_on_th) {
            ++on;
            ++result.on;
        } else {
            ++result.off;
        }
    }
    result.watts = watts(full, on, settings);
    return result;
}

double watts(size_t full, size_t on, const Settings& settings) {
    return double(full) * settings.lights_full_power + double(on) * settings.lights_on_power;
}

} // namespace LightsEstimate
