/*
 * Checks how the store turns stored series into one current value for each sensor type, and how
 * its timers and thresholds act. A test starts a store through StoreFixture, feeds it readings
 * directly or through a state file, and moves a fake clock that the store's timers follow. Values
 * are recomputed when a reading arrives, at start or on request, while silence is refreshed by a
 * timer, so the order of advancing the clock, storing and restarting decides what a check sees.
 * The last test covers the plain aggregation helpers.
 */
#include "StoreFixture.h"

#include "util.h"

#include <QSignalSpy>

#include <map>

TEST(DataStoreCurrent, DefaultsWithoutSeries) {
    StoreFixture f;
    DataStore& store = f.start();
    // Listed in the order of SENSOR_TYPES, since the loop pairs the two by index: a type added or
    // moved there needs its default moved here too.
    const double expected[] = {21.0, 10.0, 250.0, 3.0, 1.0, 100.0, 0.0, 4.2};
    for (size_t i = 0; i < DataStore::SENSOR_TYPES.size(); ++i)
        EXPECT_EQ(store.get_current(DataStore::SENSOR_TYPES[i]), expected[i])
            << DataStore::SENSOR_TYPES[i];
    // The cache keeps one entry per type, with its own extra members.
    EXPECT_EQ(store.cache().as_json().size(), 8u);
    EXPECT_EQ(store.cache().as_json().at("brightness").at("currently_active_lights_on"), 0);
    EXPECT_TRUE(store.cache().as_json().at("water").at("moving_average_prevs").is_object());
    EXPECT_FALSE(store.cache().as_json().at("temperature").contains("moving_average_prevs"));
}

TEST(DataStoreCurrent, AggregatesOneNumberPerRecentSeries) {
    struct Series {
        const char* uuid;
        std::vector<double> values;
        double average; // written over the stored one when not NaN
    };
    // The expected values show which number a series gives and how they combine. Temperature
    // averages the latest value of each: 20 and 22 give 21, while -5 and -1 average to -3 and are
    // held at 0. Energy, water and trash add the moving averages, so 300 and 100 give 400.
    // Activity and voltage take the smallest, entry the largest; activity is tried in both orders
    // so that its 0 cannot depend on which series comes first.
    const struct {
        const char* type;
        std::vector<Series> series;
        double expected;
    } cases[] = {
        {"temperature", {{"a", {18.0, 20.0}, NAN}, {"b", {22.0}, NAN}}, 21.0},
        {"temperature", {{"a", {-5.0}, NAN}, {"b", {-1.0}, NAN}}, 0.0},
        {"brightness", {{"a", {30.0}, NAN}, {"b", {90.0}, NAN}, {"c", {0.0}, NAN}}, 40.0},
        {"energy", {{"a", {1.0}, 300.0}, {"b", {1.0}, 100.0}}, 400.0},
        {"water", {{"a", {1.0}, 2.5}, {"b", {1.0}, 4.0}}, 6.5},
        {"trash", {{"a", {1.0}, -3.0}}, 0.0},
        {"activity", {{"a", {0.0}, NAN}, {"b", {150.0}, NAN}}, 0.0},
        {"activity", {{"b", {150.0}, NAN}, {"a", {0.0}, NAN}}, 0.0},
        {"voltage", {{"a", {3.9}, NAN}, {"b", {3.3}, NAN}}, 3.3},
        {"entry", {{"a", {0.0}, NAN}, {"b", {1.0}, NAN}}, 1.0},
        {"entry", {{"a", {-1.0}, NAN}, {"b", {0.0}, NAN}}, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The series come from a state file, as a household's do.
        StoreFixture f;
        const qint64 now = f.clock.unix_time();
        json record = DataStore::default_data();
        for (const Series& s : c.series) {
            json series = {{"uuid", s.uuid},
                           {"code", 1},
                           {"values", json::array()},
                           {"timestamps", json::array()}};
            for (size_t i = 0; i < s.values.size(); ++i) {
                series["values"].push_back(s.values[i]);
                // Steps of 10 s ending 10 s before now: two values get now - 20 and now - 10,
                // ascending and well inside the report interval.
                series["timestamps"].push_back(now - qint64(10 * (s.values.size() - i)));
            }
            // JSON has no NaN, so a series without a given average must lack the member
            // altogether.
            if (!std::isnan(s.average))
                series["moving_average"] = s.average;
            record[c.type][std::string(s.uuid) + "_1"] = series;
        }
        ASSERT_TRUE(write_file(f.sensordata_file(), QByteArray::fromStdString(record.dump())));
        DataStore& store = f.start();
        // Attached after the start, so signals sent while loading are not counted and the first
        // one recorded belongs to the call below.
        QSignalSpy spy(&store, &DataStore::current_value_changed);
        store.update_current(c.type);
        EXPECT_DOUBLE_EQ(store.get_current(c.type), c.expected);
        // Even a whole result such as 400 has to stay a real number in the cache.
        EXPECT_TRUE(store.cache().as_json().at(c.type).at("current_value").is_number_float());
        ASSERT_GE(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).toString(), QString(c.type));
    }
}

