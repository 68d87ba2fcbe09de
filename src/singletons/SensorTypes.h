#pragma once

#include <optional>
#include <string>
#include <string_view>

// The sensors' shared vocabulary.

// What a reading measures; a sensor's active_sensor_flags is the OR of the codes it has sent.
namespace SensorCodeFlags {
constexpr int TEMP = 1;
constexpr int BRIGHTNESS = 2;
constexpr int DISTANCE = 4;
constexpr int TRASH = 8;
constexpr int FLUSH = 16;
constexpr int ELECTRICITY_METER = 32;
constexpr int ELECTRICITY_USE = 64;
constexpr int WATER_METER = 128;
constexpr int WATER_USE = 256;
constexpr int ENTRY = 512;
constexpr int VOLTAGE = 1024;
constexpr int END_OF_SENSOR_TYPES = 2048;

// One of the twelve codes above.
constexpr bool is_valid(long long code) {
    return code >= TEMP && code <= END_OF_SENSOR_TYPES && (code & (code - 1)) == 0;
}
} // namespace SensorCodeFlags

// A sensor's health, stored in its record as the ordinal.
namespace SensorState {
constexpr int UNKNOWN = 0;
constexpr int JUST_UPDATED = 1;
constexpr int MEASURING = 2;
constexpr int CONNECTION_LOST = 3;
constexpr int RECIEVING_SETTINGS = 4;
constexpr int SENDING_ACK = 5;
} // namespace SensorState

// Direction of a room's window, in degrees.
namespace CompassDirection {
constexpr int NONE = -2; // the room has no window
constexpr int UNKNOWN = -1;
constexpr int MULTIPLE = -1; // two or more windows
constexpr int NORTH = 0;
constexpr int NORTHEAST = 45;
constexpr int EAST = 90;
constexpr int SOUTHEAST = 135;
constexpr int SOUTH = 180;
constexpr int SOUTHWEST = 225;
constexpr int WEST = 270;
constexpr int NORTHWEST = 315;
} // namespace CompassDirection

// The measurement type named by a full name or its one-letter shorthand, exact case.
inline std::optional<std::string> measurement_type_for(std::string_view name_or_shorthand) {
    static constexpr std::pair<const char*, const char*> TYPES[] = {
        {"t", "temperature"}, {"b", "brightness"}, {"e", "energy"}, {"w", "water"},
        {"s", "trash"},       {"a", "activity"},   {"n", "entry"},  {"v", "voltage"}};
    for (const auto& [shorthand, name] : TYPES)
        if (name_or_shorthand == shorthand || name_or_shorthand == name)
            return std::string(name);
    return std::nullopt;
}
