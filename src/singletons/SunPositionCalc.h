#pragma once

#include <nlohmann/json.hpp>

using json = nlohmann::json;

// Where the sun stands, in degrees: elevation of its centre above the horizon (no refraction)
// and azimuth clockwise from north.
struct SunPosition {
    double el = 0.0; // [-90, 90]
    double az = 0.0; // [0, 360)

    json to_json() const { return json{{"el", el}, {"az", az}}; }
};

// The sun's position from time and place, and how much daylight it lets into a room.
// Pure functions: no state, no clock, no settings.
class SunPositionCalc {
public:
    // Daylight counts from this many degrees below the horizon.
    static constexpr double LIGHT_BELOW_HORIZON = 2.5;

    // unixtime in UTC seconds; lon east positive, lat north positive, both in degrees.
    static SunPosition get_sun_position(double unixtime, double lon, double lat);

    // The share of a brightness reading that is lamp light rather than daylight: 1.0 without
    // windows or with the sun well below the horizon, smaller the higher the sun stands and the
    // more directly it faces the room's one window. window_az counts only with one window.
    static double calculate_brightness_multiplier(int window_count, int window_az,
                                                  double sun_elevation, double sun_azimuth,
                                                  double alpha = 2.0);
};
