/*
 * Runs a SensorManager against a clock the tests move by hand and checks which state a sensor ends
 * up in as silence grows. Readings or ready-made records go into the store, the clock advances,
 * and a refresh then picks the state from the stored state, the time since the last reading, the
 * time since online_since and the sensor's update interval. A reading sets MEASURING by itself,
 * without a refresh. The later tests cover the refresh made by the start and the figures counted
 * over the whole registry.
 */
#include "support/TestSupport.h"

#include "singletons/SensorManager.h"

namespace {

using namespace SensorState;

class SensorHealthTest : public ::testing::Test {
protected:
    // Both members exist before this body runs, so the log also captures what the start writes.
    SensorHealthTest() { s.start(); }

    SensorManager& sensors() { return *s.sensors; }
    json record(const std::string& uuid) { return sensor_record(*s.store, uuid); }
    qint64 now() const { return s.clock.unix_time(); }
    void reading(const std::string& uuid, qint64 timestamp) {
        sensors().record_measurement_value("10.0.0.3", "t", uuid, 1, 20.0, timestamp);
    }
    // One refresh covers the whole registry, so after this call a plain get_sensor_state on
    // another sensor also returns an up-to-date state.
    int refreshed_state(const std::string& uuid) {
        sensors().refresh_sensor_states();
        return sensors().get_sensor_state(uuid);
    }

