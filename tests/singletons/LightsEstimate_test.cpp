/*
 * Checks how brightness readings are turned into a number of lit lamps and the watts they use,
 * with daylight taken out. The first tests cover the parts: windows from a sensor record, the
 * multiplier from windows and sun, and the pure estimate with a fixed sun. The later ones run the
 * same path through a real store: a record gives the windows, a stored measurement gives the
 * reading, and the estimate returns the watts and leaves the on and off counts in the cache. Those
 * counts therefore belong to the latest estimate, so tests ask for the watts before they look at
 * them.
 */
#include "singletons/DataStore.h"
#include "singletons/LightsEstimate.h"
#include "singletons/SensorTypes.h"
#include "singletons/SunPositionCalc.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Printed lines, captured while alive. LogCapture would link the test services, and with them
// the whole sensor registry, which this test does not need.

// Instants at the default place (22.8 E, 62.8 N).
constexpr qint64 SUMMER_NIGHT = 1592690400; // sun at -3.55 degrees
constexpr qint64 WINTER_NOON = 1608544800;  // sun at 3.60 degrees
constexpr qint64 SUMMER_DAY = 1592647200;   // sun at 50.30 degrees, azimuth 169.02

// ---------------------------------------------------------------------------------------------
// Window queries

TEST(WindowQueries, CountAndDirectionFromTheSensorRecord) {
    // The sign of the field picks the case: -2 means no window, -1 several, and 0 or more one
    // window with a known direction, taken modulo 360, so 405 becomes 45. Another negative number
    // such as -7 still means one window, but with an unknown direction. Whole and real numbers are
    // treated alike.
    const json sensors = {
        {"none", {{"window_direction", -2}}},
        {"none_real", {{"window_direction", -2.0}}},
        {"multiple", {{"window_direction", -1}}},
        {"north", {{"window_direction", 0}}},
        {"south_real", {{"window_direction", 180.0}}},
        {"northwest", {{"window_direction", 315}}},
        {"odd_negative", {{"window_direction", -7}}},
        {"past_full_turn", {{"window_direction", 405}}},
        {"no_field", {{"name", "hall"}}},
        {"not_a_record", 12},
    };
    struct Case {
        const char* uuid;
        int count;
        int direction;
    } cases[] = {
        {"none", 0, -1},         {"none_real", 0, -1},      {"multiple", 2, -1},
        {"north", 1, 0},         {"south_real", 1, 180},    {"northwest", 1, 315},
        {"odd_negative", 1, -1}, {"past_full_turn", 1, 45}, {"no_field", 2, -1},
        {"not_a_record", 2, -1}, {"no_such_sensor", 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uuid);
        EXPECT_EQ(LightsEstimate::room_window_count(sensors, c.uuid), c.count);
        EXPECT_EQ(LightsEstimate::window_direction(sensors, c.uuid), c.direction);
    }
    // Null or an array in place of the sensor object must not throw; both queries then answer as
    // for an unknown sensor, with two windows and direction -1.
    EXPECT_EQ(LightsEstimate::room_window_count(json(), "north"), 2);
    EXPECT_EQ(LightsEstimate::window_direction(json::array(), "north"), -1);
}

TEST(WindowQueries, NonNumericDirectionIsUnknownAndLogged) {
    LogCapture log;
    const json sensors = {{"hall", {{"window_direction", "south"}}}};
    // Text in the field is handled like a missing field, so the room gets the two windows of an
    // unknown one, and a warning names the sensor.
    EXPECT_EQ(LightsEstimate::room_window_count(sensors, "hall"), 2);
    EXPECT_EQ(LightsEstimate::window_direction(sensors, "hall"), -1);
    EXPECT_TRUE(log.has(Log::Level::Warning, "Sensor 'hall' has a window_direction that is not "
                                             "a number, taking it as unknown"))
        << log.dump();
}

// ---------------------------------------------------------------------------------------------
// Brightness multiplier

