/*
 * Tests the warning icon that sums up the health of the sensors, and its blinking. Sensor records
 * are written straight to the store, and the warning reads them through the sensor manager: once
 * when it is completed and then every ten seconds of the frame loop. The tests check the choice of
 * the icon at the start, the interval between evaluations, and that the icon blinks only while
 * there is one.
 */
#include "monitor/SensorStateWarning.h"
#include "support/TestSupport.h"

#include <QSignalSpy>

namespace {

const QString LOSTCONN = QStringLiteral("qrc:/qt/qml/Zelvo/assets/static/lostconn.png");
const QString LOWBAT = QStringLiteral("qrc:/qt/qml/Zelvo/assets/static/lowbat.png");

class SensorStateWarningTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.start();
        // Past the start: sensor records stamped from now on count as heard during this run.
        s.run(2.0, 0.5);
    }

    // A sensor that reports every 10 s; `lost` puts its last report far enough back.
    void add_sensor(const std::string& uuid, bool lost, bool low_battery) {
        // The setup has run for two seconds, so even a stamp one second back falls within this run
        // and counts as heard. The lost sensor's short interval of 0.5 makes that one second too
        // long a silence.
        const qint64 now = s.clock.unix_time();
        s.store->set_sensor_record(uuid, {
                                             {"state", lost ? 3 : 2},
                                             {"last_recvd_timestamp", lost ? now - 1 : now},
                                             {"update_interval", lost ? 0.5 : 600.0},
                                             {"low_battery_warning", low_battery},
                                         });
    }

    // Completion evaluates the sensors at once, so the records must be in place before this call
    // if the first icon is to show them.
    std::unique_ptr<SensorStateWarning> make_warning() {
        auto warning = std::make_unique<SensorStateWarning>();
        warning->set_sensor_manager(s.sensors.get());
        warning->set_frame_loop(&s.loop);
        warning->classBegin();
        warning->componentComplete();
        return warning;
    }

    TestServices s;
};

TEST_F(SensorStateWarningTest, ChoosesTheIconBySensorHealthAtStart) {
    struct Sensor {
        bool lost;
        bool low_battery;
    };
    struct Case {
        const char* name;
        std::vector<Sensor> sensors;
        QString icon;
    };
    // The lost icon needs every sensor to be lost, and then it outranks a low battery. With one of
    // two lost, a low battery decides, and without a low battery there is no icon at all.
    const Case cases[] = {
        {"no sensors", {}, QString()},
        {"all lost, one low", {{true, false}, {true, true}}, LOSTCONN},
        {"one of two lost, one low", {{true, false}, {false, true}}, LOWBAT},
        {"healthy, one low", {{false, true}}, LOWBAT},
        {"healthy", {{false, false}, {false, false}}, QString()},
        {"one of two lost", {{true, false}, {false, false}}, QString()},
    };
    for (const Case& c : cases) {
        // The cases share one store, so the sensors of the previous row are removed first.
        for (const std::string& uuid : s.sensors->get_registered_sensor_list())
            s.store->remove_sensor_record(uuid);
        int n = 0;
        for (const Sensor& sensor : c.sensors)
            add_sensor("sensor-" + std::to_string(n++), sensor.lost, sensor.low_battery);
        // Moves the clock before the warning exists, so its first evaluation finds the lost
        // sensors' stamps three seconds old.
        s.clock.advance(2.0);
        const auto warning = make_warning();
        EXPECT_EQ(warning->icon().toString(), c.icon) << c.name;
        EXPECT_TRUE(warning->shown()) << c.name;
    }
}

TEST_F(SensorStateWarningTest, ReEvaluatesOnlyAtItsInterval) {
    const auto warning = make_warning();
    ASSERT_TRUE(warning->icon().isEmpty());
    // Added after the evaluation at the start, so the warning cannot know of it until the next
    // one, ten seconds after the first: 9.5 s are too few, and another 0.5 s complete them.
    add_sensor("kitchen", false, true);
    s.run(9.5, 0.5);
    EXPECT_TRUE(warning->icon().isEmpty()) << "no evaluation before the interval";
    s.run(0.5, 0.5);
    EXPECT_EQ(warning->icon().toString(), LOWBAT);
    set_sensor_member(*s.store, "kitchen", "low_battery_warning", false);
    s.run(10.0, 0.5);
    EXPECT_TRUE(warning->icon().isEmpty());
}

TEST_F(SensorStateWarningTest, BlinksOnlyWhileAnIconIsSet) {
    const auto warning = make_warning();
    QSignalSpy toggles(warning.get(), &SensorStateWarning::shown_changed);
    s.run(5.0, 0.25);
    EXPECT_EQ(toggles.count(), 0);
    EXPECT_TRUE(warning->shown());

    add_sensor("kitchen", false, true);
    // Evaluates at once instead of waiting for the interval, so the blinking can be followed from
    // the moment the icon appears.
    warning->_on_update_state();
    ASSERT_EQ(warning->icon().toString(), LOWBAT);
    std::vector<bool> seen;
    // The icon starts out shown and toggles once a second, so the first sample, after one second,
    // is hidden.
    for (int i = 0; i < 4; ++i) {
        s.run(1.0, 0.25);
        seen.push_back(warning->shown());
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
}

} // namespace
