/*
 * Feeds raw readings to a SensorManager and checks what reaches the store: converted values in the
 * series, and the sensor's record with its state, flags, address, interval and battery warning. A
 * reading registers its sensor, is converted by its code and the sensor's settings, and lands in
 * the series named uuid_code within the map its type selects. Absolute meter codes go through an
 * in-memory cache of the last raw value, so only differences are stored. The remaining tests cover
 * settings access, removal, a full registry and damaged records loaded from the settings file.
 */
#include "support/TestSupport.h"

#include "singletons/SensorManager.h"

#include <cmath>

namespace {

class SensorManagerTest : public ::testing::Test {
protected:
    SensorManagerTest() { s.start(); }

    // Goes through s on each call instead of keeping a reference, because some tests call
    // s.restart() halfway.
    SensorManager& sensors() { return *s.sensors; }
    json record(const std::string& uuid) { return sensor_record(*s.store, uuid); }
    qint64 now() const { return s.clock.unix_time(); }

    // The stored values of one series, empty when the series does not exist.
    std::vector<double> values(const std::string& type, const std::string& key) {
        const auto series = s.store->series(type, key);
        return series ? series->values() : std::vector<double>();
    }
    // The store keeps a rate average for cumulative amounts only.
    bool averaged_as_cumulative(const std::string& type, const std::string& key) {
        return s.store->cache().last_rate(type, key).rate.has_value();
    }