    TestServices s;
    // Must stay below s: it takes the address of the clock inside s, and members are built in
    // order of declaration and destroyed in reverse.
    LogCapture log{&s.clock};
};

// Each rule in its place: a record is set up relative to now and the start, then refreshed once.
TEST_F(SensorHealthTest, RefreshAppliesTheFirstMatchingRule) {
    struct Case {
        const char* what;
        // A double, so that the refresh meets states as reals, such as 5.0 for SENDING_ACK, like
        // those in the settings file further down.
        double state;
        qint64 since_last_update;
        qint64 since_app_on;
        double update_interval;
        int expected;
    };
    // The order of the rules shows where two could apply: a kept state wins over everything, and a
    // reading at most 1 s old wins over the start. With no interval set the limit is 900 s and
    // must be exceeded: 900 is still MEASURING, 901 is lost. An interval of 60 gives 1.2 x 60 =
    // 72, so 72 passes and 73 is lost. A sensor last heard at or before the start stays UNKNOWN
    // until the start is 900 s old.
    const Case cases[] = {
        {"sending ack is kept even when just heard", 5.0, 0, 5000, 0, SENDING_ACK},
        {"receiving settings is kept even when lost", 4.0, 5000, 5000, 10, RECIEVING_SETTINGS},
        {"heard this second", 0, 0, 5000, 0, JUST_UPDATED},
        {"heard a second ago", 3.0, 1, 5000, 0, JUST_UPDATED},
        {"stamped in the future", 3, -50, 5000, 0, JUST_UPDATED},
        {"just updated passes through measuring, however long silent", 1.0, 5000, 5000, 10,
         MEASURING},
        {"heard before the start, shortly after it", 2.0, 100, 50, 0, UNKNOWN},
        {"lost before the start, shortly after it", 3.0, 2000, 899, 0, UNKNOWN},
        {"heard exactly at the start", 2, 899, 899, 0, UNKNOWN},
        {"heard at the start, start long ago, not yet over the limit", 2, 900, 900, 0, MEASURING},
        {"over the report limit", 2, 901, 5000, 0, CONNECTION_LOST},
        {"over the limit while unknown", 0, 901, 5000, 0, CONNECTION_LOST},
        {"within 1.2 x the interval", 2, 72, 5000, 60, MEASURING},
        {"beyond 1.2 x the interval", 2.0, 73, 5000, 60.0, CONNECTION_LOST},
        {"negative interval counts as unset", 2, 800, 5000, -5, MEASURING},
        {"quiet but within limits keeps unknown", 0, 5, 5000, 0, UNKNOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The clock stands still during the loop; the start is moved back instead, so both ages
        // are exact for every row. The same probe record is overwritten each time.
        s.store->online_since = now() - c.since_app_on;
        json r = SensorManager::default_sensor_values();
        r["uuid"] = "probe";
        r["state"] = c.state;
        r["last_recvd_timestamp"] = double(now() - c.since_last_update);
        r["update_interval"] = c.update_interval;
        s.store->set_sensor_record("probe", r);
        EXPECT_EQ(refreshed_state("probe"), c.expected);
        // A state the refresh writes is the whole ordinal; a state it leaves stays as read.
        if (double(c.expected) != c.state) {
            EXPECT_TRUE(record("probe")["state"].is_number_integer());
        }
    }
}

TEST_F(SensorHealthTest, ReportLimitComesFromTheSettings) {
    edit_settings(*s.store,
                  [&](json& edited) { edited["config"]["sensor_max_report_interval"] = 100.0; });
    // Puts the reading after the start; one stamped exactly at the start would refresh to UNKNOWN
    // instead of MEASURING.
    s.clock.advance(1);
    reading("a", now());
    s.clock.advance(100);
    EXPECT_EQ(refreshed_state("a"), MEASURING);
    s.clock.advance(1);
    EXPECT_EQ(refreshed_state("a"), CONNECTION_LOST);
}

TEST_F(SensorHealthTest, ReadingThenRefreshesOverTime) {
    s.clock.advance(1);
    reading("a", now());
    EXPECT_EQ(sensors().get_sensor_state("a"), MEASURING);
    EXPECT_EQ(refreshed_state("a"), JUST_UPDATED);
    s.clock.advance(1);
    EXPECT_EQ(refreshed_state("a"), JUST_UPDATED);
    s.clock.advance(1);
    EXPECT_EQ(refreshed_state("a"), MEASURING);
    // The silence is now 1 + 1 + 898 = 900 s, exactly at the limit; one more second goes over it.
    s.clock.advance(898);
    EXPECT_EQ(refreshed_state("a"), MEASURING);
    s.clock.advance(1);
    EXPECT_EQ(refreshed_state("a"), CONNECTION_LOST);
    reading("a", now());
    EXPECT_EQ(sensors().get_sensor_state("a"), MEASURING);
}

TEST_F(SensorHealthTest, ReadingStampedBeforeTheStartIsUnknownAfterRefresh) {
    s.clock.advance(30);
    // The reading sets MEASURING whatever its stamp. The refresh then sees a stamp from before a
    // start that is only 30 s old, and falls back to UNKNOWN.
    reading("early", s.store->online_since - 60);
    EXPECT_EQ(sensors().get_sensor_state("early"), MEASURING);
    EXPECT_EQ(refreshed_state("early"), UNKNOWN);
}

TEST_F(SensorHealthTest, SensorOnlyNamedBySettingsIsUnknownThenLost) {
    // Reading or writing a setting is enough to register a sensor, though it has never been heard.
    // The 60 s interval given to quiet2 does not make it lost any sooner: until the start is 900 s
    // old, both are UNKNOWN.
    sensors().get_sensor_setting("quiet", "state");
    sensors().set_sensor_configuration("quiet2", "update_interval", 60);
    s.clock.advance(899);
    EXPECT_EQ(refreshed_state("quiet"), UNKNOWN);
    EXPECT_EQ(sensors().get_sensor_state("quiet2"), UNKNOWN);
    s.clock.advance(1);
    EXPECT_EQ(refreshed_state("quiet"), CONNECTION_LOST);
    EXPECT_EQ(sensors().get_sensor_state("quiet2"), CONNECTION_LOST);
}

// A saved state is brought up to date by the start itself; a kept state survives until a reading.
TEST(SensorHealthFromFile, StartRefreshesStoredStates) {
    TestServices s;
    const qint64 yesterday = s.clock.unix_time() - 86400;
    json settings = DataStore::default_settings(s.clock.unix_time());
    settings["sensors"] = {
        {"old", {{"uuid", "old"}, {"state", 2.0}, {"last_recvd_timestamp", double(yesterday)}}},
        {"lost", {{"uuid", "lost"}, {"state", 3.0}, {"last_recvd_timestamp", double(yesterday)}}},
        {"acking", {{"uuid", "acking"}, {"state", 5.0}, {"last_recvd_timestamp", 0.0}}},
        {"bare", json::object()},
    };
    // Has to be written before s.start(), which loads it.
    ASSERT_TRUE(write_file(s.paths.settings_file(), QByteArray::fromStdString(settings.dump())));
    s.start();
    SensorManager& sensors = *s.sensors;

    EXPECT_EQ(sensors.get_sensor_state("old"), UNKNOWN);
    EXPECT_EQ(sensors.get_sensor_state("lost"), UNKNOWN);
    EXPECT_EQ(sensors.get_sensor_state("acking"), SENDING_ACK);
    EXPECT_EQ(sensors.get_sensor_state("bare"), UNKNOWN);
    EXPECT_DOUBLE_EQ(sensors.get_portion_of_sensors_not_connected(), 0.0);

    // No explicit refresh is made here: asking for the share brings the states up to date first.
    s.clock.advance(899);
    EXPECT_DOUBLE_EQ(sensors.get_portion_of_sensors_not_connected(), 0.0);
    s.clock.advance(1);
    // old, lost and bare are lost; acking keeps its state.
    EXPECT_DOUBLE_EQ(sensors.get_portion_of_sensors_not_connected(), 3.0 / 4.0);
    EXPECT_EQ(sensors.get_sensor_state("acking"), SENDING_ACK);

    sensors.record_measurement_value("10.0.0.3", "t", "acking", 1, 20, s.clock.unix_time());
    EXPECT_EQ(sensors.get_sensor_state("acking"), MEASURING);
}

TEST_F(SensorHealthTest, ShareOfLostSensors) {
    EXPECT_DOUBLE_EQ(sensors().get_portion_of_sensors_not_connected(), 0.0);

    s.clock.advance(1);
    for (const char* uuid : {"a", "b", "c"})
        reading(uuid, now());
    // The second readings come 500 s after the first, which also gives b and c an inferred
    // interval of 500 and a limit of 1.2 x 500 = 600 s. Their 450 s of silence is within that, and
    // the final 901 s is beyond it and beyond 900 as well.
    s.clock.advance(500);
    reading("b", now());
    reading("c", now());
    s.clock.advance(450);
    // a: 950 s quiet; b, c: 450 s.
    EXPECT_DOUBLE_EQ(sensors().get_portion_of_sensors_not_connected(), 1.0 / 3.0);
    s.clock.advance(451);
    EXPECT_DOUBLE_EQ(sensors().get_portion_of_sensors_not_connected(), 1.0);
}

TEST_F(SensorHealthTest, LowBatteryCounts) {
    EXPECT_EQ(sensors().get_numer_of_low_battery_warnings(), 0);
    EXPECT_FALSE(sensors().has_low_battery("nobody"));
    EXPECT_EQ(sensors().get_sensor_state("nobody"), UNKNOWN);
    EXPECT_TRUE(sensors().get_registered_sensor_list().empty()) << "queries register nobody";

    for (const char* uuid : {"x", "y", "z"})
        sensors().record_measurement_value("10.0.0.3", "v", uuid, 1024, 3.9, now());
    sensors().record_measurement_value("10.0.0.3", "v", "x", 1024, 3.2, now() + 5);
    // The count follows the stored flag, not the last voltage: z reported a healthy 3.9 and still
    // counts. Set after the readings, because a 3.9 V reading would clear the flag again.
    sensors().set_sensor_configuration("z", "low_battery_warning", true);
    EXPECT_EQ(sensors().get_numer_of_low_battery_warnings(), 2);
    EXPECT_TRUE(sensors().has_low_battery("x"));
    EXPECT_FALSE(sensors().has_low_battery("y"));
}

} // namespace
