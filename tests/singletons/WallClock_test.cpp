// A board without a real-time clock: the wall clock reads 1970 until its time service sets it,
// and a clock may step either way at any time. Nothing may be stamped with an unset clock, and
// a gap over a step is no sensor's pace.
#include "support/TestSupport.h"

#include "platform/WallClockWatch.h"
#include "singletons/SensorUDPServer.h"

#include <QHostAddress>

#include <memory>

namespace {

constexpr qint64 SET_TIME = 1'700'000'000;

TEST(WallClockWatch, LogsEachStepOnceWithItsSize) {
    struct Move {
        double both_seconds; // wall and ticks together
        qint64 wall_jump;    // then the wall clock alone
        std::optional<qint64> step_seconds;
    };
    struct Case {
        const char* name;
        qint64 start;
        std::vector<Move> timeline;
        const char* logged; // the one warning, or none
    };
    const Case cases[] = {
        {"steady", SET_TIME, {{10, 0, {}}, {3600, 0, {}}}, nullptr},
        {"a minute is no step", SET_TIME, {{1, 60, {}}, {1, -60, {}}}, nullptr},
        {"back by an hour",
         SET_TIME,
         {{1, 0, {}}, {1, -3600, -3600}, {1, 0, {}}},
         "The wall clock stepped back by 3600 s against the monotonic clock (now 1699996402)"},
        {"set from 1970",
         0,
         {{5, SET_TIME - 5, SET_TIME - 5}, {1, 0, {}}},
         "The wall clock stepped ahead by 1699999995 s against the monotonic clock (now "
         "1700000000)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock(c.start * 1000);
        LogCapture log(&clock);
        WallClockWatch watch(clock);
        EXPECT_EQ(watch.valid(), WallClockWatch::is_valid_time(clock.unix_time()));
        quint64 steps = 0;
        for (const Move& move : c.timeline) {
            clock.advance(move.both_seconds);
            clock.set_unix_time_msecs(clock.unix_time_msecs() + move.wall_jump * 1000);
            const auto step = watch.check();
            EXPECT_EQ(step ? std::optional<qint64>(*step / 1000) : std::nullopt, move.step_seconds);
            steps += move.step_seconds ? 1 : 0;
            EXPECT_EQ(watch.steps(), steps);
            EXPECT_EQ(watch.valid(), WallClockWatch::is_valid_time(clock.unix_time()));
        }
        const auto warnings = log.matching(" - warning - ");
        EXPECT_EQ(warnings.size(), c.logged ? 1u : 0u) << log.dump();
        if (c.logged) {
            EXPECT_TRUE(log.has(Log::Level::Warning, c.logged)) << log.dump();
        }
    }
}

// The services and the receiver of a device that boots with its clock at 1970.
class UnsetClock : public ::testing::Test {
protected:
    UnsetClock() {
        s.clock.set_unix_time(0);
        s.start();
        receiver = std::make_unique<SensorUDPServer>(*s.sensors, s.clock, s.loop, 0);
    }
    void receive(const std::string& text) {
        receiver->take_datagram(text, QHostAddress(QStringLiteral("192.168.1.20")), 4000);
    }
    void frames(double seconds) { s.run(seconds, 0.25); }
    std::vector<double> timestamps(const std::string& type, const std::string& key) {
        const auto series = s.store->series(type, key);
        return series ? series->timestamps() : std::vector<double>();
    }
    json record(const std::string& uuid) { return sensor_record(*s.store, uuid); }

    TestServices s;
    LogCapture log{&s.clock};
    std::unique_ptr<SensorUDPServer> receiver;
};

TEST_F(UnsetClock, ReadingsAreHeldUntilTheClockIsSetAndStampedByTheirAge) {
    receive("t,1,kitchen,21.5\n");
    frames(30);
    receive("t,1,kitchen,22.5\n");
    // A reading that brings its own time needs no clock.
    receive("b,2,hall,300," + std::to_string(SET_TIME - 100) + "\n");
    frames(10);
    EXPECT_EQ(receiver->held_readings(), 2u);
    EXPECT_TRUE(timestamps("temperature", "kitchen_1").empty());
    EXPECT_EQ(timestamps("brightness", "hall_2"), std::vector<double>({double(SET_TIME - 100)}));
    EXPECT_EQ(log.count(Log::Level::Warning, "The wall clock reads 0, before 1588933916: "
                                             "readings without a timestamp are held until it is "
                                             "set"),
              1u)
        << log.dump();

    // The time service sets the clock; the readings keep their order and their spacing.
    s.clock.set_unix_time(SET_TIME);
    frames(0.25);
    EXPECT_EQ(receiver->held_readings(), 0u);
    EXPECT_EQ(timestamps("temperature", "kitchen_1"),
              std::vector<double>({double(SET_TIME - 40), double(SET_TIME - 10)}));
    EXPECT_EQ(record("kitchen")["last_recvd_timestamp"], SET_TIME - 10);
    EXPECT_TRUE(log.contains("The wall clock is set (1700000000): 2 held readings are recorded"))
        << log.dump();
    // The step of 56 years is told once, and is nobody's interval.
    EXPECT_EQ(log.matching("The wall clock stepped ahead by").size(), 1u) << log.dump();
    EXPECT_EQ(record("kitchen")["update_interval"], 0) << record("kitchen").dump();
    frames(50);
    receive("t,1,kitchen,23.5\n");
    EXPECT_EQ(record("kitchen")["update_interval"], 60) << record("kitchen").dump();
    // The start and a default last upload moved with the clock.
    EXPECT_GE(s.store->online_since, SET_TIME - 100);
    EXPECT_GE(s.store->settings().config_number("last_upload"), double(SET_TIME));
    for (const char* type : DataStore::SENSOR_TYPES)
        s.store->for_each_series(type, [](const SeriesView& series) {
            for (const double t : series.timestamps())
                EXPECT_GE(t, double(WallClockWatch::EARLIEST_VALID_TIME)) << series.key();
        });
}

TEST_F(UnsetClock, HeldReadingsOlderThanTheBoundAreDroppedWithOneWarning) {
    for (int i = 0; i < 8; ++i) {
        receive("t,1,kitchen," + std::to_string(20 + i) + "\n");
        frames(60);
    }
    const std::string dropped = "The wall clock is still not set: readings held for more than "
                                "300 s are dropped until it is";
    EXPECT_EQ(log.count(Log::Level::Warning, dropped), 1u) << log.dump();
    EXPECT_EQ(receiver->held_readings(), 5u);
    EXPECT_TRUE(timestamps("temperature", "kitchen_1").empty());
    s.clock.set_unix_time(SET_TIME);
    frames(0.25);
    const std::vector<double> expected = {SET_TIME - 300.0, SET_TIME - 240.0, SET_TIME - 180.0,
                                          SET_TIME - 120.0, SET_TIME - 60.0};
    EXPECT_EQ(timestamps("temperature", "kitchen_1"), expected);
    EXPECT_EQ(log.count(Log::Level::Warning, dropped), 1u);
}

// Which gaps teach a sensor its interval: never one over a step, never an outage.
TEST(LearnedInterval, NoGapOverAStepNorBeyondTwiceTheLongestReportInterval) {
    struct Case {
        const char* name;
        double gap;       // seconds of ticks between the two readings
        qint64 wall_jump; // the wall clock's step between them
        double learned;
        size_t step_lines;
    };
    const Case cases[] = {
        {"a minute", 60, 0, 60, 0},
        {"an hour back over a minute", 60, -3600, 0, 1},
        {"a day ahead over a minute", 60, 86400, 0, 1},
        {"twice the longest report interval", 1800, 0, 1800, 0},
        {"an outage beyond it", 1810, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestServices s;
        s.start();
        LogCapture log(&s.clock);
        s.run(20, 0.25);
        s.sensors->record_measurement_value("10.0.0.2", "t", "probe", 1, 20.0, s.clock.unix_time());
        s.run(c.gap, 0.25);
        s.clock.set_unix_time(s.clock.unix_time() + c.wall_jump);
        s.sensors->record_measurement_value("10.0.0.2", "t", "probe", 1, 21.0, s.clock.unix_time());
        EXPECT_EQ(sensor_record(*s.store, "probe")["update_interval"], c.learned);
        EXPECT_EQ(log.matching("The wall clock stepped").size(), c.step_lines) << log.dump();
        // The next gap after the step is learned again.
        s.run(60, 0.25);
        s.sensors->record_measurement_value("10.0.0.2", "t", "probe", 1, 22.0, s.clock.unix_time());
        EXPECT_EQ(sensor_record(*s.store, "probe")["update_interval"],
                  c.learned == 0 ? 60 : c.learned);
    }
}

} // namespace