    TestServices s;
    // Declared after s because it uses the clock inside s, and complete before the constructor
    // body starts the services.
    LogCapture log{&s.clock};
};

// Builds the message logged when a raw meter value has no cached predecessor to subtract. Three
// tests look for it to tell a cached reading from a stored one.
std::string first_meter_line(const std::string& uuid, int code) {
    return "First absolute cumulative measurement of this sessionfrom " + uuid + " with code " +
           std::to_string(code) + ", caching it but not storing.";
}

TEST_F(SensorManagerTest, ConvertsEachCodeBySensorSettings) {
    struct Case {
        int code;
        // Null leaves the sensor on its default settings.
        const char* setting;
        double setting_value;
        std::vector<double> raw;
        // One shorter than raw for codes that store differences, since their first reading is only
        // cached.
        std::vector<double> stored;
        bool cumulative;
    };
    // All go to the energy series: the type picks the map, the code the conversion.
    const Case cases[] = {
        {SensorCodeFlags::TEMP,
         "local_temp_correction",
         -1.5,
         {21.0, 22.0, 23.0},
         {19.5, 20.5, 21.5},
         false},
        {SensorCodeFlags::FLUSH, nullptr, 0, {2, 1, 3}, {10.0, 5.0, 15.0}, true},
        {SensorCodeFlags::ELECTRICITY_USE,
         "energy_pulse_Wh",
         2.5,
         {3, 4, 1},
         {7.5, 10.0, 2.5},
         true},
        {SensorCodeFlags::WATER_USE, nullptr, 0, {150, 300, 100}, {1.5, 3.0, 1.0}, true},
        {SensorCodeFlags::TRASH, nullptr, 0, {10, 10.5, 12}, {0.5, 1.5}, true},
        {SensorCodeFlags::ELECTRICITY_METER, nullptr, 0, {500, 512, 530}, {12, 18}, true},
        {SensorCodeFlags::WATER_METER, nullptr, 0, {7, 9, 15}, {2, 6}, true},
        {SensorCodeFlags::VOLTAGE, nullptr, 0, {3.7, 3.8, 3.6}, {3.7, 3.8, 3.6}, false},
        {SensorCodeFlags::BRIGHTNESS,
         "flush_volume_liters",
         9,
         {100, 200, 300},
         {100, 200, 300},
         false},
        {SensorCodeFlags::DISTANCE, "local_temp_correction", 4, {1, 2, 3}, {1, 2, 3}, false},
        {SensorCodeFlags::ENTRY, nullptr, 0, {1, 0, 1}, {1, 0, 1}, false},
        {SensorCodeFlags::END_OF_SENSOR_TYPES, nullptr, 0, {4, 5, 6}, {4, 5, 6}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        // A sensor of its own for each code keeps settings and cached meter values from leaking
        // into the next row.
        const std::string uuid = "dev" + std::to_string(c.code);
        if (c.setting)
            sensors().set_sensor_configuration(uuid, c.setting, c.setting_value);
        for (size_t i = 0; i < c.raw.size(); ++i)
            sensors().record_measurement_value("10.0.0.2", "e", uuid, c.code, c.raw[i],
                                               now() + qint64(i) * 10);
        const std::string key = uuid + "_" + std::to_string(c.code);
        const auto stored = values("energy", key);
        // Stops the test on a mismatch, because the loop below indexes c.stored by the size of
        // stored.
        ASSERT_EQ(stored.size(), c.stored.size()) << log.dump();
        for (size_t i = 0; i < stored.size(); ++i)
            EXPECT_DOUBLE_EQ(stored[i], c.stored[i]) << i;
        EXPECT_EQ(averaged_as_cumulative("energy", key), c.cumulative);
    }
}

// The short type "t" and the full name "temperature" must select the same map; otherwise the two
// readings would end up in separate series.
TEST_F(SensorManagerTest, ShorthandAndNameReachTheSameSeries) {
    sensors().record_measurement_value("10.0.0.2", "t", "kitchen", 1, 21.0, now());
    sensors().record_measurement_value("10.0.0.2", "temperature", "kitchen", 1, 23.0, now() + 10);
    EXPECT_EQ(values("temperature", "kitchen_1"), (std::vector<double>{21.0, 23.0}));
    EXPECT_DOUBLE_EQ(s.store->get_current("temperature"), 23.0);
}

// A first absolute count says nothing about use since the last report, so it is cached under uuid
// and code and no series is created. Registration still happens in full: the record gets its
// defaults plus the address, flag, stamp and state of this reading.
TEST_F(SensorManagerTest, FirstMeterReadingRegistersAndCachesOnly) {
    const qint64 stamp = now() - 30;
    sensors().record_measurement_value("192.168.1.7", "e", "meter", 32, 500, stamp);

    const json& r = record("meter");
    EXPECT_EQ(r["uuid"], "meter");
    EXPECT_EQ(r["state"].get<double>(), SensorState::MEASURING);
    EXPECT_EQ(r["active_sensor_flags"].get<double>(), 32);
    EXPECT_EQ(r["ip_address"], "192.168.1.7");
    EXPECT_EQ(r["last_recvd_timestamp"].get<double>(), double(stamp));
    EXPECT_EQ(r["update_interval"].get<double>(), 0);
    EXPECT_EQ(r["flush_volume_liters"].get<double>(), 5.0);
    EXPECT_TRUE(log.has(Log::Level::Info, first_meter_line("meter", 32))) << log.dump();
    EXPECT_FALSE(s.store->series("energy", "meter_32"));
    // The raw count is kept here, not a converted value, so the next reading can be subtracted
    // from it.
    EXPECT_EQ(sensors().cached_cumulative_raw_values["meter"][32], 500);

    // The flags collect every code, also when the stored flags came back from a file as a real.
    set_sensor_member(*s.store, "meter", "active_sensor_flags", 32.0);
    sensors().record_measurement_value("192.168.1.8", "v", "meter", 1024, 3.9, stamp + 1);
    // Each code is a bit of its own, so combining 32 and 1024 gives 1056, and the earlier code is
    // not lost.
    EXPECT_EQ(record("meter")["active_sensor_flags"].get<double>(), 32 + 1024);
    // The address follows the latest reading.
    EXPECT_EQ(record("meter")["ip_address"], "192.168.1.8");
}

// 500 is only cached, and 512 stores 12. The drop to 505 counts as a reset: it stores 0 instead of
// -7, and 505 becomes the new base, so 510 stores 5. The cache lives in memory only, so after a
// restart 600 is cached again and the rise from 510 is not stored; 604 then stores 4.
TEST_F(SensorManagerTest, MeterDifferencesSurviveResetsAndRestartRecachesThem) {
    for (double raw : {500.0, 512.0, 505.0, 510.0}) {
        sensors().record_measurement_value("10.0.0.2", "e", "meter", 32, raw, now());
        s.clock.advance(10);
    }
    EXPECT_EQ(values("energy", "meter_32"), (std::vector<double>{12, 0, 5}));

    // The series must be on disk before the restart, or the three earlier values would not come
    // back.
    s.store->save_state_to_files_and_wait();
    s.restart();
    // Removes the first-reading message of the earlier run, so that the next check can only be met
    // by a new one.
    log.clear();
    sensors().record_measurement_value("10.0.0.2", "e", "meter", 32, 600, now());
    EXPECT_TRUE(log.has(Log::Level::Info, first_meter_line("meter", 32))) << log.dump();
    EXPECT_EQ(values("energy", "meter_32"), (std::vector<double>{12, 0, 5}));
    s.clock.advance(10);
    sensors().record_measurement_value("10.0.0.2", "e", "meter", 32, 604, now());
    EXPECT_EQ(values("energy", "meter_32"), (std::vector<double>{12, 0, 5, 4}));
}

TEST_F(SensorManagerTest, MeterCacheIsPerCodeAndOutlivesRemoval) {
    sensors().record_measurement_value("10.0.0.2", "w", "tap", 128, 1000, now());
    // Same sensor, other code: the cached 1000 of code 128 is not its predecessor, so this reading
    // counts as a first one too.
    sensors().record_measurement_value("10.0.0.2", "s", "tap", 8, 4, now());
    EXPECT_TRUE(log.has(Log::Level::Info, first_meter_line("tap", 8)));
    sensors().record_measurement_value("10.0.0.2", "t", "tap", 1, 20, now());
    // Makes sure there is something to remove; without it the emptiness check after the removal
    // would prove nothing.
    ASSERT_EQ(values("temperature", "tap_1").size(), 1u);

    sensors().remove_sensor_and_clear_data("tap");
    EXPECT_FALSE(s.store->sensors_view().contains("tap"));
    EXPECT_TRUE(values("temperature", "tap_1").empty());

    s.clock.advance(10);
    // The record is created afresh, so its flags hold 128 alone, without the earlier 8 and 1. The
    // cached 1000 survived the removal, so the difference 1030 - 1000 = 30 is stored at once.
    sensors().record_measurement_value("10.0.0.2", "w", "tap", 128, 1030, now());
    EXPECT_EQ(record("tap")["active_sensor_flags"].get<double>(), 128);
    EXPECT_EQ(values("water", "tap_128"), (std::vector<double>{30}));
}

// Voltages of zero or less are ignored in both directions: 0.0 and -1 leave a set warning set, and
// a later 0.0 does not raise one although it lies below the threshold.
TEST_F(SensorManagerTest, BatteryWarningHasHysteresis) {
    struct Step {
        double volts;
        // Expected after the step, and dependent on the steps before it: 3.5 gives false at first
        // but true once 3.4 has set the warning. The order of the rows matters.
        bool warning;
    };
    // Threshold 3.4: set at or below it, cleared only above 3.4 x 1.05 = 3.57.
    const Step steps[] = {{3.5, false}, {3.4, true}, {3.5, true},  {3.56, true}, {3.57, true},
                          {0.0, true},  {-1, true},  {3.6, false}, {0.0, false}, {3.41, false}};
    qint64 t = now();
    for (const Step& step : steps) {
        sensors().record_measurement_value("10.0.0.2", "v", "bat", 1024, step.volts, t += 10);
        EXPECT_EQ(sensors().has_low_battery("bat"), step.warning) << step.volts;
    }
    // A threshold set on the settings screen (a real read back from the file) is honoured.
    sensors().set_sensor_configuration("bat", "low_battery_threshold", 3.0);
    // The warning is clear at this point, so 3.1 only has to stay above the new threshold of 3.0.
    // Had it been set, 3.1 would not clear it, since that takes more than 3.0 x 1.05 = 3.15.
    sensors().record_measurement_value("10.0.0.2", "v", "bat", 1024, 3.1, t += 10);
    EXPECT_FALSE(sensors().has_low_battery("bat"));
    sensors().record_measurement_value("10.0.0.2", "v", "bat", 1024, 2.9, t += 10);
    EXPECT_TRUE(sensors().has_low_battery("bat"));
}

// The gap between two stamps is rounded to the nearest ten, with halves going up, and is at least
// 1: 14 gives 10, 15 gives 20, and 4 rounds to 0 and is raised to 1. A second stamp earlier than
// the first, as with -100, also ends at 1.
TEST_F(SensorManagerTest, ReportIntervalIsInferredFromTheGap) {
    struct Case {
        qint64 gap;
        double interval;
    };
    const Case cases[] = {{4, 1},   {5, 10},    {14, 10},  {15, 20}, {64, 60},
                          {65, 70}, {300, 300}, {-100, 1}, {0, 1}};
    s.clock.advance(5); // the previous readings must come after the start
    for (const Case& c : cases) {
        // A new sensor for every gap, because an interval is inferred only while none is set.
        const std::string uuid = "gap" + std::to_string(c.gap);
        const qint64 previous = now();
        sensors().record_measurement_value("10.0.0.2", "t", uuid, 1, 20, previous);
        EXPECT_EQ(record(uuid)["update_interval"].get<double>(), 0) << "first reading";
        s.clock.advance(11); // more than 10 s must have passed, whatever the stamped gap
        sensors().record_measurement_value("10.0.0.2", "t", uuid, 1, 21, previous + c.gap);
        const json interval = record(uuid)["update_interval"];
        EXPECT_TRUE(interval.is_number_float()) << c.gap;
        EXPECT_EQ(interval.get<double>(), c.interval) << c.gap;
    }
}

TEST_F(SensorManagerTest, ReportIntervalIsInferredOnceAndOnlyFromReadingsOfThisRun) {
    s.clock.advance(1);
    const qint64 t0 = now();
    sensors().record_measurement_value("10.0.0.2", "t", "hall", 1, 20, t0);
    s.clock.advance(60);
    sensors().record_measurement_value("10.0.0.2", "t", "hall", 1, 21, t0 + 60);
    EXPECT_EQ(record("hall")["update_interval"].get<double>(), 60);
    s.clock.advance(65);
    // A gap of 65 would round to 70, but the interval of 60 already found is kept.
    sensors().record_measurement_value("10.0.0.2", "t", "hall", 1, 22, t0 + 125);
    EXPECT_EQ(record("hall")["update_interval"].get<double>(), 60);

    // Ten seconds exactly, or more often: not inferred.
    for (int i = 0; i < 4; ++i) {
        sensors().record_measurement_value("10.0.0.2", "t", "often", 1, 20 + i, now());
        // The readings come 5, 10 and 5 s apart, so none is more than 10 s after the one before
        // it.
        s.clock.advance(i % 2 ? 10 : 5);
    }
    EXPECT_EQ(record("often")["update_interval"].get<double>(), 0);

    // A previous reading at or before the start does not count.
    s.store->set_sensor_record("old", SensorManager::default_sensor_values());
    // Stamped exactly at the start, which counts as before this run. The first reading below
    // therefore infers nothing, although 100 s have passed; the second has a predecessor from this
    // run and gives 100.
    set_sensor_member(*s.store, "old", "last_recvd_timestamp", double(s.store->online_since));
    s.clock.advance(100);
    sensors().record_measurement_value("10.0.0.2", "t", "old", 1, 20, now());
    EXPECT_EQ(record("old")["update_interval"].get<double>(), 0);
    s.clock.advance(100);
    sensors().record_measurement_value("10.0.0.2", "t", "old", 1, 21, now());
    EXPECT_EQ(record("old")["update_interval"].get<double>(), 100);
}

TEST_F(SensorManagerTest, SettingsReadAndWriteRegisterAndLog) {
    EXPECT_TRUE(sensors().get_registered_sensor_list().empty());
    // Asking for a setting registers an unknown sensor and answers with the default. The record
    // must then equal the defaults with only the uuid filled in.
    EXPECT_EQ(sensors().get_sensor_setting("new", "flush_volume_liters").get<double>(), 5.0);
    EXPECT_EQ(sensors().get_registered_sensor_list(), std::vector<std::string>{"new"});
    EXPECT_EQ(record("new"), [] {
        json r = SensorManager::default_sensor_values();
        r["uuid"] = "new";
        return r;
    }());

    // An unknown setting reads as 0 with an error in the log, while writing one, as done for
    // "other" below, stores it and only warns.
    EXPECT_EQ(sensors().get_sensor_setting("new", "colour"), 0);
    EXPECT_TRUE(log.has(Log::Level::Error, "Sensor does not have a setting colour."));

    sensors().set_sensor_configuration("new", "local_temp_correction", -2.0);
    EXPECT_FALSE(log.contains("nontheless"));
    sensors().set_sensor_configuration("other", "colour", "red");
    EXPECT_TRUE(
        log.has(Log::Level::Warning,
                "Sensor has not an existing value for setting colour, setting it nontheless."));
    EXPECT_EQ(sensors().get_sensor_setting("other", "colour"), "red");
    EXPECT_EQ(sensors().get_registered_sensor_list(), (std::vector<std::string>{"new", "other"}));

    // Records hold no value JSON cannot write.
    sensors().set_sensor_configuration("new", "local_temp_correction", json(NAN));
    EXPECT_EQ(record("new")["local_temp_correction"].get<double>(), -2.0);

    // Saved and loaded again to show that an added setting such as colour is kept as well as a
    // changed default.
    s.store->save_state_to_files_and_wait();
    s.restart();
    EXPECT_EQ(sensors().get_sensor_setting("other", "colour"), "red");
    EXPECT_EQ(sensors().get_sensor_setting("new", "local_temp_correction").get<double>(), -2.0);

    log.clear();
    sensors().send_configuration_messages("new", 60, 3);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(
        log.has(Log::Level::Error, "Sending settings to sensor not yet implemented (SKIPPING)!"));
}

TEST_F(SensorManagerTest, RemovalClearsDataOfUnregisteredUuidsToo) {
    sensors().record_measurement_value("10.0.0.2", "b", "lamp", 2, 100, now());
    sensors().record_measurement_value("10.0.0.2", "t", "lamp", 1, 20, now());
    sensors().record_measurement_value("10.0.0.2", "t", "keep", 1, 20, now());
    // Takes away the record alone and leaves the series behind, so the removal has to find the
    // data by uuid and not through the record or its flags.
    s.store->remove_sensor_record("lamp");
    sensors().remove_sensor_and_clear_data("lamp");
    EXPECT_TRUE(values("brightness", "lamp_2").empty());
    EXPECT_TRUE(values("temperature", "lamp_1").empty());
    // Shares the temperature map with the removed lamp_1, so the removal must pick out single
    // series and not empty the map.
    EXPECT_EQ(values("temperature", "keep_1").size(), 1u);
    EXPECT_EQ(sensors().get_registered_sensor_list(), std::vector<std::string>{"keep"});
}

// Records from an accepted file may be sparse or malformed; every missing field reads as its
// default and nothing throws.
TEST_F(SensorManagerTest, FullRegistryTakesNoNewSensorByAnyRoad) {
    // Filled directly through the store, up to the limit of 4096. The pulse value of 2.0 differs
    // from the default 1.0, so a registered sensor can be told from one answered with defaults.
    for (size_t i = 0; i < SensorManager::MAX_REGISTERED_SENSORS; ++i)
        s.store->set_sensor_record("known-" + std::to_string(i), json{{"energy_pulse_Wh", 2.0}});
    const auto registered = [&](const std::string& uuid) {
        return s.store->sensors_view().contains(uuid);
    };

    // A new sensor's settings read as a new sensor's would, and nothing is kept.
    EXPECT_EQ(sensors().get_sensor_setting("stranger", "energy_pulse_Wh"), 1.0);
    sensors().set_sensor_configuration("stranger", "window_direction", 90);
    EXPECT_TRUE(log.has(Log::Level::Warning, "Refused setting window_direction of sensor "
                                             "stranger: the sensor registry is full (4096 "
                                             "sensors)"))
        << log.dump();
    // A reading from an unknown sensor is dropped whole: no record and no series, so neither can
    // grow past the limit through new senders.
    sensors().record_measurement_value("127.0.0.1", "temperature", "stranger", 1, 20.0, now());
    EXPECT_FALSE(registered("stranger"));
    EXPECT_TRUE(values("temperature", "stranger_1").empty());
    EXPECT_EQ(s.store->sensors_view().size(), SensorManager::MAX_REGISTERED_SENSORS);

    // The registered ones go on as ever.
    EXPECT_EQ(sensors().get_sensor_setting("known-9", "energy_pulse_Wh"), 2.0);
    sensors().record_measurement_value("127.0.0.1", "temperature", "known-9", 1, 20.0, now());
    EXPECT_EQ(values("temperature", "known-9_1"), std::vector<double>{20.0});
}

TEST(SensorManagerFromFile, SparseAndMalformedRecordsFallBackToDefaults) {
    TestServices s;
    // Set up before s.start(), since the warning about the junk record is logged while the file is
    // loaded.
    LogCapture log(&s.clock);
    json settings = DataStore::default_settings(s.clock.unix_time());
    // Three kinds of damage: sparse lacks most fields, typed has a text where a number belongs and
    // flags too large for any integer type, and junk is not an object at all. A warning flag
    // stored as 1.0 still reads as true.
    settings["sensors"] = {
        {"sparse", {{"uuid", "sparse"}, {"state", 2.0}}},
        {"typed",
         {{"local_temp_correction", "warm"},
          {"active_sensor_flags", 1e300},
          {"low_battery_warning", 1.0}}},
        {"junk", 5},
    };
    ASSERT_TRUE(write_file(s.paths.settings_file(), QByteArray::fromStdString(settings.dump())));
    s.start();

    EXPECT_TRUE(
        log.has(Log::Level::Warning, "Sensor record junk was unreadable, reset it to the defaults"))
        << log.dump();
    EXPECT_EQ(sensor_record(*s.store, "junk")["uuid"], "junk");
    EXPECT_TRUE(s.sensors->has_low_battery("typed"));
    // The missing field reads as its default of 1.0, and unlike a setting that does not exist, it
    // logs no error.
    EXPECT_EQ(s.sensors->get_sensor_setting("sparse", "energy_pulse_Wh").get<double>(), 1.0);
    EXPECT_FALSE(log.contains("does not have a setting"));

    s.clock.advance(1);
    s.sensors->record_measurement_value("10.0.0.2", "t", "sparse", 1, 20.5, s.clock.unix_time());
    s.sensors->record_measurement_value("10.0.0.2", "t", "typed", 1, 20.5, s.clock.unix_time());
    s.sensors->record_measurement_value("10.0.0.2", "v", "sparse", 1024, 3.0, s.clock.unix_time());
    EXPECT_EQ(s.store->series("temperature", "sparse_1")->values(), std::vector<double>{20.5});
    // The text "warm" counts as no correction, so 20.5 is stored unchanged.
    EXPECT_EQ(s.store->series("temperature", "typed_1")->values(), std::vector<double>{20.5});
    // The unusable 1e300 is treated as no flags, leaving only the bit of the code just received.
    EXPECT_EQ(sensor_record(*s.store, "typed")["active_sensor_flags"].get<double>(), 1);
    // The record has no threshold of its own, so 3.0 V is judged by the default 3.4.
    EXPECT_TRUE(s.sensors->has_low_battery("sparse"));
    // Saving has to get through these repaired and partly filled records as well.
    s.store->save_state_to_files_and_wait();
}

} // namespace
