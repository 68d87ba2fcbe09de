/*
 * Feeds readings with chosen time stamps into a DataStore and checks what it keeps: the points of
 * each series, the moving averages, the cached current values and the log lines. A reading enters
 * through store_measurement() and lands in the record under its type and a key joined from uuid
 * and code, so "s" and 2 give s_2. An average also needs the previous sample, which lives in the
 * cache and not in the record, so the tests look at both. Apart from the test of the bare
 * averaging formula, each test starts its own store from a StoreFixture and takes its times from
 * the fixture's clock.
 */
#include "StoreFixture.h"

namespace {

// Converts every element to double, so a whole number in the JSON compares equal to the expected
// real. A text element makes get() throw, which fails the test instead of passing unnoticed.
std::vector<double> numbers(const json& list) {
    std::vector<double> out;
    for (const auto& item : list)
        out.push_back(item.get<double>());
    return out;
}

struct Reading {
    double value;
    qint64 dt; // seconds after the first reading
};

// One row of the table. The readings go in from left to right; values and dts are the series
// expected afterwards, paired by index. Fewer points than readings means that some were dropped or
// overwritten.
struct RuleCase {
    const char* label;
    const char* type;
    std::vector<Reading> readings;
    std::vector<double> values;
    std::vector<qint64> dts;
};

class DataStoreRecordingRules : public ::testing::TestWithParam<RuleCase> {};

} // namespace

// Runs one row on a fresh store with a single sensor, so each reading is judged against the series
// that the earlier ones left. Both lists are compared whole and in order, so a missing, extra or
// shifted point fails the row.
TEST_P(DataStoreRecordingRules, KeepsTheExpectedPoints) {
    const RuleCase& c = GetParam();
    StoreFixture f;
    DataStore& store = f.start();
    const qint64 t0 = f.clock.unix_time();
    for (const Reading& r : c.readings)
        store.store_measurement(c.type, "s", 2, r.value, t0 + r.dt, false);
    const json series = f.record()[c.type]["s_2"];
    EXPECT_EQ(numbers(series["values"]), c.values);
    // Unix seconds are far below 2^53, so they convert to double exactly and can be compared for
    // equality.
    std::vector<double> expected_times;
    for (qint64 dt : c.dts)
        expected_times.push_back(double(t0 + dt));
    EXPECT_EQ(numbers(series["timestamps"]), expected_times);
}

// An equal value stamped within 3 s of the last point, before or after it, is dropped. Otherwise a
// second reading is appended, and from the third on a small step moves the last point instead of
// adding one: brightness 100, 105, 110 leaves 100, 110 because 110 - 105 = 5, while 111 is 6 away
// and is appended. Zeros of water, energy and entry collapse in the same way, but the equal
// nonzero readings of water and energy all stay. Points keep the order of arrival, so a stamp of
// 10 can follow one of 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataStoreRecordingRules,
    ::testing::Values(
        RuleCase{"duplicate_within_3s", "temperature", {{20, 0}, {20, 3}}, {20}, {0}},
        RuleCase{"duplicate_stamped_earlier", "temperature", {{20, 10}, {20, 7}}, {20}, {10}},
        RuleCase{"equal_after_4s_recorded", "temperature", {{20, 0}, {20, 4}}, {20, 20}, {0, 4}},
        RuleCase{"different_within_3s_recorded", "energy", {{1, 0}, {2, 1}}, {1, 2}, {0, 1}},
        RuleCase{"brightness_100_103_104_110",
                 "brightness",
                 {{100, 0}, {103, 10}, {104, 20}, {110, 30}},
                 {100, 104, 110},
                 {0, 20, 30}},
        RuleCase{"brightness_change_over_threshold",
                 "brightness",
                 {{100, 0}, {105, 10}, {111, 20}},
                 {100, 105, 111},
                 {0, 10, 20}},
        RuleCase{"water_zeros", "water", {{0, 0}, {0, 10}, {0, 20}, {0, 30}}, {0, 0}, {0, 30}},
        RuleCase{"energy_zeros", "energy", {{0, 0}, {0, 10}, {0, 20}}, {0, 0}, {0, 20}},
        RuleCase{"entry_zeros", "entry", {{0, 0}, {0, 10}, {0, 20}}, {0, 0}, {0, 20}},
        RuleCase{"energy_equal_nonzero_appended",
                 "energy",
                 {{5, 0}, {5, 10}, {5, 20}},
                 {5, 5, 5},
                 {0, 10, 20}},
        RuleCase{"water_equal_nonzero_appended",
                 "water",
                 {{2, 0}, {2, 10}, {2, 20}},
                 {2, 2, 2},
                 {0, 10, 20}},
        RuleCase{"brightness_threshold_inclusive",
                 "brightness",
                 {{100, 0}, {105, 10}, {110, 20}},
                 {100, 110},
                 {0, 20}},
        RuleCase{"voltage_steady_run",
                 "voltage",
                 {{4.0, 0}, {4.01, 10}, {4.02, 20}, {4.03, 30}},
                 {4.0, 4.03},
                 {0, 30}},
        RuleCase{"out_of_order_stamp_placed_after",
                 "activity",
                 {{50, 100}, {200, 10}},
                 {50, 200},
                 {100, 10}}),
    [](const auto& param_info) { return std::string(param_info.param.label); });

