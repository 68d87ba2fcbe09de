/*
 * Turns a Unix time and a place into the sun's elevation and azimuth, and weighs a brightness
 * reading by such a position. The position goes from a day count to the ecliptic longitude, then
 * to right ascension and declination, then through local sidereal time to the hour angle and the
 * horizon. Angles are in radians for the trigonometry, while sidereal time stays in hours until
 * the hour angle needs it.
 */
#include "singletons/SunPositionCalc.h"

#include "platform/Log.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double PI = std::numbers::pi;

double radians(double degrees) {
    return degrees * PI / 180.0;
}
double degrees(double radians) {
    return radians * 180.0 / PI;
}

// asin that rounding cannot push out of its domain.
double safe_asin(double x) {
    // Clamping lets NaN through, because every comparison with it is false, so it has to be caught
    // first.
    if (std::isnan(x))
        return 0.0;
    return std::asin(std::clamp(x, -1.0, 1.0));
}

// Whole degrees between the window's direction and the sun's azimuth, 0 to 180.
int azimuth_delta(int window_az, double sun_azimuth) {
    // Adding 540 and later taking off 180 measures the shorter way round: window 10 and sun 350
    // give 200, then 20.
    const double sum = std::trunc(double(window_az) - sun_azimuth + 540.0);
    // Converting NaN or infinity to int is undefined, so such a sum ends here.
    if (!std::isfinite(sum))
        return 0;
    return int(std::abs(std::fmod(sum, 360.0) - 180.0));
}

} // namespace

SunPosition SunPositionCalc::get_sun_position(double unixtime, double lon, double lat) {
    const double jd = unixtime / 86400.0 + 2440587.5;
    const double n = jd - 2451545.0;

    double L = std::fmod(280.46 + 0.9856474 * n, 360.0);
    if (L < 0)
        L += 360.0;
    double g = std::fmod(357.528 + 0.9856003 * n, 360.0);
    if (g < 0)
        g += 360.0;
    g = radians(g);

    double lambda = std::fmod(L + 1.915 * std::sin(g) + 0.02 * std::sin(2 * g), 360.0);
    while (lambda < 0)
        lambda += 360.0;
    lambda = radians(lambda);

    const double epsilon = radians(23.439 - 0.0000004 * n);

    const double num = std::cos(epsilon) * std::sin(lambda);
    const double den = std::cos(lambda);
    double ra = std::atan(num / den);
    // The arctangent covers only half the circle, so the signs of den and num pick the quadrant.
    // For a lambda of 120 degrees it gives about -58, and adding half a turn makes 122.
    if (den < 0)
        ra += PI;
    else if (num < 0)
        ra += 2 * PI;

    const double dec = safe_asin(std::sin(epsilon) * std::sin(lambda));

    const double h = std::fmod(unixtime / 3600.0, 24.0);
    double gmst = std::fmod(6.697375 + 0.0657098242 * n + h, 24.0);
    if (gmst < 0)
        gmst += 24.0;
    double lmst = std::fmod(gmst + lon / 15.0, 24.0);
    if (lmst < 0)
        lmst += 24.0;
    lmst = radians(lmst * 15.0);

    double ha = lmst - ra;
    if (ha < -PI)
        ha += 2 * PI;
    if (ha > PI)
        ha -= 2 * PI;

    const double phi = radians(lat);
    const double el =
        safe_asin(std::sin(dec) * std::sin(phi) + std::cos(dec) * std::cos(phi) * std::cos(ha));

    // At the zenith the azimuth is undefined and the quotient 0/0; safe_asin makes it 0.
    double az = safe_asin(-std::cos(dec) * std::sin(ha) / std::cos(el));
    // The arcsine cannot tell north from south; this sign can. A raw -30 degrees becomes 330 in
    // the northern half and 210 in the southern.
    const bool cos_az_not_negative = std::sin(dec) - std::sin(el) * std::sin(phi) >= 0;
    const bool sin_az_negative = std::sin(az) < 0;
    if (cos_az_not_negative && sin_az_negative)
        az += 2 * PI;
    if (!cos_az_not_negative)
        az = PI - az;

    SunPosition result;
    result.el = std::clamp(degrees(el), -90.0, 90.0);
    // A hair below 2π rounds to 360 in degrees; -0.0 would print as "-0.000000".
    double az_deg = degrees(az) + 0.0;
    if (az_deg >= 360.0)
        az_deg -= 360.0;
    if (az_deg < 0.0)
        az_deg += 360.0;
    // A tiny negative angle plus 360 can round to exactly 360, which the half-open range excludes.
    result.az = az_deg < 360.0 ? az_deg : 0.0;
    return result;
}

double SunPositionCalc::calculate_brightness_multiplier(int window_count, int window_az,
                                                        double sun_elevation, double sun_azimuth,
                                                        double alpha) {
    const double light = std::max(0.0, sun_elevation + LIGHT_BELOW_HORIZON);
    if (window_count == 0)
        return 1.0;
    if (window_count == 1) {
        const int deg_delta = azimuth_delta(window_az, sun_azimuth);
        Log::print_line(sformat("waz=%d, saz=%f, delta=%d", window_az, sun_azimuth, deg_delta));
        // A window facing the sun takes the light in full, one facing away half of it: with light
        // 10 and alpha 2 the results are 1/121 and 1/36.
        const double azimuth_mult = 1.0 - deg_delta / 360.0;
        return std::pow(1.0 / (1.0 + light * azimuth_mult), alpha);
    }
    return std::pow(1.0 / (1.0 + light), alpha);
}