TEST(BrightnessMultiplier, ByWindowsAndSunElevation) {
    // The expected values follow 1 / (1 + f x (el + 2.5))^alpha for a sun higher than -2.5
    // degrees, and 1 otherwise or without a window. f is 1 for two or more windows and 1 - delta /
    // 360 for one. Two windows at the horizon give 1 / 3.5^2 = 0.0816. One south window with delta
    // 10 and the sun at 50.3 gives f = 0.972 and 1 / 52.3^2 = 0.000365.
    struct Case {
        const char* what;
        int windows;
        int window_az;
        double el;
        double az;
        double alpha;
        double expected;
        // A tolerance of 0 asks for exactly 1.0, so in those rows the reading passes through with
        // no rounding at all. The others allow for the digits written in the table.
        double tolerance;
    } cases[] = {
        {"no window, high sun", 0, -2, 50.3, 169.0, 2.0, 1.0, 0.0},
        {"no window, night", 0, -2, -30.0, 0.0, 2.0, 1.0, 0.0},
        {"two windows, night", 2, -1, -3.5499, 352.97, 2.0, 1.0, 0.0},
        {"two windows, edge of daylight", 2, -1, -2.5, 90.0, 2.0, 1.0, 0.0},
        {"two windows, one below", 2, -1, -1.0, 90.0, 2.0, 0.16, 1e-12},
        {"two windows, horizon", 2, -1, 0.0, 90.0, 2.0, 0.0816, 0.00005},
        {"two windows, winter noon", 2, -1, 3.5964, 173.78, 2.0, 0.019857, 0.0000005},
        {"two windows, 10 degrees", 2, -1, 10.0, 90.0, 2.0, 0.00549, 0.000005},
        {"two windows, 30 degrees", 2, -1, 30.0, 90.0, 2.0, 0.00089, 0.000005},
        {"more windows count as two", 5, -1, 0.0, 90.0, 2.0, 0.0816, 0.00005},
        {"one window south, summer day", 1, 180, 50.301947, 169.021562, 2.0, 0.000365, 0.0000005},
        {"one window north, summer day", 1, 0, 50.301947, 169.021562, 2.0, 0.0012, 0.00005},
        {"one window, night", 1, 90, -10.0, 10.0, 2.0, 1.0, 0.0},
        {"alpha 0 leaves everything", 2, -1, 50.3, 169.0, 0.0, 1.0, 0.0},
        {"alpha 0 with one window", 1, 180, 50.3, 169.0, 0.0, 1.0, 0.0},
        {"alpha 1", 2, -1, 0.0, 90.0, 1.0, 1.0 / 3.5, 1e-12},
    };
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double m = SunPositionCalc::calculate_brightness_multiplier(c.windows, c.window_az,
                                                                          c.el, c.az, c.alpha);
        EXPECT_NEAR(m, c.expected, c.tolerance);
        // The multiplier may only reduce a reading. A value above 1 would turn a dark room into
        // one with a lamp on.
        EXPECT_LE(m, 1.0);
    }
}