TEST(DataStoreRecording, LogLinesAndSilenceOfADuplicate) {
    StoreFixture f;
    DataStore& store = f.start();
    const qint64 t0 = f.clock.unix_time();
    int changes = 0;
    // Connected without a context object, the lambda runs directly inside store_measurement(), so
    // the count is current as soon as that call returns. The test on the type keeps signals for
    // other types out of it.
    QObject::connect(&store, &DataStore::current_value_changed, [&](const QString& type) {
        if (type == "temperature")
            ++changes;
    });
    LogCapture log(&f.clock);
    store.store_measurement("temperature", "s1", 1, 21.5, t0, false);
    EXPECT_TRUE(log.has(Log::Level::Info,
                        sformat("Stored data temperature, s1, %lld, 21.5", (long long)t0)))
        << log.dump();
    EXPECT_EQ(changes, 1);

    store.store_measurement("temperature", "s1", 1, 21.5, t0 + 2, false);
    EXPECT_TRUE(
        log.has(Log::Level::Warning, "Skipping possible duplicate stored value for sensor 's1_1'"));
    EXPECT_EQ(changes, 1) << "a duplicate does not recompute";
    // The duplicate adds no point, yet last_updated takes its stamp, t0 + 2.
    EXPECT_EQ(store.cache().as_json().at("temperature").at("last_updated").get<double>(),
              double(t0 + 2));

    // 21.55 becomes the second point. The 21.5 that follows is only 0.05 away from it, so it
    // overwrites that point and is logged as an update rather than as stored. Both raise the
    // signal, which brings the count from 1 to 3.
    store.store_measurement("temperature", "s1", 1, 21.55, t0 + 10, false);
    store.store_measurement("temperature", "s1", 1, 21.5, t0 + 20, false);
    EXPECT_TRUE(log.has(
        Log::Level::Info,
        sformat("Not stored, only updated data temperature, s1, %lld, 21.5", (long long)(t0 + 20))))
        << log.dump();
    EXPECT_EQ(changes, 3);
    // A whole number reads as a real with a point.
    store.store_measurement("temperature", "s2", 1, 20, t0, false);
    EXPECT_TRUE(log.has(Log::Level::Info,
                        sformat("Stored data temperature, s2, %lld, 20.0", (long long)t0)));

    log.clear();
    store.store_measurement("humidity", "s1", 1, 50, t0, false);
    EXPECT_TRUE(log.has(Log::Level::Warning, "We do not track values of sensor type 'humidity'"));
    // "schema" is a member of the record beside the sensor types, but it holds the version text. A
    // check that merely asked whether the record has such a member would let this reading through
    // and damage it.
    store.store_measurement("schema", "s1", 1, 50, t0, false);
    EXPECT_TRUE(log.has(Log::Level::Warning, "We do not track values of sensor type 'schema'"));
    EXPECT_EQ(f.record()["schema"], "1.1");
    EXPECT_FALSE(store.cache().tracks("humidity"));
}

