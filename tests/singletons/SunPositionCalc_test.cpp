#include "singletons/SunPositionCalc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct Case {
    double unixtime;
    const char* utc;
    double lon;
    double lat;
    double el;
    double az;
};

// Four decimals, so half a unit of the last one.
constexpr double TOL4 = 0.00005;

const Case REFERENCE[] = {
    {1356177600, "2012-12-22 12:00 southern mid-latitude", 0, -41, 72.4311, 359.0787},
    {1356177600, "2012-12-22 12:00 just south of the equator", 0, -3, 69.5649, 180.7965},
    {1356177600, "2012-12-22 12:00 just north of the equator", 0, 3, 63.5654, 180.6247},
    {1356177600, "2012-12-22 12:00 northern mid-latitude", 0, 41, 25.5664, 180.3083},
    {1608544800, "2020-12-21 10:00 winter noon in the north", 22.8, 62.8, 3.5964, 173.7830},
    {1592690400, "2020-06-20 22:00 summer night", 22.8, 62.8, -3.5499, 352.9747},
    {1616220000, "2021-03-20 06:00 equinox morning", 22.8, 62.8, 9.3453, 108.8132},
    {946728000, "2000-01-01 12:00 the epoch itself", 0, 51.5, 15.4630, 179.2121},
    {0, "1970-01-01 00:00 negative day count", 0, 0, -66.9315, 181.9174},
    {1739653870, "2025-02-15 21:11:10 west longitude", -123.3731, 60.6336, 16.4908, 191.1105},
};

TEST(SunPosition, MatchesReferenceTable) {
    for (const Case& c : REFERENCE) {
        SCOPED_TRACE(c.utc);
        const SunPosition sun = SunPositionCalc::get_sun_position(c.unixtime, c.lon, c.lat);
        EXPECT_NEAR(sun.el, c.el, TOL4);
        EXPECT_NEAR(sun.az, c.az, TOL4);
    }
}

TEST(SunPosition, WorkedExampleToSixDecimals) {
    const SunPosition sun = SunPositionCalc::get_sun_position(1592647200, 22.8, 62.8);
    EXPECT_NEAR(sun.el, 50.301947, 0.0000005);
    EXPECT_NEAR(sun.az, 169.021562, 0.0000005);

    const json record = sun.to_json();
    ASSERT_TRUE(record.contains("el") && record.contains("az"));
    EXPECT_DOUBLE_EQ(record["el"].get<double>(), sun.el);
    EXPECT_DOUBLE_EQ(record["az"].get<double>(), sun.az);
}

TEST(SunPosition, IntegerAndRealTimesAgree) {
    const SunPosition whole = SunPositionCalc::get_sun_position(1592647200, 22.8, 62.8);
    const SunPosition later = SunPositionCalc::get_sun_position(1592647200.5, 22.8, 62.8);
    EXPECT_NEAR(whole.el, later.el, 0.01);
    EXPECT_NE(whole.el, later.el);
}

// Where the sun stands north of the observer just after noon the azimuth wraps to just below
// 360, never to a small negative number; south of the observer it stays near 180.
TEST(SunPosition, QuadrantAroundNoon) {
    const SunPosition north_sun = SunPositionCalc::get_sun_position(1356177600, 0, -41);
    EXPECT_GT(north_sun.az, 355.0);
    EXPECT_LT(north_sun.az, 360.0);

    const SunPosition south_sun = SunPositionCalc::get_sun_position(1356177600, 0, 41);
    EXPECT_NEAR(south_sun.az, 180.0, 1.0);

    // An hour before noon the northern sun stands a little east of north.
    const SunPosition morning = SunPositionCalc::get_sun_position(1356177600 - 3600, 0, -41);
    EXPECT_GT(morning.az, 0.0);
    EXPECT_LT(morning.az, 90.0);

    // The summer night sun at the default place still counts from north.
    const SunPosition night = SunPositionCalc::get_sun_position(1592690400, 22.8, 62.8);
    EXPECT_LT(night.el, 0.0);
    EXPECT_NEAR(night.az, 352.9747, TOL4);
}

// Before 2000 the day count is negative and so are the remainders before their correction; the
// results must still land where a positive count would put them. A day before and after the
// epoch the sun's position moves by less than a degree at the same clock time.
TEST(SunPosition, NegativeRemaindersAroundTheEpoch) {
    const double epoch = 946728000;
    const SunPosition before = SunPositionCalc::get_sun_position(epoch - 86400, 0, 51.5);
    const SunPosition at = SunPositionCalc::get_sun_position(epoch, 0, 51.5);
    const SunPosition after = SunPositionCalc::get_sun_position(epoch + 86400, 0, 51.5);
    EXPECT_NEAR(before.el, at.el, 1.0);
    EXPECT_NEAR(after.el, at.el, 1.0);
    EXPECT_NEAR(before.az, at.az, 1.0);
    EXPECT_NEAR(after.az, at.az, 1.0);

    // Unix time 0 runs every remainder negative, west longitudes push the local sidereal time
    // below zero too.
    const SunPosition west = SunPositionCalc::get_sun_position(0, -170, 0);
    EXPECT_GT(west.el, 0.0);
    EXPECT_GE(west.az, 0.0);
    EXPECT_LT(west.az, 360.0);
}

TEST(SunPosition, StaysInRangeEverywhere) {
    int checked = 0;
    for (double t = -1.0e9; t <= 4.0e9; t += 2.0e9 / 7 + 12345.678) {
        for (double lon = -180; lon <= 180; lon += 45) {
            for (double lat = -90; lat <= 90; lat += 22.5) {
                const SunPosition sun = SunPositionCalc::get_sun_position(t, lon, lat);
                SCOPED_TRACE(std::to_string(t) + " " + std::to_string(lon) + " " +
                             std::to_string(lat));
                ASSERT_FALSE(std::isnan(sun.el));
                ASSERT_FALSE(std::isnan(sun.az));
                ASSERT_GE(sun.el, -90.0);
                ASSERT_LE(sun.el, 90.0);
                ASSERT_GE(sun.az, 0.0);
                ASSERT_LT(sun.az, 360.0);
                ASSERT_FALSE(std::signbit(sun.az));
                ++checked;
            }
        }
    }
    // A day at the default place, minute by minute.
    for (double t = 1592611200; t < 1592611200 + 86400; t += 60) {
        const SunPosition sun = SunPositionCalc::get_sun_position(t, 22.8, 62.8);
        ASSERT_GE(sun.az, 0.0);
        ASSERT_LT(sun.az, 360.0);
        ASSERT_GE(sun.el, -90.0);
        ASSERT_LE(sun.el, 90.0);
        ++checked;
    }
    EXPECT_GT(checked, 1000);
}

} // namespace