// The direction difference is cut to whole degrees before the remainder; the diagnostic line
// shows it and goes out without time or level.
TEST(BrightnessMultiplier, DiagnosticLineWithWholeDegreeDelta) {
    // The rows show that window minus sun is cut downwards: 180 - 169.02 = 10.98 gives 10, while 0
    // - 0.5 gives -1 and is printed as 1. The result is the shorter way round the circle, so 0
    // against 359.5 gives 0 and the largest delta is 180.
    struct Case {
        int window_az;
        double sun_az;
        const char* line;
    } cases[] = {
        {180, 169.021562, "waz=180, saz=169.021562, delta=10"},
        {0, 359.5, "waz=0, saz=359.500000, delta=0"},
        {0, 0.5, "waz=0, saz=0.500000, delta=1"},
        {90, 100.5, "waz=90, saz=100.500000, delta=11"},
        {180, 169.9, "waz=180, saz=169.900000, delta=10"},
        {0, 169.021562, "waz=0, saz=169.021562, delta=170"},
        {315, 135.0, "waz=315, saz=135.000000, delta=180"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new capture for each case, so that the count of one line below refers to this call
        // alone.
        LogCapture log;
        SunPositionCalc::calculate_brightness_multiplier(1, c.window_az, 20.0, c.sun_az);
        // Has to be an ASSERT, because the next line reads element 0 and would go out of range on
        // an empty capture.
        ASSERT_EQ(log.lines().size(), 1u) << log.dump();
        EXPECT_EQ(log.lines()[0], c.line);
    }

    // A smaller delta lets more daylight in: the same sun damps a facing window more.
    const double facing = SunPositionCalc::calculate_brightness_multiplier(1, 0, 20.0, 359.5);
    const double opposite = SunPositionCalc::calculate_brightness_multiplier(1, 180, 20.0, 359.5);
    // At 20 degrees the sun term is 22.5. Facing the sun it counts in full, 1 + 22.5 = 23.5; with
    // delta 180 it counts half, 1 + 11.25 = 12.25. The call passes no alpha, so the squares also
    // fix its default at 2.
    EXPECT_NEAR(facing, 1.0 / (23.5 * 23.5), 1e-12);
    EXPECT_NEAR(opposite, 1.0 / (12.25 * 12.25), 1e-12);
}

TEST(BrightnessMultiplier, OnlyOneWindowPrintsTheLine) {
    LogCapture log;
    // Without a window, or with several, there is no single direction to compare with the sun, so
    // no delta is worked out and nothing is printed.
    SunPositionCalc::calculate_brightness_multiplier(0, -2, 20.0, 100.0);
    SunPositionCalc::calculate_brightness_multiplier(2, -1, 20.0, 100.0);
    EXPECT_TRUE(log.lines().empty()) << log.dump();
}

TEST(BrightnessMultiplier, WorkedExampleFromTheSunPosition) {
    // Worked out before the capture starts, so the single line expected below can only come from
    // the multiplier.
    const SunPosition sun = SunPositionCalc::get_sun_position(SUMMER_DAY, 22.8, 62.8);
    LogCapture log;
    const double m = SunPositionCalc::calculate_brightness_multiplier(1, 180, sun.el, sun.az);
    EXPECT_NEAR(m, 0.000365, 0.0000005);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "waz=180, saz=169.021562, delta=10");
}

// ---------------------------------------------------------------------------------------------
// The pure estimate, with the sun held still

