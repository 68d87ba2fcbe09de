/*
 * Tests the list of sensors that need a look: which ones it takes in, how it words the age of
 * their newest reading, and how long it stays open. The two decisions are static and checked by
 * tables. The fixture runs the real list on the store, the sensor manager and the fake clock;
 * show() fills it, the frame loop keeps the ages going, and it closes after ten seconds or by
 * hide().
 */
#include "monitor/SensorStatusList.h"
#include "support/TestSupport.h"

#include <QSignalSpy>

namespace {

TEST(SensorStatusListDecision, ListsTheLostAndTheLowOnBattery) {
    using namespace SensorState;
    // A lost connection or a low battery is enough by itself; no other state puts a sensor with a
    // good battery on the list, not even an unknown one.
    const std::tuple<int, bool, bool> cases[] = {
        {CONNECTION_LOST, false, true}, {CONNECTION_LOST, true, true},    {MEASURING, true, true},
        {MEASURING, false, false},      {JUST_UPDATED, false, false},     {UNKNOWN, false, false},
        {SENDING_ACK, false, false},    {RECIEVING_SETTINGS, true, true},
    };
    for (const auto& [state, low, listed] : cases)
        EXPECT_EQ(SensorStatusList::listed(state, low), listed) << state << " low " << low;
}

TEST(SensorStatusListDecision, SaysTheAgeInTheUnitAPersonReads) {
    const qint64 now = 1700000000;
    struct Case {
        std::optional<qint64> newest;
        ReadingAgeText age;
    };
    // Seconds run to 59, minutes to 59 and hours to 47, and days begin at 48 hours. Units are cut,
    // not rounded: 901 s are 15 minutes, and 47 hours and 3599 s are still 47 hours. The stamp 0
    // gives 1700000000 / 86400 = 19675 whole days.
    const Case cases[] = {
        {std::nullopt, {0, "none"}},    {now, {0, "seconds"}},
        {now + 30, {0, "seconds"}}, // stamped ahead of this clock
        {now - 59, {59, "seconds"}},    {now - 60, {1, "minutes"}},
        {now - 901, {15, "minutes"}},   {now - 3599, {59, "minutes"}},
        {now - 3600, {1, "hours"}},     {now - 47 * 3600 - 3599, {47, "hours"}},
        {now - 48 * 3600, {2, "days"}}, {0, {19675, "days"}}, // the record's "never" stamp
    };
    for (const Case& c : cases) {
        const ReadingAgeText age = SensorStatusList::age_text(c.newest, now);
        EXPECT_EQ(age, c.age) << (c.newest ? now - *c.newest : -1) << " s: " << age.count << " "
                              << age.unit.toStdString();
    }
}

class SensorStatusListTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.start();
        s.run(2.0, 0.5);
        list.set_data_store(s.store.get());
        list.set_sensor_manager(s.sensors.get());
        list.set_frame_loop(&s.loop);
        list.set_clock(&s.clock);
        list.classBegin();
        list.componentComplete();
    }
    void reading(const char* type, const std::string& uuid, qint64 code, qint64 ago) {
        s.sensors->record_measurement_value("10.0.0.3", type, uuid, code, 20.0,
                                            s.clock.unix_time() - ago);
    }
    // A sensor that is not listed gives an empty map, whose values read as false and 0, so the
    // tests check the size of the list first.
    QVariantMap entry(const QString& uuid) const {
        for (const QVariant& entry : list.entries())
            if (entry.toMap().value("uuid").toString() == uuid)
                return entry.toMap();
        return {};
    }

    TestServices s;
    SensorStatusList list;
};

TEST_F(SensorStatusListTest, NewestReadingOfASensorIsOverAllItsSeriesAndNoOtherSensors) {
    const qint64 now = s.clock.unix_time();
    // The kitchen has two series, 500 s and 120 s old, and the younger one counts. The hall's
    // reading of 5 s ago must not leak into it, and a sensor without readings has no newest one.
    reading("t", "kitchen", 1, 500);
    reading("b", "kitchen", 2, 120);
    reading("t", "hall", 1, 5);
    EXPECT_EQ(SensorStatusList::newest_reading_of(*s.store, "kitchen"), now - 120);
    EXPECT_EQ(SensorStatusList::newest_reading_of(*s.store, "hall"), now - 5);
    EXPECT_EQ(SensorStatusList::newest_reading_of(*s.store, "cellar"), std::nullopt);
}

TEST_F(SensorStatusListTest, OpensWithTheSensorsThatNeedALookTicksAndClosesByItself) {
    reading("t", "kitchen", 1, 0);
    reading("t", "hall", 1, 0);
    reading("t", "attic", 1, 0);
    set_sensor_member(*s.store, "hall", "low_battery_warning", true);
    s.run(30.0, 0.5);
    // The attic and the hall report again here and after the long run, so of the three only the
    // kitchen goes quiet.
    reading("t", "attic", 1, 0);
    reading("t", "hall", 1, 0);
    // The kitchen falls silent past the longest report interval.
    s.run(900.0, 1.0);
    reading("t", "attic", 1, 0);
    reading("t", "hall", 1, 0);
    EXPECT_TRUE(list.entries().isEmpty()) << "nothing is read while closed";

    QSignalSpy open(&list, &SensorStatusList::open_changed);
    list.show();
    EXPECT_TRUE(list.is_open());
    ASSERT_EQ(list.entries().size(), 2) << "the attic reports and its battery is fine";
    EXPECT_EQ(list.entries().value(0).toMap().value("uuid"), "kitchen")
        << "the lost come first, although the registry has the hall before";
    const QVariantMap kitchen = entry("kitchen"), hall = entry("hall");
    EXPECT_TRUE(kitchen.value("lost").toBool());
    EXPECT_FALSE(kitchen.value("low_battery").toBool());
    EXPECT_EQ(kitchen.value("age_unit").toString(), "minutes");
    // The kitchen last reported 30 + 900 = 930 s ago, which is 15.5 minutes and is cut to 15.
    EXPECT_EQ(kitchen.value("age_count").toInt(), 15);
    EXPECT_FALSE(hall.value("lost").toBool());
    EXPECT_TRUE(hall.value("low_battery").toBool());
    EXPECT_EQ(hall.value("age_unit").toString(), "seconds");
    EXPECT_EQ(hall.value("age_count").toInt(), 0);

    s.run(5.0, 0.5);
    EXPECT_EQ(entry("hall").value("age_count").toInt(), 5) << "the ages go on while it is open";
    // 9.5 s after opening the list is still there; the next second takes it past ten.
    s.run(4.5, 0.5);
    EXPECT_TRUE(list.is_open());
    s.run(1.0, 0.5);
    EXPECT_FALSE(list.is_open()) << "closed ten seconds after it opened";
    EXPECT_EQ(open.count(), 2);

    // Opened again, and closed by hand before its time.
    list.show();
    EXPECT_TRUE(list.is_open());
    list.hide();
    EXPECT_FALSE(list.is_open());
    // Runs past the time at which the list would have closed by itself. The count stays at 4, two
    // openings and two closings, so nothing is announced a second time.
    s.run(11.0, 0.5);
    EXPECT_FALSE(list.is_open());
    EXPECT_EQ(open.count(), 4);
}

} // namespace
