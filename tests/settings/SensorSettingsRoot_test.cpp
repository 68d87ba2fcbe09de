/*
 * Drives the logic behind the sensor screen: the list with its icons, the controls of the selected
 * sensor, and renaming, configuring and removing it. Readings go in through the sensor manager,
 * which also registers new sensors, and the root picks up states and newcomers as frames run.
 * Selecting a sensor loads its stored values into the controls, and a control whose value doesn't
 * fit is marked invalid and left alone until a valid load. The tables at the top test the static
 * text and icon functions, with the time and the offset given as arguments.
 */
#include "settings/SensorSettingsRoot.h"

#include "platform/ShownNumbers.h"
#include "platform/Text.h"

#include "singletons/SensorUDPServer.h"
#include "support/TestSupport.h"
#include "support/Waits.h"

#include <QTest>
#include <QUdpSocket>

#include <memory>

namespace {

// The functions return whole URLs, so the tests compare with this prefix and a file name.
const QString ICONS = QStringLiteral("qrc:/qt/qml/Zelvo/assets/icons/");

// The ranges the screen gives its spin boxes.
void give_ranges(SensorSettingsRoot& root) {
    // Selecting a sensor checks its stored values against these ranges: an interval of 1200 is
    // outside 0 to 900 and makes the control invalid.
    root.set_control_range("IntervalSpinBox", 0, 900);
    root.set_control_range("TempCorrectionSpinBox", -10, 10);
    root.set_control_range("EnergyPulseSpinBox", 0.01, 100);
    root.set_control_range("WaterPulseSpinBox", 0.001, 10);
    root.set_control_range("FlushSpinBox", 0.5, 20);
}

class SensorSettingsRootTest : public ::testing::Test {
protected:
    void SetUp() override { s.start(); }

    std::unique_ptr<SensorSettingsRoot> make_root(QStringList panel = {}) {
        auto root = std::make_unique<SensorSettingsRoot>();
        root->set_sensor_manager(s.sensors.get());
        root->set_data_store(s.store.get());
        root->set_frame_loop(&s.loop);
        root->set_clock(&s.clock);
        root->panel_controls = std::move(panel);
        // Given before start(), which may then replace the interval's maximum with the one in the
        // settings.
        give_ranges(*root);
        EXPECT_TRUE(root->start());
        return root;
    }
    // Stamped with the test clock's present time, so a sensor counts as just heard until a test
    // moves the clock on.
    void reading(const char* type, const char* uuid, int code, double value) {
        s.sensors->record_measurement_value("127.0.0.1", type, uuid, code, value,
                                            s.clock.unix_time());
    }
    json sensor(const char* uuid) { return sensor_record(*s.store, uuid); }
    int row_of(const SensorSettingsRoot& root, const char* uuid) {
        // at() throws for a uuid that isn't listed, so a wrong name fails the test instead of
        // picking some row.
        return root.listed_sensors().at(uuid);
    }