// Worked numbers, alpha 2, thresholds 20 / 250, powers 40 / 120:
// - two windows (no record), sun at -1 degrees: 1 / (1 + 1.5)^2 = 0.16;
// - sun at 10 degrees, azimuth 90: two windows 1 / (1 + 12.5)^2 = 0.005487; one window east
//   (delta 0) the same; one window west (delta 180, azimuth factor 0.5) 1 / 7.25^2 = 0.019025.
TEST(LightsEstimatePure, WorkedTable) {
    const json sensors = {{"east", {{"window_direction", 90}}},
                          {"west", {{"window_direction", 270}}},
                          {"cellar", {{"window_direction", -2}}}};
    using R = LightsEstimate::LatestReading;
    const double now = 1'700'000'000;
    struct Case {
        const char* what;
        double el;
        std::vector<R> readings;
        // Watts, rooms with light on, rooms with light off. A fully lit room counts once under
        // "on" and adds 120 W instead of 40 W, so one full and one ordinary room give {160, 2,
        // ...}.
        LightsEstimate::Result expected;
        // How often the estimate may call sun_at: once for the whole run when at least one reading
        // is fresh, however many there are, and not at all when none is. The position is worth
        // sharing because it depends only on time and place.
        int sun_asked;
    } cases[] = {
        {"nothing at all", 10, {}, {0, 0, 0}, 0},
        {"only stale series: the sun is not asked", 10, {{"east", now - 901, 1e9}}, {0, 0, 0}, 0},
        // 1000 x 0.16 = 160 (on), 2000 x 0.16 = 320 (full), 100 x 0.16 = 16 (off)
        {"two windows at -1 degrees",
         -1,
         {{"a", now, 1000}, {"b", now - 900, 2000}, {"c", now, 100}},
         {160, 2, 1},
         1},
        // 5000 x 0.005487 = 27.4 (on); 5000 x 0.019025 = 95.1 (on); 15000 x 0.019025 = 285.4 (full)
        {"one window east and west at 10 degrees",
         10,
         {{"east", now, 5000}, {"west", now, 5000}, {"west", now, 15000}},
         {200, 3, 0},
         1},
        // 3000 x 0.005487 = 16.5 (off); a cellar has no window: 20 is off, 20.5 on
        {"edges",
         10,
         {{"east", now, 3000}, {"cellar", now, 20}, {"cellar", now, 20.5}},
         {40, 1, 2},
         1},
        // a series naming no sensor counts as two windows: 5000 x 0.005487 = 27.4 (on)
        {"series without a uuid", 10, {{std::nullopt, now, 5000}}, {40, 1, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int asked = 0;
        const auto sun_at = [&](double unixtime, double lon, double lat) {
            ++asked;
            // The callback gets the time of the estimate, not that of the reading, followed by
            // longitude and then latitude. Both are plain doubles, so only these checks would
            // notice them being swapped.
            EXPECT_EQ(unixtime, now);
            EXPECT_EQ(lon, 22.8);
            EXPECT_EQ(lat, 62.8);
            return SunPosition{c.el, 90.0};
        };
        LogCapture log;
        // Empty settings stand for the defaults: readings up to 900 s old count, so now - 900
        // takes part and now - 901 does not.
        EXPECT_EQ(LightsEstimate::estimate(c.readings, sensors, {}, now, sun_at), c.expected);
        EXPECT_EQ(asked, c.sun_asked);
    }
}

TEST(LightsEstimatePure, SettingsNumbersAreUsedAsGiven) {
    LightsEstimate::Settings settings;
    settings.longitude = 10;
    settings.latitude = 50;
    settings.sun_dampening_factor = 0; // every multiplier 1
    settings.sensor_max_report_interval = 60;
    settings.lights_on_power = 60.5;
    settings.lights_full_power = 200;
    settings.lights_on_th = 50;
    settings.lights_full_th = 100;
    const double now = 1'000'000;
    // Each reading sits on an edge: "a" is exactly 60 s old and still counts, and 101 is above
    // 100, so it adds 200 W. "b" at 100 is not above the full threshold and adds 60.5 W. "c" at 50
    // is not above the on threshold and counts as off. "d" is one second too old and is left out
    // of both counts.
    const std::vector<LightsEstimate::LatestReading> readings = {
        {"a", now - 60, 101}, {"b", now, 100}, {"c", now, 50}, {"d", now - 61, 1000}};
    const auto sun_at = [&](double, double lon, double lat) {
        EXPECT_EQ(lon, 10);
        EXPECT_EQ(lat, 50);
        return SunPosition{45, 180};
    };
    LogCapture log;
    EXPECT_EQ(LightsEstimate::estimate(readings, json::object(), settings, now, sun_at),
              (LightsEstimate::Result{260.5, 2, 1}));
}

// ---------------------------------------------------------------------------------------------
// The estimate over a real store

class LightsEstimateInStore : public ::testing::Test, protected TestServices {
protected:
    void start_at(qint64 now) {
        // The clock is set before the store starts, so that the store sees the chosen instant from
        // its first moment.
        clock.set_unix_time(now);
        start_store();
    }

    void set_window(const std::string& uuid, int direction) {
        // Replaces the sensor's whole record, so fields set earlier, such as a name, are gone
        // afterwards.
        store->set_sensor_record(uuid, json{{"window_direction", direction}});
    }

    // A brightness reading of `value`, `age` seconds old, recorded as a sensor's would be.
    void put_reading(const std::string& uuid, double value, qint64 age = 0) {
        // The age is taken off the clock's present time, so put_reading has to come after the
        // clock is set. The 2 is the measurement code, which together with the uuid makes up the
        // series key, as in "bare_2".
        store->store_measurement("brightness", uuid, 2, value, clock.unix_time() - age, false);
    }

    // Reads the count left in the cache and does not start an estimate itself.
    int lights_on() const { return store->cache().lights_on(); }
    int lights_off() const { return store->cache().lights_off(); }
};

TEST_F(LightsEstimateInStore, NoSeriesGivesNothing) {
    start_at(SUMMER_NIGHT);
    EXPECT_EQ(store->get_current_energy_use_of_lights(), 0.0);
    EXPECT_EQ(lights_on(), 0);
    EXPECT_EQ(lights_off(), 0);
    EXPECT_EQ(store->get_current("energy"), 250.0);

    // Counts left by an earlier estimate go back to 0 with the series.
    set_window("lamp", CompassDirection::NONE);
    put_reading("lamp", 300);
    EXPECT_EQ(store->get_current_energy_use_of_lights(), 120.0);
    EXPECT_EQ(store->get_number_of_active_lights_on(), 1);
    // Dropping the series is not enough to change the counts by itself in this test; the estimate
    // that follows finds no series and must write 0 over the earlier 1.
    store->clear_data("lamp");
    EXPECT_EQ(store->get_current_energy_use_of_lights(), 0.0);
    EXPECT_EQ(store->get_number_of_active_lights_on(), 0);
    EXPECT_EQ(lights_off(), 0);
}

TEST_F(LightsEstimateInStore, SeriesWithoutTimestampsTakeNoPart) {
    // Only a state file can hold such series.
    json record = DataStore::default_data();
    // This series has a value but no timestamp, the next one has neither list. The age of such a
    // reading cannot be known, so it counts neither as on nor as off, and the estimate must not
    // index into the empty list.
    record["brightness"]["bare_2"] = json{{"uuid", "bare"},
                                          {"code", 2},
                                          {"values", json::array({300})},
                                          {"timestamps", json::array()}};
    record["brightness"]["broken_2"] = json{{"uuid", "broken"}, {"code", 2}};
    // The file must be written before start_at, because the store reads it while starting.
    ASSERT_TRUE(write_file(paths.sensordata_file(), QByteArray::fromStdString(record.dump())));
    start_at(SUMMER_NIGHT);
    EXPECT_EQ(store->get_current_energy_use_of_lights(), 0.0);
    EXPECT_EQ(lights_on(), 0);
    EXPECT_EQ(lights_off(), 0);
}

TEST_F(LightsEstimateInStore, NoWindowMeansLampLightByDayAndNight) {
    for (const qint64 now : {SUMMER_NIGHT, SUMMER_DAY, WINTER_NOON}) {
        SCOPED_TRACE(now);
        // Each round starts the store again at another instant, so the record and the reading have
        // to be written anew.
        start_at(now);
        set_window("lamp", CompassDirection::NONE);
        put_reading("lamp", 300);
        EXPECT_EQ(store->get_current_energy_use_of_lights(), 120.0);
        EXPECT_EQ(lights_on(), 1);
        EXPECT_EQ(lights_off(), 0);
    }
}

// A sensor without a record, or one left at the default direction, sits in a room with two
// windows: the low winter sun already damps 300 to about 6.
TEST_F(LightsEstimateInStore, UnknownRoomsHaveTwoWindows) {
    start_at(WINTER_NOON);
    store->set_sensor_record("default", json{{"name", "kitchen"}});
    // At 3.6 degrees two windows give a multiplier of 0.0199, so 300 becomes about 6, below the
    // threshold of 20. The three rooms come to this in different ways: a record without a
    // direction, no record at all, and MULTIPLE.
    put_reading("default", 300);
    put_reading("unregistered", 300);
    set_window("multiple", CompassDirection::MULTIPLE);
    put_reading("multiple", 300);
    EXPECT_EQ(store->get_current_energy_use_of_lights(), 0.0);
    EXPECT_EQ(lights_on(), 0);
    EXPECT_EQ(lights_off(), 3);

    // With the sun 2.5 degrees or more below the horizon the same readings are lamp light.
    clock.set_unix_time(SUMMER_NIGHT);
    EXPECT_EQ(store->get_current_energy_use_of_lights(), 360.0);
    EXPECT_EQ(lights_on(), 3);
    EXPECT_EQ(lights_off(), 0);
}

// The estimate keeps each room as it was last told; whatever road a change to a sensor's windows
// takes, the next estimate already counts the room as it now is. At winter noon 300 is lamp
// light in a room without windows and daylight through two.
struct WindowRoad {
    const char* name;
    // Takes the services and the new direction, so that one test body can try every way of
    // changing a room. The direction is json because that is how it is stored in the record.
    std::function<void(TestServices&, const json& direction)> set;
};

class WindowChange : public LightsEstimateInStore,
                     public ::testing::WithParamInterface<WindowRoad> {};

TEST_P(WindowChange, MovesTheRoomAtTheNextEstimate) {
    clock.set_unix_time(WINTER_NOON);
    start();
    set_window("lamp", CompassDirection::NONE);
    put_reading("lamp", 300);
    // This first estimate matters beyond its result: it makes the store take in the room without
    // windows, so that a later change has something outdated to replace. If it fails, the checks
    // below would prove nothing.
    ASSERT_EQ(store->get_current_energy_use_of_lights(), 120.0);

    // No new reading is stored, so only the changed windows can alter the result: 300 counts fully
    // without windows and as about 6 through two. Going back to NONE checks that the change is
    // noticed in both directions.
    GetParam().set(*this, CompassDirection::MULTIPLE);
    EXPECT_EQ(store->get_current_energy_use_of_lights(), 0.0);
    EXPECT_EQ(lights_off(), 1);
    GetParam().set(*this, CompassDirection::NONE);
    EXPECT_EQ(store->get_current_energy_use_of_lights(), 120.0);
    EXPECT_EQ(lights_on(), 1);
}

// The lambda at the end turns each road's name into part of the test name, so the names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Roads, WindowChange,
    ::testing::Values(
        WindowRoad{"EditOfTheRecord",
                   [](TestServices& s, const json& direction) {
                       s.store->edit_sensor_record(
                           "lamp", [&](json& record) { record["window_direction"] = direction; });
                   }},
        WindowRoad{"RecordReplaced",
                   [](TestServices& s, const json& direction) {
                       s.store->set_sensor_record("lamp", {{"window_direction", direction}});
                   }},
        WindowRoad{"RegistrySetting",
                   [](TestServices& s, const json& direction) {
                       s.sensors->set_sensor_configuration("lamp", "window_direction", direction);
                   }},
        WindowRoad{"RecordRemovedOrAdded",
                   [](TestServices& s, const json& direction) {
                       // Without a record the room has two windows, as MULTIPLE says.
                       if (direction == CompassDirection::MULTIPLE)
                           s.store->remove_sensor_record("lamp");
                       else
                           s.store->set_sensor_record("lamp", {{"window_direction", direction}});
                   }}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(LightsEstimateInStore, OneWindowFacingTheSunIsDampedMost) {
    start_at(SUMMER_DAY);
    // Corrected: 300000 x 0.000365 = 109.5 (on) facing south, 300000 x 0.0012 = 360 (full)
    // facing north.
    set_window("south", CompassDirection::SOUTH);
    put_reading("south", 300000);
    LogCapture log;
    EXPECT_EQ(store->get_current_energy_use_of_lights(), 40.0);
    EXPECT_TRUE(log.contains("waz=180, saz=169.021562, delta=10")) << log.dump();

    // The uuid stays "south" while its window now faces north. The stored 300000 is used again,
    // and with delta 170 in place of 10 it is damped less and passes the threshold of 250.
    set_window("south", CompassDirection::NORTH);
    // Drops the line of the first estimate, so that the check below can only be met by the second
    // one.
    log.clear();
    EXPECT_EQ(store->get_current_energy_use_of_lights(), 120.0);
    EXPECT_TRUE(log.contains("waz=0, saz=169.021562, delta=170")) << log.dump();
}

TEST_F(LightsEstimateInStore, ThresholdsAreStrict) {
    start_at(SUMMER_NIGHT);
    struct Case {
        double value;
        double watts;
        int on;
    } cases[] = {
        {0, 0, 0}, {20, 0, 0}, {20.001, 40, 1}, {250, 40, 1}, {250.001, 120, 1}, {1e6, 120, 1},
    };
    set_window("lamp", CompassDirection::NONE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The clock stands still, so these readings share one timestamp; the one stored last is
        // the one that counts.
        put_reading("lamp", c.value);
        EXPECT_EQ(store->get_current_energy_use_of_lights(), c.watts);
        EXPECT_EQ(lights_on(), c.on);
        // There is a single room and its reading is fresh, so it is either on or off and the two
        // counts add up to 1.
        EXPECT_EQ(lights_off(), 1 - c.on);
    }
}

TEST_F(LightsEstimateInStore, CountsAndAddsUpTheRooms) {
    start_at(SUMMER_NIGHT);
    for (const char* uuid : {"a", "b", "c"})
        set_window(uuid, CompassDirection::NONE);
    // 300 is above 250 and adds 120 W, 100 lies between the thresholds and adds 40 W, and 5 is off
    // and adds nothing: 160 W with two rooms on.
    put_reading("a", 300);
    put_reading("b", 100);
    put_reading("c", 5);
    EXPECT_EQ(store->get_current_energy_use_of_lights(), 160.0);
    EXPECT_EQ(lights_on(), 2);
    EXPECT_EQ(lights_off(), 1);
    EXPECT_EQ(store->get_number_of_active_lights_on(), 2);
}

TEST_F(LightsEstimateInStore, StaleSeriesCountNeitherWay) {
    start_at(SUMMER_NIGHT);
    set_window("fresh", CompassDirection::NONE);
    set_window("edge", CompassDirection::NONE);
    set_window("stale_on", CompassDirection::NONE);
    set_window("stale_off", CompassDirection::NONE);
    put_reading("fresh", 300);
    put_reading("edge", 100, 900);
    // One second past the limit. Of the two stale rooms one would be on and the other off, so a
    // stale room counted by mistake would show in either number.
    put_reading("stale_on", 300, 901);
    put_reading("stale_off", 5, 901);
    EXPECT_EQ(store->get_current_energy_use_of_lights(), 160.0);
    EXPECT_EQ(lights_on(), 2);
    EXPECT_EQ(lights_off(), 0);

    // With the limit at 60 s the room read 900 s ago drops out as well, which leaves the 120 W of
    // "fresh". The store is not restarted, so the limit is read again at each estimate.
    edit_settings(*store,
                  [&](json& edited) { edited["config"]["sensor_max_report_interval"] = 60; });
    EXPECT_EQ(store->get_current_energy_use_of_lights(), 120.0);
    EXPECT_EQ(lights_on(), 1);
}

TEST_F(LightsEstimateInStore, DampeningFactorZeroTurnsCorrectionOff) {
    start_at(SUMMER_DAY);
    put_reading("unregistered", 300);
    EXPECT_EQ(store->get_current_energy_use_of_lights(), 0.0);
    // An exponent of 0 makes the multiplier 1 at any height of the sun. The same 300, damped to
    // about 0.1 before, now counts in full and is above 250.
    edit_settings(*store, [&](json& edited) { edited["config"]["sun_dampening_factor"] = 0; });
    EXPECT_EQ(store->get_current_energy_use_of_lights(), 120.0);
}

// The place, the powers and the thresholds are read from the settings at every run; the
// thresholds are per room and do not grow with the household.
TEST_F(LightsEstimateInStore, ReadsPlacePowersAndThresholdsAsStored) {
    start_at(SUMMER_DAY);
    put_reading("unregistered", 300);
    EXPECT_EQ(store->get_current_energy_use_of_lights(), 0.0);
    // 10:00 UTC is midnight in the middle of the Pacific.
    edit_settings(*store, [&](json& edited) {
        edited["config"]["longitude"] = -157.8;
        edited["config"]["latitude"] = 21.3;
    });
    EXPECT_EQ(store->get_current_energy_use_of_lights(), 120.0);

    edit_settings(*store, [&](json& edited) { edited["config"]["lights_full_power"] = 200; });
    EXPECT_EQ(store->get_current_energy_use_of_lights(), 200.0);

    edit_settings(*store, [](json& edited) {
        edited["config"]["household_size"] = 3;
        edited["config"]["lights_on_power"] = 60.5;
    });
    // 50 is above the on threshold of 20 but below 3 x 20 = 60, so a threshold that grew with the
    // household of three would turn this lamp off. Expecting 60.5 W shows that it does not.
    put_reading("unregistered", 50);
    EXPECT_EQ(store->get_current_energy_use_of_lights(), 60.5);
    // The comparison is strict, so a reading of exactly 50 is now off.
    edit_settings(*store,
                  [](json& edited) { edited["config"]["thresholds"]["lights_on_th"] = 50.0; });
    EXPECT_EQ(store->get_current_energy_use_of_lights(), 0.0);
    EXPECT_EQ(lights_off(), 1);

    // Members missing from an accepted file fall back to the defaults.
    edit_settings(*store, [](json& edited) {
        json& config = edited["config"];
        config.erase("lights_on_power");
        config["thresholds"].erase("lights_on_th");
        config.erase("longitude");
        config.erase("latitude");
    });
    // Twelve hours later it is about midday at the Pacific position, where 100 would be damped to
    // nothing. The 40 W therefore show the default place, where it is night, as well as the
    // default power instead of 60.5. The reading is stored again because the old one is stale by
    // now.
    clock.set_unix_time(SUMMER_NIGHT);
    put_reading("unregistered", 100);
    EXPECT_EQ(store->get_current_energy_use_of_lights(), 40.0);
}

// A recorded brightness reading refreshes the counts and puts the lamps' watts on top of the
// energy current value.
TEST_F(LightsEstimateInStore, RecordedReadingRaisesTheEnergyCurrentValue) {
    start_at(SUMMER_NIGHT);
    set_window("lamp", CompassDirection::NONE);
    EXPECT_EQ(store->get_current("energy"), 250.0);
    store->store_measurement("brightness", "lamp", 2, 300, clock.unix_time(), false);
    // Recording the reading was enough: the test asked for no estimate, yet the energy value
    // already includes the lamp.
    EXPECT_EQ(store->get_current("energy"), 250.0 + 120.0);
    EXPECT_EQ(store->get_number_of_active_lights_on(), 1);
    EXPECT_EQ(lights_off(), 0);

    clock.advance(60);
    store->store_measurement("brightness", "lamp", 2, 100, clock.unix_time(), false);
    // The watts of the new estimate replace those of the last one: 250 + 40, not 250 + 120 + 40.
    // When the lamp goes off, the value returns to the plain 250.
    EXPECT_EQ(store->get_current("energy"), 250.0 + 40.0);

    clock.advance(60);
    store->store_measurement("brightness", "lamp", 2, 10, clock.unix_time(), false);
    EXPECT_EQ(store->get_current("energy"), 250.0);
    EXPECT_EQ(store->get_number_of_active_lights_on(), 0);
    EXPECT_EQ(lights_off(), 1);
}

// Series read back from the state file hold reals; a fresh start counts the lamps at once.
TEST_F(LightsEstimateInStore, CountsAfterARestart) {
    start_at(SUMMER_NIGHT);
    set_window("lamp", CompassDirection::NONE);
    store->store_measurement("brightness", "lamp", 2, 300, clock.unix_time(), false);
    // Waits until the files are written; the store is destroyed next and the new one has only
    // those files to start from.
    store->save_state_to_files_and_wait();
    store.reset();
    // Ten seconds is well within the 900 s limit, so the reading is still fresh after the restart.
    clock.advance(10);
    start_store();
    EXPECT_EQ(store->get_number_of_active_lights_on(), 1);
    // 250 + 120, as before the restart. The lamps' watts must not be added a second time to a
    // saved value that already holds them, which would give 490.
    EXPECT_EQ(store->get_current("energy"), 370.0);
}

} // namespace