// Each type carries a template series under DUMMY0. A new sensor's series takes over the
// template's members, including the starting moving_average where the type has one, and gets its
// own uuid, code and first point.
TEST(DataStoreRecording, NewSeriesIsACopyOfTheTemplate) {
    StoreFixture f;
    DataStore& store = f.start();
    const qint64 t = f.clock.unix_time();
    // average is read only where has_average is set; the 0.0 in the rows without one is a filler
    // and is not compared.
    const struct {
        const char* type;
        bool has_average;
        double average;
    } cases[] = {{"energy", true, 250.0},     {"water", true, 0.0},  {"trash", true, 0.0},
                 {"temperature", false, 0.0}, {"entry", false, 0.0}, {"voltage", false, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        store.store_measurement(c.type, "dev", 64, 7.0, t, true);
        const json series = f.record()[c.type]["dev_64"];
        EXPECT_EQ(series["uuid"], "dev");
        EXPECT_EQ(series["code"], 64);
        EXPECT_EQ(numbers(series["values"]), std::vector<double>{7.0});
        EXPECT_EQ(series.contains("moving_average"), c.has_average);
        if (c.has_average) {
            EXPECT_EQ(series["moving_average"].get<double>(), c.average)
                << "a first reading moves nothing";
        }
        // The template must stay empty. If the new series shared its arrays, every later sensor
        // would start with the 7.0 of this one.
        EXPECT_EQ(f.record()[c.type]["DUMMY0"]["values"], json::array());
    }
    // Non-finite readings never enter the record.
    store.store_measurement("temperature", "dev", 1, std::nan(""), t, false);
    // JSON has no notation for NaN or infinity, so such a value could not survive a save. The
    // energy reading is refused before it touches anything: the series keeps its one point and its
    // average of 250.
    store.store_measurement("energy", "dev", 64, INFINITY, t + 30, true);
    EXPECT_FALSE(f.record()["temperature"].contains("dev_1"));
    EXPECT_EQ(f.record()["energy"]["dev_64"]["values"].size(), 1u);
    EXPECT_EQ(f.record()["energy"]["dev_64"]["moving_average"].get<double>(), 250.0);
}

TEST(DataStoreRecording, MovingAverageWorkedExample) {
    StoreFixture f;
    DataStore& store = f.start();
    // Starting 120 s back puts the third reading exactly at the clock's present time.
    const qint64 t0 = f.clock.unix_time() - 120;
    auto series = [&] { return f.record()["energy"]["m_32"]; };
    store.store_measurement("energy", "m", 32, 10.0, t0, true);
    EXPECT_EQ(series()["moving_average"].get<double>(), 250.0);
    store.store_measurement("energy", "m", 32, 10.0, t0 + 60, true);
    EXPECT_NEAR(series()["moving_average"].get<double>(), 252.90, 0.005);
    store.store_measurement("energy", "m", 32, 10.0, t0 + 120, true);
    EXPECT_NEAR(series()["moving_average"].get<double>(), 258.64, 0.005);
    EXPECT_EQ(numbers(series()["values"]), (std::vector<double>{10, 10, 10}));
    const json& prev = store.cache().as_json().at("energy").at("moving_average_prevs").at("m_32");
    // The cache keeps the last rate, 600, and neither the raw reading of 10 nor the average.
    EXPECT_EQ(prev["x"].get<double>(), 600.0);
    EXPECT_EQ(prev["t"].get<double>(), double(t0 + 120));
    // For energy the current value is the moving average, not the last reading; with one sensor
    // the two averages are the same number.
    EXPECT_NEAR(store.get_current("energy"), 258.64, 0.005);

    // After a restart the average goes on from the stored value alone.
    store.save_state_to_files_and_wait();
    DataStore& again = f.restart();
    EXPECT_NEAR(f.record()["energy"]["m_32"]["moving_average"].get<double>(), 258.64, 0.005);
    // The previous samples are not part of the saved state, so the first reading after a restart
    // has to use the stored average in place of the missing rate.
    EXPECT_TRUE(again.cache().as_json().at("energy").at("moving_average_prevs").empty());
    // The previous sample is (258.6375799, the last point): a = 1/60, v = 0.9917130098, and the
    // step is 258.6375799 + (600 - 258.6375799) (1 - v) = 261.4665285.
    again.store_measurement("energy", "m", 32, 10.0, t0 + 180, true);
    EXPECT_NEAR(f.record()["energy"]["m_32"]["moving_average"].get<double>(), 261.4665285, 5e-7);
}

// Worked by hand: a = max(1, t - prev_t) / T, u = e^-a, v = (1 - u) / a, and the step is
// u * eman + (v - u) * prev_x + (1 - v) * x, evaluated to ten digits on a calculator.
TEST(DataStoreRecording, UpdateEmanStep) {
    // The numbers stand in the order of the arguments of _update_EMAn, followed by the result. The
    // three weights u, v - u and 1 - v are positive and add up to 1, so a result always lies
    // between the smallest and largest of eman, prev_x and x. A longer T gives a slower average:
    // the same reading moves 250 by 2.90 with T = 3600 but only by 0.06 with T = 172800.
    const struct {
        const char* what;
        double eman, t, x, prev_t, prev_x, T, expected;
    } cases[] = {
        // a = 1: u = 0.3678794412, v = 0.6321205588: 36.78794412 + 52.84822353 + 147.1517765
        {"one span", 100, 3600, 400, 0, 200, 3600, 236.7879441},
        // a gap of zero counts as one second, so a = 1 again: 36.78794412 + 26.42411177 +
        // 147.1517765
        {"zero gap", 100, 50, 400, 50, 100, 1, 210.3638324},
        // a = 1/2880: v = 0.9998264090, and with prev_x = eman the step is 250 + 350 (1 - v)
        {"long span barely moves", 250, 60, 600, 0, 250, 172800, 250.0607569},
        // the second energy reading of the worked example: a = 1/60, v = 0.9917130098,
        // 250 + 350 (1 - v)
        {"young series", 250, 60, 600, 0, 250, 3600, 252.9005303},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The zero gap row guards the lower limit of one second: with a = 0, v would be 0 / 0 and
        // the average would turn into NaN for good.
        EXPECT_NEAR(DataStore::_update_EMAn(c.eman, c.t, c.x, c.prev_t, c.prev_x, c.T), c.expected,
                    5e-7);
    }
}

TEST(DataStoreRecording, GapOverTheReportIntervalIsStoredButNotAveraged) {
    StoreFixture f;
    DataStore& store = f.start();
    // Far enough back that the last stamp, t0 + 1861, still lies in the past.
    const qint64 t0 = f.clock.unix_time() - 5000;
    store.store_measurement("water", "w", 128, 1.0, t0, true);
    store.store_measurement("water", "w", 128, 1.0, t0 + 60, true);
    auto series = [&] { return f.record()["water"]["w_128"]; };
    const double after_second = series()["moving_average"].get<double>();
    // A copy, not a reference, because it is compared with the cache again after the next reading.
    const json prev = store.cache().as_json().at("water").at("moving_average_prevs").at("w_128");
    // Water starts at 0, so this proves that the average has moved; otherwise finding it unchanged
    // below would show nothing.
    EXPECT_GT(after_second, 0.0);

    // 901 s is one second over the 900 s interval. The point is appended, but the average and the
    // previous sample both stay as they were.
    store.store_measurement("water", "w", 128, 1.0, t0 + 60 + 901, true);
    EXPECT_EQ(series()["moving_average"].get<double>(), after_second);
    EXPECT_EQ(store.cache().as_json().at("water").at("moving_average_prevs").at("w_128"), prev);
    EXPECT_EQ(series()["values"].size(), 3u);

    // Exactly the interval is still averaged; the decay runs from the last averaged sample.
    // Second reading: x = 1 x 3600 / 60 = 60 from (0, t0), T = 3600, a = 1/60: 60 (1 - v) =
    // 0.4972337578. Fourth: x = 2 x 3600 / 900 = 8, decay from (60, t0 + 60): a = 1801 / 3600,
    // u = 0.6063622024, v = 0.7868384628: 0.3015 + 10.8286 + 1.7053 = 12.83537168.
    EXPECT_NEAR(after_second, 0.4972337578, 5e-10);
    EXPECT_EQ(prev["x"].get<double>(), 60.0);
    // The gap of 900 s counts from the stored reading that was not averaged. Counted from the last
    // averaged one it would be 1801 s, and this reading would be left out too.
    store.store_measurement("water", "w", 128, 2.0, t0 + 60 + 901 + 900, true);
    EXPECT_NEAR(series()["moving_average"].get<double>(), 12.83537168, 5e-8);
    // Trash rates are per day.
    store.store_measurement("trash", "b", 8, 0.5, t0, true);
    store.store_measurement("trash", "b", 8, 0.5, t0 + 600, true);
    // 0.5 x 86400 / 600 = 72 a day; an hourly rate would be 3.
    EXPECT_EQ(store.cache()
                  .as_json()
                  .at("trash")
                  .at("moving_average_prevs")
                  .at("b_8")
                  .at("x")
                  .get<double>(),
              72.0);
}

// Passing true as the last argument does not create an average: the type decides. Temperature gets
// its two plain points and neither a moving_average nor a cache entry for previous samples.
TEST(DataStoreRecording, CumulativeReadingOfATypeWithoutAverage) {
    StoreFixture f;
    DataStore& store = f.start();
    const qint64 t = f.clock.unix_time();
    store.store_measurement("temperature", "s", 32, 20.0, t - 60, true);
    store.store_measurement("temperature", "s", 32, 25.0, t, true);
    EXPECT_EQ(numbers(f.record()["temperature"]["s_32"]["values"]), (std::vector<double>{20, 25}));
    EXPECT_FALSE(f.record()["temperature"]["s_32"].contains("moving_average"));
    EXPECT_FALSE(store.cache().as_json().at("temperature").contains("moving_average_prevs"));
}

TEST(DataStoreRecording, TouchSeriesNeverHoldsMoreThanTwoPoints) {
    StoreFixture f;
    DataStore& store = f.start();
    LogCapture log(&f.clock);
    auto touch = [&] {
        store.store_measurement("activity", "touch", 0, 1.0, f.clock.unix_time(), false);
    };
    touch();
    // 2 s is inside the 3 s window for equal values, so the second touch is dropped; the steps of
    // 5 s below are outside it.
    f.clock.advance(2);
    touch();
    EXPECT_TRUE(log.has(Log::Level::Warning,
                        "Skipping possible duplicate stored value for sensor 'touch_0'"));
    // The first round appends the second point. In the other nine the value is still 1.0, so the
    // last point is moved forward and the size stays at 2.
    for (int i = 0; i < 10; ++i) {
        f.clock.advance(5);
        touch();
        EXPECT_LE(f.record()["activity"]["touch_0"]["values"].size(), 2u);
    }
    // The last point has to follow the newest touch; a store that just ignored repeats would also
    // hold two points, but with an old stamp.
    EXPECT_EQ(f.record()["activity"]["touch_0"]["timestamps"].back().get<double>(),
              double(f.clock.unix_time()));
    EXPECT_EQ(store.get_current("activity"), 1.0);
}

TEST(DataStoreRecording, ClearDataRemovesOneSensorAndSparesTheTemplates) {
    StoreFixture f;
    DataStore& store = f.start();
    const qint64 t = f.clock.unix_time();
    // Four series for each type: two codes of the sensor to be cleared, one that must remain, and
    // one with an empty uuid, whose key is "_4".
    for (const char* type : DataStore::SENSOR_TYPES) {
        store.store_measurement(type, "gone", 1, 5.0, t, false);
        store.store_measurement(type, "gone", 2, 5.0, t, false);
        store.store_measurement(type, "stays", 1, 5.0, t, false);
        store.store_measurement(type, "", 4, 5.0, t, false);
    }
    const double energy_before = store.get_current("energy");
    store.clear_data("gone");
    for (const char* type : DataStore::SENSOR_TYPES) {
        SCOPED_TRACE(type);
        // The keys come in byte order: "D", then "_", then "s".
        EXPECT_EQ(store.series_keys(type), (std::vector<std::string>{"DUMMY0", "_4", "stays_1"}));
    }
    EXPECT_EQ(store.get_current("energy"), energy_before) << "not recomputed here";

    // The empty uuid takes its own series but never the templates.
    store.clear_data("");
    for (const char* type : DataStore::SENSOR_TYPES) {
        SCOPED_TRACE(type);
        EXPECT_TRUE(f.record()[type].contains("DUMMY0"));
        EXPECT_FALSE(f.record()[type].contains("_4"));
        EXPECT_TRUE(f.record()[type].contains("stays_1"));
    }
    // New series are copied from the template, so a lost or altered one would show up here and in
    // the starting average of new_1.
    EXPECT_EQ(f.record()["energy"]["DUMMY0"]["moving_average"].get<double>(), 250.0);
    store.store_measurement("energy", "new", 1, 5.0, t, false);
    EXPECT_EQ(f.record()["energy"]["new_1"]["moving_average"].get<double>(), 250.0);
}

TEST(DataStoreRecording, MalformedSeriesFromAnAcceptedFileDoNotCrash) {
    StoreFixture f;
    const qint64 t = f.clock.unix_time();
    // Each entry is broken differently: two values with one timestamp, a text in place of a
    // series, texts in place of numbers, a template without its average, an average that is a
    // text, and a type that is a bare number.
    const json stored = {
        {"schema", "1.1"},
        {"temperature",
         {{"a_1", {{"uuid", "a"}, {"values", {20.0, 21.0}}, {"timestamps", {t - 10}}}},
          {"b_1", "not a series"},
          {"c_1", {{"uuid", "c"}, {"values", {"x"}}, {"timestamps", {"y"}}}}}},
        {"energy",
         {{"DUMMY0", {{"uuid", ""}}},
          {"e_1",
           {{"uuid", "e"},
            {"moving_average", "high"},
            {"values", {1.0}},
            {"timestamps", {t - 30}}}}}},
        {"water", 5}};
    // Has to be written before start(), since the store reads the file there.
    ASSERT_TRUE(write_file(f.sensordata_file(), QByteArray::fromStdString(stored.dump())));
    DataStore& store = f.start();
    EXPECT_EQ(f.record(), stored) << "accepted whole";
    EXPECT_EQ(store.data_record_json().dump(), stored.dump()) << "and printed back as it came";
    store.store_measurement("temperature", "a", 1, 22.0, t, false);
    store.store_measurement("temperature", "b", 1, 22.0, t, false);
    store.store_measurement("temperature", "c", 1, 22.0, t, false);
    store.store_measurement("energy", "e", 1, 2.0, t, true);
    store.store_measurement("water", "w", 1, 2.0, t, true);
    // The file had two values and one timestamp here. Recording must even them out, because points
    // are paired by index.
    EXPECT_EQ(f.record()["temperature"]["a_1"]["values"].size(),
              f.record()["temperature"]["a_1"]["timestamps"].size());
    EXPECT_EQ(store.get_current("temperature"), 22.0);
    EXPECT_TRUE(f.record()["energy"]["e_1"]["moving_average"].is_number());
    // The 5 that stood for the whole type has given way to an object that holds proper series.
    EXPECT_TRUE(f.record()["water"]["w_1"].contains("moving_average"));
    store.clear_data("a");
    store.save_state_to_files_and_wait();
    // Reading the file back shows that the repaired record can be saved and loaded without loss.
    EXPECT_EQ(f.read_json(f.sensordata_file()), f.record());
}