    TestServices s;
};

TEST(SensorSettingsTables, IconForEveryStateAndBattery) {
    struct Case {
        int state;
        bool low_battery;
        const char* icon;
    };
    // The battery matters in two states only, just updated and measuring. A lost connection is red
    // either way, and the remaining states are grey.
    const Case cases[] = {
        {SensorState::JUST_UPDATED, false, "green.png"},
        {SensorState::JUST_UPDATED, true, "green_lowbat.png"},
        {SensorState::MEASURING, false, "dgreen.png"},
        {SensorState::MEASURING, true, "dgreen_lowbat.png"},
        {SensorState::CONNECTION_LOST, false, "red.png"},
        {SensorState::CONNECTION_LOST, true, "red.png"},
        {SensorState::UNKNOWN, true, "grey.png"},
        {SensorState::RECIEVING_SETTINGS, false, "grey.png"},
        {SensorState::SENDING_ACK, true, "grey.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SensorSettingsRoot::icon_for(c.state, c.low_battery).toString(), ICONS + c.icon)
            << c.state << " " << c.low_battery;
}

TEST(SensorSettingsTables, WindowDirectionIdsZeroToNine) {
    // The first two ids are no compass points. From 2 on the direction is (id - 2) * 45, so id 6
    // gives 180 and id 9 gives 315.
    const int expected[] = {-1, -2, 0, 45, 90, 135, 180, 225, 270, 315};
    for (int id = 0; id < 10; ++id)
        EXPECT_EQ(SensorSettingsRoot::direction_for_id(id), expected[id]) << id;
    // Neither services nor start() are needed for the options, as they are a fixed table.
    SensorSettingsRoot root;
    const QVariantList options = root.direction_options();
    ASSERT_EQ(options.size(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(options[i].toMap()["id"].toInt(), i);
        EXPECT_EQ(options[i].toMap()["value"].toInt(), expected[i]);
    }
}

TEST(SensorSettingsTables, RecentValueTextInLocalTime) {
    // 2023-11-14 10:05 UTC and 22:30 UTC.
    const double morning = 1699956300;
    const double night = 1699957800 + 12 * 3600 - 25 * 60 + 25 * 60 - 1500 + 1500;
    struct Case {
        long long code;
        double value;
        double timestamp;
        int offset;
        const char* text;
    };
    // The offset in seconds is added before the time is written, so 22:30 UTC at +3 h reads 01:30,
    // and 10:05 at -11 h reads 23:05 of the day before; no date is shown for either. One decimal
    // is kept: 3.87 gives 3.9, and 12.25, exactly halfway, gives 12.2. Codes without a name, such
    // as 0 and 3, read "N/A".
    const Case cases[] = {
        {1024, 3.87, morning, 3 * 3600, "VOLTAGE = 3.9 @ 13:05"},
        {1024, 3.87, 1699957800 + 12 * 3600, 3 * 3600, "VOLTAGE = 3.9 @ 01:30"},
        {1, 21.0, morning, 0, "TEMP = 21.0 @ 10:05"},
        {64, 12.25, morning, -11 * 3600, "ELECTRICITY_USE = 12.2 @ 23:05"},
        {0, 5.0, morning, 0, "N/A = 5.0 @ 10:05"},
        {3, 5.0, morning, 5 * 3600 + 1800, "N/A = 5.0 @ 15:35"},
        {2048, -1.04, morning, 0, "END_OF_SENSOR_TYPES = -1.0 @ 10:05"},
    };
    (void)night;
    for (const Case& c : cases)
        EXPECT_EQ(SensorSettingsRoot::recent_value_text(c.code, c.value, c.timestamp, c.offset),
                  c.text);
}

TEST(SensorSettingsTables, AgeOfTheLastReading) {
    // Ages are cut down to whole units: 150 s is 2 min and not 3, and 3 h 5 s is 3 h. A time of 0
    // means that nothing was ever heard.
    const qint64 now = 1700000000;
    EXPECT_EQ(SensorSettingsRoot::age_text(now - 10, now), "just now");
    EXPECT_EQ(SensorSettingsRoot::age_text(now - 150, now), "2 min ago");
    EXPECT_EQ(SensorSettingsRoot::age_text(now - 3 * 3600 - 5, now), "3 h ago");
    EXPECT_EQ(SensorSettingsRoot::age_text(now - 5 * 86400, now), "5 d ago");
    EXPECT_EQ(SensorSettingsRoot::age_text(0, now), "never heard");
}

TEST_F(SensorSettingsRootTest, OpeningListsTheRegisteredSensorsGreyAndWarnsOfUnboundSpinBoxes) {
    reading("t", "kitchen", 1, 21);
    reading("b", "hall", 2, 40);
    // Lower than the 900 the screen gives, and it is this 600 that must end up as the spin box's
    // maximum.
    edit_settings(*s.store,
                  [&](json& edited) { edited["config"]["sensor_max_report_interval"] = 600; });
    LogCapture log(&s.clock);
    auto root = make_root({"IntervalSpinBox", "HumiditySpinBox"});
    EXPECT_TRUE(
        log.has(Log::Level::Warning, "HumiditySpinBox was not connected to a config variable"));
    // The interval's spin box is bound, so only the other one is warned about.
    EXPECT_EQ(log.matching("was not connected").size(), 1u);
    EXPECT_EQ(root->interval_maximum(), 600.0);
    ASSERT_EQ(root->model().rowCount(), 2);
    // The registry's order: its map keeps the uuids sorted.
    EXPECT_EQ(root->listed_sensors(), (std::map<std::string, int>{{"hall", 0}, {"kitchen", 1}}));
    // "hall" comes first though "kitchen" reported first.
    EXPECT_EQ(root->model().items()[0].text, "hall");
    EXPECT_TRUE(root->controls_disabled()) << "nothing selected yet";
    EXPECT_EQ(root->model().items()[1].age, "just now");
    EXPECT_EQ(root->model().items()[1].details, "Window not set · Temperature");
}

// What a household reads of a reading: its kind in words, the number in the interface's
// language with its unit, and how long ago, or when in local time once it is an hour old. The
// process's locale is C throughout, as on a kiosk without the language's locale.
TEST(SensorSettingsTables, ReadingsInWords) {
    const qint64 now = 1700000000; // 22:13:20 UTC, 2023-11-14
    struct Case {
        const char* language;
        const char* type;
        double value;
        qint64 ago;
        int offset;
        const char* text;
    };
    // Rounding here takes 17.25 up to 17.3, and -0.04 loses its minus sign. Minutes are cut down,
    // so 59 min 59 s is still 59; at exactly 3600 s the clock time takes over. With +3 h it is
    // 01:13 on the 15th: two hours ago was 23:13 on the 14th and needs its date, one hour ago was
    // 00:13 the same day and doesn't. Finnish changes the decimal sign and the date but not the
    // words.
    const Case cases[] = {
        {"en", "temperature", 17.3, 180, 0, "Temperature 17.3 °C · 3 min ago"},
        {"en", "temperature", 17.25, 20, 0, "Temperature 17.3 °C · just now"},
        {"en", "voltage", 3.87, 600, 0, "Battery 3.9 V · 10 min ago"},
        {"en", "brightness", 512, 59 * 60 + 59, 0, "Light 512.0 lx · 59 min ago"},
        {"en", "temperature", -0.04, 60, 0, "Temperature 0.0 °C · 1 min ago"},
        // An hour old: its local time, the clock's offset applied.
        {"en", "energy", 12, 3600, 0, "Electricity 12.0 Wh · at 21:13"},
        {"en", "energy", 12, 3600, 3600, "Electricity 12.0 Wh · at 22:13"},
        // Local midnight passed since: the date comes too, the local one.
        {"en", "water", 1.5, 2 * 3600, 3 * 3600, "Water 1.5 l · on 11/14 at 23:13"},
        {"en", "water", 1.5, 3600, 3 * 3600, "Water 1.5 l · at 00:13"},
        {"en", "activity", 1, 300, 0, "Somebody near 1.0 · 5 min ago"},
        {"en", "energy", 1250, 60, 0, "Electricity 1250.0 Wh · 1 min ago"},
        {"fi", "temperature", 17.3, 180, 0, "Temperature 17,3 °C · 3 min ago"},
        {"fi", "energy", 1250, 60, 0, "Electricity 1250,0 Wh · 1 min ago"},
        {"fi", "water", 1.5, 2 * 3600, 3 * 3600, "Water 1,5 l · on 14.11. at 23:13"},
        {"fi", "energy", 12, 3600 * 5, 0, "Electricity 12,0 Wh · at 17:13"},
    };
    // Takes a copy of the default locale, so it has to stand before the switch to C.
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    for (const Case& c : cases) {
        ShownNumbers::set_language(QLocale(QString::fromLatin1(c.language)));
        EXPECT_EQ(
            SensorSettingsRoot::reading_text(c.type, c.value, double(now - c.ago), now, c.offset)
                .toStdString(),
            c.text)
            << c.type << " " << c.ago << " " << c.language;
    }
    // Both settings hold for the whole process, so they are put back for the tests that follow.
    // EXPECT doesn't leave the function, so this is reached after a failed case too.
    ShownNumbers::set_language(QLocale(QLocale::English, QLocale::UnitedStates));
    QLocale::setDefault(before);
}

// The name is the household's, kept in the sensor's record as one line; clearing it gives the
// uuid back, and it outlives a restart.
TEST_F(SensorSettingsRootTest, ANameIsKeptInTheRecordAndListedWithTheUuidAsFallback) {
    reading("t", "bathroom-0042", 1, 23.9);
    reading("t", "hall", 1, 20.0);
    // 180 degrees is what the list words as "to the south".
    set_sensor_member(*s.store, "hall", "window_direction", 180);
    auto root = make_root();
    ASSERT_EQ(root->model().rowCount(), 2);
    EXPECT_EQ(root->model().items()[0].name, "") << "no name yet: the screen shows the uuid";
    EXPECT_EQ(root->model().items()[1].details, "Window to the south · Temperature");

    struct Case {
        QString typed;
        QString kept;
    };
    // Runs of spaces, tabs and line breaks become one space and those at the ends go, 60
    // characters are cut to NAME_LENGTH, and other scripts and symbols stay. The blank one must
    // remain last: the check after the loop relies on the name having just been cleared.
    const Case cases[] = {
        {"Bathroom", "Bathroom"},
        {"  Upstairs\n bath\troom  ", "Upstairs bath room"},
        {QString(60, QLatin1Char('x')), QString(SensorSettingsRoot::NAME_LENGTH, QLatin1Char('x'))},
        {"Sauna ♨ Löyly", "Sauna ♨ Löyly"},
        {"   ", ""},
    };
    root->select_sensor(row_of(*root, "bathroom-0042"));
    for (const Case& c : cases) {
        root->rename_selected(c.typed);
        EXPECT_EQ(root->selected_name(), c.kept) << c.typed.toStdString();
        EXPECT_EQ(root->model().items()[0].name, c.kept);
        // The same name must be in three places at once: the selection, the list and the stored
        // record.
        EXPECT_EQ(to_q(s.store->settings().sensor_name("bathroom-0042")), c.kept);
    }
    EXPECT_FALSE(sensor("bathroom-0042").contains("name")) << "an empty name leaves no member";

    root->rename_selected("Bathroom");
    EXPECT_EQ(sensor("hall").count("name"), 0u) << "only the selected sensor is named";
    // The root holds plain pointers to the services, so it goes before they are restarted, and a
    // new one is made afterwards.
    root.reset();
    s.store->save_state_to_files();
    // The files are written in the background; restarting before they are done could read the old
    // state.
    ASSERT_TRUE(s.wait_for_saves());
    s.restart();
    auto again = make_root();
    EXPECT_EQ(again->model().items()[0].name, "Bathroom");
    EXPECT_EQ(again->model().items()[0].text, "bathroom-0042") << "the uuid stays the key";
}

TEST_F(SensorSettingsRootTest, IconsFollowTheStatesEachFrame) {
    s.clock.advance(10.0); // readings from before the start would count as not heard yet
    reading("t", "kitchen", 1, 21);
    reading("v", "hall", 1024, 3.2); // low battery
    reading("t", "porch", 1, 5);
    // Set by hand, since a reading alone doesn't leave a sensor in this state.
    set_sensor_member(*s.store, "porch", "state", SensorState::SENDING_ACK);
    auto root = make_root();
    const auto icon = [&](const char* uuid) {
        return root->model().items()[size_t(row_of(*root, uuid))].icon.toString().toStdString();
    };
    // One frame is enough for the icons to leave grey, and short enough for the readings to count
    // as just arrived.
    s.run(1.0 / 60);
    EXPECT_EQ(icon("kitchen"), (ICONS + "green.png").toStdString());
    EXPECT_EQ(icon("hall"), (ICONS + "green_lowbat.png").toStdString());
    EXPECT_EQ(icon("porch"), (ICONS + "grey.png").toStdString());
    // Three seconds later, with no new reading, the two go from just updated to measuring.
    s.run(3.0);
    EXPECT_EQ(icon("kitchen"), (ICONS + "dgreen.png").toStdString());
    EXPECT_EQ(icon("hall"), (ICONS + "dgreen_lowbat.png").toStdString());
    // Fifteen more minutes of silence and the connections count as lost.
    s.run(901.0, 1.0);
    EXPECT_EQ(icon("kitchen"), (ICONS + "red.png").toStdString());
    EXPECT_EQ(icon("hall"), (ICONS + "red.png").toStdString()) << "lost, whatever the battery";
}

TEST_F(SensorSettingsRootTest, AnIconIsSetOnlyWhenItChanges) {
    s.clock.advance(10.0);
    reading("t", "kitchen", 1, 21);
    auto root = make_root();
    // Takes the sensor past its change from just updated to measuring, so that no change is due
    // while the test counts.
    s.run(3.0);
    int icon_changes = 0;
    // The model announces which roles changed; a frame that set the same icon again would be
    // counted here.
    QObject::connect(root->sensor_model(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                         icon_changes += roles.contains(SensorListModel::IconRole);
                     });
    s.run(10.0);
    EXPECT_EQ(icon_changes, 0);
}

TEST_F(SensorSettingsRootTest, SelectionLoadsEachControlByTheValidityRule) {
    reading("t", "kitchen", 1, 21);
    set_sensor_member(*s.store, "kitchen", "update_interval", 1200); // beyond the maximum 900
    set_sensor_member(*s.store, "kitchen", "window_direction", 30);  // no option stands for it
    set_sensor_member(*s.store, "kitchen", "local_temp_correction", -1.5);
    // 65 is 64 + 1, the electricity and the temperature codes, stored as a real to show that this
    // form is read too.
    set_sensor_member(*s.store, "kitchen", "active_sensor_flags", 65.0);
    reading("t", "hall", 1, 20);
    set_sensor_member(*s.store, "hall", "window_direction", 180.0);
    auto root = make_root();
    const json before = settings_json(*s.store);

    // Selected first, so that a direction is already shown when the kitchen's invalid one is
    // loaded. Its 180 degrees is position 180 / 45 + 2 = 6.
    root->select_sensor(row_of(*root, "hall"));
    EXPECT_EQ(root->direction_position(), 6);
    EXPECT_TRUE(root->invalid_value_for_control().empty());

    root->select_sensor(row_of(*root, "kitchen"));
    EXPECT_EQ(settings_json(*s.store), before) << "loading writes nothing";
    EXPECT_EQ(root->selected_uuid(), "kitchen");
    // A value that doesn't fit isn't forced to the nearer end: 1200 lies above the range, yet the
    // control shows 0.
    EXPECT_EQ(root->values()["IntervalSpinBox"].toDouble(), 0.0) << "its minimum";
    EXPECT_EQ(root->values()["TempCorrectionSpinBox"].toDouble(), -1.5);
    // Never stored by the test, so this is the default for a new sensor.
    EXPECT_EQ(root->values()["FlushSpinBox"].toDouble(), 5.0);
    EXPECT_EQ(root->direction_position(), 6) << "the previous selection stays";
    EXPECT_EQ(root->invalid_value_for_control(),
              (std::set<std::string>{"IntervalSpinBox", "WindowDirectionOptions"}));
    EXPECT_EQ(root->invalid_controls().keys(),
              (QStringList{"IntervalSpinBox", "WindowDirectionOptions"}));
    EXPECT_FALSE(root->controls_disabled());
    EXPECT_EQ(root->pressed_flags(), SensorCodeFlags::TEMP | SensorCodeFlags::ELECTRICITY_USE)
        << "exactly the temperature and electricity toggles";

    // An invalid control takes no edit; a valid one does.
    root->edit_control("IntervalSpinBox", 300);
    root->select_direction(2);
    root->edit_control("FlushSpinBox", 6.5);
    EXPECT_EQ(root->values()["IntervalSpinBox"].toDouble(), 0.0);
    EXPECT_EQ(root->direction_position(), 6);
    EXPECT_EQ(root->values()["FlushSpinBox"].toDouble(), 6.5);

    root->select_sensor(row_of(*root, "hall"));
    // Being invalid belongs to the loaded value and not to the control, so choosing a sensor that
    // fits clears the marks.
    EXPECT_TRUE(root->invalid_value_for_control().empty()) << "a valid load takes it out";
}

TEST_F(SensorSettingsRootTest, ConfigurePassesTheShownIntervalAndWritesOnlyValidControls) {
    reading("t", "kitchen", 1, 21);
    // Sets up two controls that can't show what is stored, an interval beyond 900 and a direction
    // that is no multiple of 45, next to others that can.
    set_sensor_member(*s.store, "kitchen", "update_interval", 1200);
    set_sensor_member(*s.store, "kitchen", "window_direction", 30);
    set_sensor_member(*s.store, "kitchen", "active_sensor_flags", 65);
    auto root = make_root();
    root->select_sensor(0);
    // A valid control, so this is the edit that must reach the record.
    root->edit_control("TempCorrectionSpinBox", 0.7);
    root->set_toggle("BrightnessCheckButton", true);
    root->set_toggle("TempCheckButton", false);
    LogCapture log(&s.clock);
    root->_on_ConfigureSensorButton_pressed();

    // Sending is logged as skipped, while the valid controls are still written to the store.
    EXPECT_TRUE(
        log.has(Log::Level::Error, "Sending settings to sensor not yet implemented (SKIPPING)!"));
    const json after = sensor("kitchen");
    // The control shows 0 here. Writing it would replace the stored 1200 with a number that nobody
    // chose.
    EXPECT_EQ(after["update_interval"], json(1200)) << "an invalid control leaves its key";
    EXPECT_EQ(after["window_direction"], json(30));
    EXPECT_DOUBLE_EQ(after["local_temp_correction"].get<double>(), 0.7);
    EXPECT_DOUBLE_EQ(after["flush_volume_liters"].get<double>(), 5.0);
    EXPECT_EQ(after["active_sensor_flags"], json(65)) << "toggles only travel with the message";
    // From temperature and electricity, one toggle was switched off and brightness on. The press
    // leaves the toggles as they were set, although the record still says 65.
    EXPECT_EQ(root->pressed_flags(),
              SensorCodeFlags::BRIGHTNESS | SensorCodeFlags::ELECTRICITY_USE);
}

TEST_F(SensorSettingsRootTest, ConfigureWritesTheChosenDirection) {
    reading("t", "kitchen", 1, 21);
    auto root = make_root();
    root->select_sensor(0);
    EXPECT_EQ(root->direction_position(), 0) << "UNKNOWN by default";
    // Position 8 is (8 - 2) * 45 = 270 degrees.
    root->select_direction(8);
    root->_on_ConfigureSensorButton_pressed();
    EXPECT_EQ(sensor("kitchen")["window_direction"].get<double>(), 270.0);
}

TEST_F(SensorSettingsRootTest, RecentValuesOfTheSelectedSensorInTypeOrder) {
    // With +3 h the readings of 10:05 UTC must be shown as 13:05.
    s.clock.set_utc_offset(3 * 3600);
    s.clock.set_unix_time(1699956300); // 10:05 UTC
    reading("v", "kitchen", 1024, 3.87);
    reading("t", "kitchen", 1, 21.0);
    reading("t", "hall", 1, 19.0);
    // Written past the sensor manager with code 0, which has no name, to get the "N/A" line.
    s.store->store_measurement("energy", "kitchen", 0, 4.0, s.clock.unix_time(), false);
    auto root = make_root();
    root->select_sensor(row_of(*root, "kitchen"));
    // The voltage came in first but is listed last: the order is that of the types, not of
    // arrival. The hall's reading must not appear.
    EXPECT_EQ(root->recent_values(),
              (QStringList{"TEMP = 21.0 @ 13:05", "N/A = 4.0 @ 13:05", "VOLTAGE = 3.9 @ 13:05"}));
    root->clear_selection();
    EXPECT_TRUE(root->recent_values().isEmpty());
    EXPECT_TRUE(root->controls_disabled());
    EXPECT_EQ(root->selected(), -1);
}

// "b" has two series, a temperature and a voltage, and both have to go, while "c" moves up from
// row 2 to row 1.
TEST_F(SensorSettingsRootTest, RemovingTheSecondOfThreeDeletesItsSeriesAndRenumbers) {
    reading("t", "a", 1, 21);
    reading("t", "b", 1, 22);
    reading("v", "b", 1024, 3.9);
    reading("t", "c", 1, 23);
    auto root = make_root();
    root->select_sensor(1);
    ASSERT_EQ(root->selected_uuid(), "b");
    root->_on_RemoveSensorButton_pressed();

    EXPECT_EQ(root->listed_sensors(), (std::map<std::string, int>{{"a", 0}, {"c", 1}}));
    ASSERT_EQ(root->model().rowCount(), 2);
    EXPECT_EQ(root->model().items()[1].text, "c");
    EXPECT_TRUE(root->controls_disabled()) << "cleared and disabled at once";
    EXPECT_TRUE(root->recent_values().isEmpty());
    EXPECT_EQ(root->selected(), -1);
    // Newly registered sensors are listed as frames run, so a "b" still in the registry would come
    // back here.
    s.run(1.0 / 60);
    EXPECT_EQ(root->model().rowCount(), 2) << "not listed again";

    s.store->save_state_to_files();
    ASSERT_TRUE(s.wait_for_saves());
    // Looks at the saved files, as leaving the list alone wouldn't show that the data is gone too.
    const json saved = json::parse(read_file(s.paths.sensordata_file()).toStdString());
    const json settings = json::parse(read_file(s.paths.settings_file()).toStdString());
    EXPECT_FALSE(settings["sensors"].contains("b"));
    // Goes through the series of each sensor type and checks the uuid stored inside, not just the
    // key.
    for (const char* type : DataStore::SENSOR_TYPES)
        for (const auto& [key, series] : saved[type].items())
            EXPECT_NE(series["uuid"], json("b")) << type << " " << key;
    EXPECT_TRUE(saved["temperature"].contains("a_1"));
    EXPECT_TRUE(saved["temperature"].contains("c_1"));
}

// A sensor that first reports while the screen is open, through the real receiver.
TEST_F(SensorSettingsRootTest, ANewSensorAppearsInTheNextFrameGreyThenWithItsState) {
    // Port 0 lets the system pick a free one, so the test can't clash with a running receiver; the
    // sender asks the server for it. Being started before the root, the receiver also has its turn
    // first in a frame.
    SensorUDPServer server(*s.sensors, s.clock, s.loop, 0);
    ASSERT_TRUE(server.start());
    s.clock.advance(10.0);
    reading("t", "kitchen", 1, 21);
    auto root = make_root();
    s.run(3.0);
    // Joins the loop after the receiver: the frame takes the datagram first, then lists it.
    QUdpSocket peer;
    ASSERT_TRUE(peer.bind(QHostAddress::LocalHost, 0));
    peer.writeDatagram("t,1,garage,8\n", QHostAddress::LocalHost, server.port());
    // Only waits for the datagram to reach the socket. It is read in the frame below, so the test
    // knows in which frame the sensor appears.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.has_waiting_datagrams(); }, kNetWait));

    QString icon_when_listed;
    // By the end of the frame the icon has already changed, so the one it was listed with has to
    // be caught at the moment the row is added.
    QObject::connect(root->sensor_model(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int) {
                         icon_when_listed = root->model().items()[size_t(first)].icon.toString();
                     });
    // Exactly one frame: it must take the datagram, list the sensor and set its icon.
    s.loop.frame(1.0 / 60);
    ASSERT_EQ(root->model().rowCount(), 2);
    EXPECT_EQ(root->model().items()[1].text, "garage");
    // "garage" sorts before "kitchen" but gets row 1: a sensor that turns up while the screen is
    // open goes to the end, so the rows already listed keep their numbers.
    EXPECT_EQ(root->listed_sensors().at("garage"), 1);
    EXPECT_EQ(icon_when_listed, ICONS + "grey.png") << "listed grey";
    EXPECT_EQ(root->model().items()[1].icon.toString(), ICONS + "green.png")
        << "and its state icon follows in the same frame";
    s.run(3.0);
    EXPECT_EQ(root->model().items()[1].icon.toString(), ICONS + "dgreen.png");
}

} // namespace