TEST(DataStoreCurrent, RecencyWindowEndsExactlyAtTheReportInterval) {
    const struct {
        qint64 age;
        double expected;
    } cases[] = {{0, 30.0}, {900, 30.0}, {901, 21.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        StoreFixture f;
        DataStore& store = f.start();
        store.store_measurement("temperature", "s", 1, 30.0, f.clock.unix_time() - c.age, false);
        EXPECT_EQ(store.get_current("temperature"), c.expected);
    }
    // The interval comes from the settings.
    StoreFixture f;
    DataStore& store = f.start();
    edit_settings(store,
                  [&](json& edited) { edited["config"]["sensor_max_report_interval"] = 60; });
    // One second past the shortened interval, though far inside the default 900 s, so 21 proves
    // that the setting is read.
    store.store_measurement("temperature", "s", 1, 30.0, f.clock.unix_time() - 61, false);
    EXPECT_EQ(store.get_current("temperature"), 21.0);
}

TEST(DataStoreCurrent, LoadedSeriesCountAtStartAndSilentSensorsKeepTheirValue) {
    StoreFixture f;
    DataStore& store = f.start();
    store.store_measurement("temperature", "s", 1, 25.0, f.clock.unix_time(), false);
    store.store_measurement("energy", "m", 32, 10.0, f.clock.unix_time() - 60, true);
    store.store_measurement("energy", "m", 32, 10.0, f.clock.unix_time(), true);
    const double energy = store.get_current("energy");
    store.save_state_to_files_and_wait();

    // 600 s keeps the latest readings within 900 s, so the recomputation at start finds them
    // again.
    f.clock.advance(600);
    EXPECT_EQ(f.restart().get_current("temperature"), 25.0);
    EXPECT_EQ(f.store->get_current("energy"), energy);

    // Fallen silent: nothing recomputes by the clock.
    f.run(400);
    EXPECT_EQ(f.store->get_current("temperature"), 25.0);
    // The next brightness recomputation drops the stale energy series (a dim room: no lamps).
    f.store->store_measurement("brightness", "b", 2, 5.0, f.clock.unix_time(), false);
    // By now the energy readings are 1000 s old, so recomputing energy finds none in the window
    // and gives the default, while temperature stays as it was because a brightness reading does
    // not recompute it.
    EXPECT_EQ(f.store->get_current("energy"), 250.0);
    EXPECT_EQ(f.store->get_current("temperature"), 25.0);
    f.clock.advance(1);
    // A start recomputes from the loaded series, so the temperature that had outlived its window
    // falls back to the default here.
    EXPECT_EQ(f.restart().get_current("temperature"), 21.0);
}

TEST(DataStoreCurrent, SilenceIsRefreshedEveryQuarterSecond) {
    StoreFixture f;
    DataStore& store = f.start();
    const qint64 start = f.clock.unix_time();
    f.run(0.2);
    EXPECT_EQ(store.get_silence("temperature"), 0.0) << "not before the first expiry";
    f.run(0.05);
    // Nothing has been measured yet, so silence counts from a fixed starting time. Only a quarter
    // second has passed, which leaves the whole-second clock at start.
    for (const char* type : DataStore::SENSOR_TYPES)
        EXPECT_EQ(store.get_silence(type), double(start - 1588933916)) << type;

    store.store_measurement("water", "w", 1, 1.0, f.clock.unix_time(), false);
    store.store_measurement("activity", "a", 4, 1.0, f.clock.unix_time() + 10,
                            false); // stamped ahead
    f.run(0.25);
    EXPECT_EQ(store.get_silence("water"), 0.0);
    // A reading stamped 10 s ahead gives a negative silence; it is not held at 0.
    EXPECT_EQ(store.get_silence("activity"), -10.0);
    f.run(2.0);
    EXPECT_EQ(store.get_silence("water"), 2.0);
    // A duplicate restarts the silence too.
    store.store_measurement("water", "w", 1, 1.0, f.clock.unix_time(), false);
    f.run(0.25);
    EXPECT_EQ(store.get_silence("water"), 0.0);
}

TEST(DataStoreCurrent, ThresholdsAndThePerPersonRule) {
    StoreFixture f;
    DataStore& store = f.start();
    edit_settings(store, [&](json& edited) { edited["config"]["household_size"] = 3; });
    // Only energy, trash and water thresholds grow with the household: energyc_high_th is 250 for
    // one person, so 3 people give 750, while cold_th stays 19.
    const struct {
        const char* name;
        double threshold, multiplier;
    } cases[] = {
        {"energyc_high_th", 750, 3},   {"energyc_very_high_th", 1500, 3},
        {"cold_th", 19.0, 1},          {"hot_th", 22.0, 1},
        {"lights_on_th", 20, 1},       {"lights_full_th", 250, 1},
        {"trash_high_th", 4.5, 3},     {"trash_very_high_th", 9.0, 3},
        {"water_high_th", 18, 3},      {"water_very_high_th", 24, 3},
        {"activity_close_th", 100, 1}, {"activity_recent_th", 0.5, 1},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(store.get_threshold_value(c.name), c.threshold) << c.name;
        EXPECT_EQ(store.get_household_size_multiplier(c.name), c.multiplier) << c.name;
    }
    // The multiplier also answers to sensor type names, and a name it does not know gives 1, which
    // leaves a value unscaled.
    const struct {
        const char* name;
        double multiplier;
    } types[] = {{"temperature", 1}, {"energy", 3}, {"water", 3},   {"trash", 3},   {"activity", 1},
                 {"brightness", 1},  {"entry", 1},  {"voltage", 1}, {"anything", 1}};
    for (const auto& t : types)
        EXPECT_EQ(store.get_household_size_multiplier(t.name), t.multiplier) << t.name;
    // A threshold set to a real household size of 2.0 read back from a file.
    edit_settings(store, [&](json& edited) { edited["config"]["household_size"] = 2.0; });
    edit_settings(store,
                  [&](json& edited) { edited["config"]["thresholds"]["water_high_th"] = 7.5; });
    EXPECT_EQ(store.get_threshold_value("water_high_th"), 15.0);
}

TEST(DataStoreCurrent, UnknownNamesLogAndGiveNeutralValues) {
    StoreFixture f;
    DataStore& store = f.start();
    LogCapture log(&f.clock);
    EXPECT_EQ(store.get_current("humidity"), 0.0);
    EXPECT_TRUE(log.has(Log::Level::Error, "Measurement type humidity is not tracked"));
    store.update_current("pressure");
    EXPECT_TRUE(log.has(Log::Level::Error, "Measurement type pressure is not tracked"));
    EXPECT_EQ(store.get_threshold_value("warm_th"), 1.0);
    EXPECT_TRUE(log.has(Log::Level::Error, "Missing threshold value for warm_th"));
    EXPECT_EQ(log.lines().size(), 3u) << log.dump();
}

TEST(DataStoreCurrent, OverflowingSumStaysFinite) {
    StoreFixture f;
    const qint64 now = f.clock.unix_time();
    // Each average fits a double, but their sum of 3.4e308 exceeds its largest value, about
    // 1.8e308, and would become infinity, which JSON cannot hold.
    json record = DataStore::default_data();
    for (const char* uuid : {"a", "b"})
        record["water"][std::string(uuid) + "_1"] = {{"uuid", uuid},
                                                     {"code", 1},
                                                     {"moving_average", 1.7e308},
                                                     {"values", {1.7e308}},
                                                     {"timestamps", {now}}};
    ASSERT_TRUE(write_file(f.sensordata_file(), QByteArray::fromStdString(record.dump())));
    DataStore& store = f.start();
    store.update_current("water");
    EXPECT_TRUE(std::isfinite(store.get_current("water")));
    store.save_state_to_files_and_wait();
    EXPECT_NE(read_file(f.sensordata_file()).indexOf("\"moving_average\": 1.7e+308"), -1);
}

TEST(DataStoreTimers, UploadCheckEveryFiveMinutesAndSilenceEveryQuarterSecond) {
    StoreFixture f;
    DataStore& store = f.start();
    EXPECT_EQ(store.online_since, f.clock.unix_time());
    // Keyed by interval: two timers of equal wait would share one entry and fail the size check
    // below.
    std::map<double, FrameTimer*> timers;
    for (FrameTimer* timer : store.findChildren<FrameTimer*>())
        timers[timer->wait()] = timer;
    ASSERT_EQ(timers.size(), 2u);
    for (double wait : {0.25, 300.0}) {
        ASSERT_TRUE(timers.count(wait)) << wait;
        EXPECT_TRUE(timers[wait]->is_running()) << wait;
        EXPECT_TRUE(timers[wait]->is_repeating()) << wait;
    }

    // A sentinel silence shows in which frames the refresh ran.
    std::vector<int> refresh_frames;
    for (int frame = 1; frame <= 40; ++frame) {
        // Put back before each frame, so a changed value after the run can come only from a
        // refresh in that frame. At 0.05 s a frame, 0.25 s passes every fifth frame.
        store.cache().set_silence("voltage", -999.0);
        f.run(0.05);
        if (store.get_silence("voltage") != -999.0)
            refresh_frames.push_back(frame);
    }
    EXPECT_EQ(refresh_frames, (std::vector<int>{5, 10, 15, 20, 25, 30, 35, 40}));

    // The upload check keeps repeating and changes nothing yet.
    const json settings = settings_json(store);
    int upload_checks = 0;
    QObject::connect(timers[300.0], &FrameTimer::timeout, [&] { ++upload_checks; });
    // 897 s on top of the 2 s already run make 899, so the check has fired at 300 and 600; one
    // more second brings the third.
    f.run(3 * 300.0 - 2 - 1, 1.0); // 2 s have passed already
    EXPECT_EQ(upload_checks, 2);
    f.run(1.0, 1.0);
    EXPECT_EQ(upload_checks, 3);
    EXPECT_TRUE(timers[300.0]->is_running());
    EXPECT_EQ(settings_json(store), settings);
}

TEST(Util, AggregationsStartFromTheFirstElement) {
    EXPECT_EQ(cmax(std::vector<double>{0.0, -1.0}), 0.0);
    // With 0 as the starting value an all-negative list would give 0 instead of -1.
    EXPECT_EQ(cmax(std::vector<double>{-3.0, -1.0, -2.0}), -1.0);
    EXPECT_EQ(cmin(std::vector<double>{0.0, 150.0}), 0.0);
    EXPECT_EQ(cmin(std::vector<double>{150.0, 0.0}), 0.0);
    EXPECT_EQ(csum(std::vector<double>{1.5, 2.5, -1.0}), 3.0);
    EXPECT_EQ(cmax(std::vector<int>{7}), 7);
    EXPECT_EQ(cmin(std::vector<int>{7}), 7);
    EXPECT_EQ(csum(std::vector<int>{7}), 7);
    const double list[] = {2.0, 9.0, 4.0};
    EXPECT_EQ(cmax(list), 9.0);
}
