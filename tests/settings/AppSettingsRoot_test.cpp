#include "settings/AppSettingsRoot.h"

#include "platform/ShownNumbers.h"
#include "settings/StandInUploader.h"
#include "settings/UploadSummary.h"
#include "singletons/ResearchUploader.h"
#include "support/TestSupport.h"
#include "support/Waits.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <memory>

namespace {

// Shown numbers and dates in a known language while it lives, whatever the process's locale:
// that is the C locale here, as on a kiosk without the language's locale installed.
class ScopedLocale {
public:
    // The member below is initialised before this body runs, so it holds the default from before
    // the switch to C.
    explicit ScopedLocale(const char* name) {
        QLocale::setDefault(QLocale::c());
        ShownNumbers::set_language(QLocale(QLatin1String(name)));
    }
    // The process's default goes back to what it was, while the language of shown numbers goes to
    // US English whatever it was before. With two of these nested, the inner one's end leaves US
    // English, not the outer one's language.
    ~ScopedLocale() {
        QLocale::setDefault(m_before);
        ShownNumbers::set_language(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // A copy would restore the locale a second time, at its own end.
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    // Default-constructed, which in Qt means a copy of the default locale at that moment.
    QLocale m_before;
};

class AppSettingsRootTest : public ::testing::Test {
protected:
    void SetUp() override { s.start(); }

    // A root as the screen makes it: services in, then started.
    std::unique_ptr<AppSettingsRoot> make_root(QStringList panel = {}) {
        auto root = std::make_unique<AppSettingsRoot>();
        root->set_data_store(s.store.get());
        root->set_frame_loop(&s.loop);
        root->set_uploader(&uploader);
        root->set_window(&window);
        // Set before start(), which goes through this list and warns of the names bound to no
        // setting.
        root->threshold_panel_controls = std::move(panel);
        EXPECT_TRUE(root->start());
        return root;
    }
    const json& config() const { return settings_json(*s.store)["config"]; }
    // Whether a mouse press gets past every later filter to the window.
    bool window_takes_a_press() {
        const int before = presses.count;
        // sendEvent runs the filters before it returns, so the count can be compared straight
        // away.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                          Qt::LeftButton, {});
        QCoreApplication::sendEvent(&window, &press);
        return presses.count > before;
    }

    // Installed first, so it sees what the filters installed after it let through.
    struct PressCounter : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::MouseButtonPress)
                ++count;
            // Counts without taking the event, so the window handles it as usual.
            return false;
        }
    };

    TestServices s;
    StandInUploader uploader;
    QWindow window;
    PressCounter presses;
    // Members are initialised in the order they are declared, so this runs once the window and the
    // counter exist and before a test can make a root. Qt calls the filter installed last first;
    // the counter, being the first, is reached only by presses that the others let through. The
    // bool is just there to have the lambda run, and it must stay below the other two.
    bool counting = [this] {
        window.installEventFilter(&presses);
        return true;
    }();
};

// `threshold` tells where the key lies in the record: in config.thresholds when true, directly in
// config when false.
struct Binding {
    const char* control;
    const char* key;
    bool threshold;
};

// Written out here rather than read from the class, so that a control bound to the wrong key
// shows. A binding added to the class needs a row here too, because the test below compares the
// counts.
const Binding BINDINGS[] = {
    {"HouseholdSpinBox", "household_size", false},
    {"LightsOnPowerSpinBox", "lights_on_power", false},
    {"FullLightsPowerSpinBox", "lights_full_power", false},
    {"ColdSpinBox", "cold_th", true},
    {"HotSpinBox", "hot_th", true},
    {"HighEnergySpinBox", "energyc_high_th", true},
    {"VHighEnergySpinBox", "energyc_very_high_th", true},
    {"LightsOnSpinBox", "lights_on_th", true},
    {"FullLightsSpinBox", "lights_full_th", true},
    {"SomeTrashSpinBox", "trash_high_th", true},
    {"PlentyTrashSpinBox", "trash_very_high_th", true},
    {"SomeWaterSpinBox", "water_high_th", true},
    {"PlentyWaterSpinBox", "water_very_high_th", true},
};

TEST_F(AppSettingsRootTest, EachSpinBoxWritesItsOwnKeyAsAReal) {
    auto root = make_root();
    // Three keys in config and ten thresholds make the 13 rows.
    EXPECT_EQ(AppSettingsRoot::control_to_config_key().size() +
                  AppSettingsRoot::control_to_threshold_key().size(),
              std::size(BINDINGS));
    // Goes up by 1.5 for each control, as 3.0, 4.5, 6.0, so a value found under another control's
    // key can't pass for the right one.
    double value = 3.0;
    for (const Binding& binding : BINDINGS) {
        const json before = settings_json(*s.store);
        root->_on_config_value_changed(value, QString::fromLatin1(binding.control));
        const json& map = binding.threshold ? config()["thresholds"] : config();
        ASSERT_TRUE(map.contains(binding.key)) << binding.control;
        // Needs its own check because nlohmann treats 3 and 3.0 as equal, so comparing the values
        // would not show an integer.
        EXPECT_TRUE(map[binding.key].is_number_float()) << binding.control << " stores a real";
        EXPECT_EQ(map[binding.key].get<double>(), value) << binding.control;
        EXPECT_EQ(root->values().value(QString::fromLatin1(binding.control)).toDouble(), value);
        // Nothing else in the record moved.
        json expected = before;
        (binding.threshold ? expected["config"]["thresholds"] : expected["config"])[binding.key] =
            value;
        // Compares the whole record, so a write that also touched a second key fails here.
        EXPECT_EQ(settings_json(*s.store), expected) << binding.control;
        value += 1.5;
    }
    // The first row got 3.0, and the text form shows that a whole number keeps its decimal.
    EXPECT_EQ(config()["household_size"].dump(), "3.0");
}

TEST_F(AppSettingsRootTest, LoadingShowsTheRecordAndWritesNothingBack) {
    // Changed before the root is made, as the root reads the record when it starts.
    edit_settings(*s.store, [](json& edited) {
        edited["config"]["thresholds"]["cold_th"] = 40; // beyond what the screen's spin box reaches
        edited["config"]["household_size"] = 2;
    });
    const json before = settings_json(*s.store);
    LogCapture log(&s.clock);
    auto root = make_root({"ColdSpinBox", "HotSpinBox"});
    // Filling the controls must not come back as edits, which would rewrite the record by merely
    // opening the screen.
    EXPECT_EQ(settings_json(*s.store), before);
    EXPECT_EQ(root->values().value("ColdSpinBox").toDouble(), 40.0)
        << "the spin box is given the stored value; it shows it at the end of its range";
    EXPECT_EQ(root->values().value("HouseholdSpinBox").toDouble(), 2.0);
    // Not set by this test, so this is the value a new store starts with.
    EXPECT_EQ(root->values().value("HighEnergySpinBox").toDouble(), 250.0);
    EXPECT_TRUE(log.matching(" - warning - ").empty()) << log.dump();
    EXPECT_FALSE(root->upload_daily());
    EXPECT_FALSE(root->upload_logs());
}

TEST_F(AppSettingsRootTest, UnboundControlsWarnAtOpeningAndChangeNothing) {
    // Captured from before make_root, because the warning comes while the root starts.
    LogCapture log(&s.clock);
    // The household's spin box is no threshold but does have a setting, so it must be quiet; only
    // the humidity one is bound to nothing.
    auto root = make_root({"ColdSpinBox", "HumiditySpinBox", "HouseholdSpinBox"});
    EXPECT_TRUE(
        log.has(Log::Level::Warning, "HumiditySpinBox was not connected to a config variable"))
        << log.dump();
    EXPECT_EQ(log.matching("was not connected").size(), 1u) << "bound ones are quiet";

    const json before = settings_json(*s.store);
    // An edit from an unbound control is logged as an error and dropped, leaving the record as it
    // was.
    root->_on_config_value_changed(12.0, QStringLiteral("HumiditySpinBox"));
    EXPECT_TRUE(log.has(Log::Level::Error,
                        "The control HumiditySpinBox was not set to change any config setting"));
    EXPECT_EQ(settings_json(*s.store), before);
}

TEST_F(AppSettingsRootTest, CheckBoxesStoreTheirPressedState) {
    auto root = make_root();
    QSignalSpy changed(root.get(), &AppSettingsRoot::values_changed);
    root->_on_UploadEveryDayCheckBox_toggled(true);
    EXPECT_EQ(config()["upload_daily"], json(true));
    // The other box's key must not follow; both are checked after the first press.
    EXPECT_EQ(config()["upload_logs"], json(false));
    root->_on_UploadLogsCheckBox_toggled(true);
    EXPECT_EQ(config()["upload_logs"], json(true));
    EXPECT_TRUE(root->upload_daily());
    EXPECT_TRUE(root->upload_logs());
    root->_on_UploadEveryDayCheckBox_toggled(false);
    EXPECT_EQ(config()["upload_daily"], json(false));
    // Three toggles, three signals: switching off is announced like switching on.
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(AppSettingsRootTest, AFailedUploadKeepsInputOffUntilItEndsThenShowsTheDialog) {
    auto root = make_root();
    // The signal's first argument tells whether the upload went through; it is read after the end.
    QSignalSpy completed(root.get(), &AppSettingsRoot::on_HTTP_upload_completed);
    root->_on_UploadDataButton_pressed();
    EXPECT_EQ(uploader.started, 1);
    EXPECT_TRUE(root->uploading());
    EXPECT_FALSE(root->input_enabled());
    EXPECT_FALSE(window_takes_a_press()) << "the window takes no input while the upload runs";
    // A second press during the run must not reach the uploader, so its count stays at 1.
    root->_on_UploadDataButton_pressed();
    EXPECT_EQ(uploader.started, 1) << "one upload at a time from the screen";
    // Time alone ends nothing here: after five seconds the input is still off and no failure is
    // shown. Only the uploader's answer below ends the run.
    s.run(5.0);
    EXPECT_FALSE(root->input_enabled());
    EXPECT_FALSE(root->failure_shown());

    ASSERT_TRUE(uploader.finish(false));
    ASSERT_EQ(completed.count(), 1);
    EXPECT_FALSE(completed.at(0).at(0).toBool());
    EXPECT_FALSE(root->uploading());
    EXPECT_TRUE(root->input_enabled());
    // A press is sent again after the run, to show that the window itself and not only the root's
    // flag is free.
    EXPECT_TRUE(window_takes_a_press());
    EXPECT_TRUE(root->failure_shown());
    root->_on_failure_dialog_closed();
    EXPECT_FALSE(root->failure_shown());
}

TEST_F(AppSettingsRootTest, ASuccessfulUploadEndsSilently) {
    auto root = make_root();
    root->_on_UploadDataButton_pressed();
    ASSERT_TRUE(uploader.finish(true));
    EXPECT_FALSE(root->uploading());
    EXPECT_TRUE(root->input_enabled());
    EXPECT_FALSE(root->failure_shown());
}

TEST_F(AppSettingsRootTest, WithoutAnUploadServiceTheUploadFailsAfterTheOverlayShowed) {
    LogCapture log(&s.clock);
    auto root = make_root();
    // Taken away after the start, so the press is what finds no service.
    root->set_uploader(nullptr);
    root->_on_UploadDataButton_pressed();
    EXPECT_TRUE(root->uploading()) << "the failure comes after the call, as a real one would";
    // The failure waits in the event queue. Until it is delivered the root counts as uploading,
    // which gives the overlay its turn.
    QCoreApplication::processEvents();
    EXPECT_FALSE(root->uploading());
    EXPECT_TRUE(root->input_enabled());
    EXPECT_TRUE(root->failure_shown());
    EXPECT_TRUE(log.contains("No research upload service")) << log.dump();
}

TEST_F(AppSettingsRootTest, AScreenClosedDuringTheUploadStillGetsInputBackAndOnlyLogsAFailure) {
    LogCapture log(&s.clock);
    auto root = make_root();
    root->_on_UploadDataButton_pressed();
    // The block on the window belongs to the run and not to the root, so it has to outlast the
    // root and be lifted when the uploader answers.
    root.reset(); // the go-back closed the screen
    EXPECT_TRUE(UploadRun::input_blocked(&window));
    EXPECT_FALSE(window_takes_a_press());
    ASSERT_TRUE(uploader.finish(false));
    EXPECT_FALSE(UploadRun::input_blocked(&window));
    EXPECT_TRUE(window_takes_a_press());
    // With the root gone there is no dialog to show the failure in, so the log is the only place
    // that tells of it.
    EXPECT_TRUE(log.contains("upload failed after its screen had closed")) << log.dump();
}

TEST_F(AppSettingsRootTest, WhatIsSentShowsTheUploadersFilesWithTheirSizeAndFirstLines) {
    // Set before the root is made, because its start already asks for the files.
    uploader.files = {{"settings", "abc_settings_1.json", QByteArray("{\"a\":1}\n{\"b\":2}")},
                      {"data", "abc_data_1.json", QByteArray(200, 'x')}};
    auto root = make_root();
    EXPECT_TRUE(root->files_preparing());
    // While the files are being prepared the list is empty, and the flag tells this apart from
    // having nothing to send.
    EXPECT_TRUE(root->files_to_send().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_FALSE(root->files_preparing());
    const QVariantList files = root->files_to_send();
    ASSERT_EQ(files.size(), 2);
    const QVariantMap first = files[0].toMap();
    EXPECT_EQ(first["file_name"].toString(), "abc_settings_1.json");
    // Two lines of 7 bytes and the line break between them make 15.
    EXPECT_EQ(first["size"].toDouble(), 15.0);
    EXPECT_EQ(first["first_lines"].toString(), "{\"a\":1}\n{\"b\":2}");
    // 200 characters wrapped at 72 give 72, 72 and 56.
    EXPECT_EQ(files[1].toMap()["first_lines"].toString(),
              QString(72, 'x') + "\n" + QString(72, 'x') + "\n" + QString(56, 'x'))
        << "one long compact line is wrapped to show its beginning";
    // Three lines of 10 and the two breaks between them make 32; the rest of the 1000 is dropped.
    EXPECT_EQ(AppSettingsRoot::first_lines(QByteArray(1000, 'y'), 3, 10).size(), 32);

    // Asked again twice before an answer: only the newest answer is shown.
    root->refresh_files_to_send();
    uploader.files = {{"settings", "abc_settings_2.json", QByteArray("{}")}};
    root->refresh_files_to_send();
    // Still preparing after two requests, and one round of events must settle both.
    EXPECT_TRUE(root->files_preparing());
    QCoreApplication::processEvents();
    EXPECT_FALSE(root->files_preparing());
    ASSERT_EQ(root->files_to_send().size(), 1);
    EXPECT_EQ(root->files_to_send()[0].toMap()["file_name"].toString(), "abc_settings_2.json");
}

// A household of three sensors and a touch of the mascot, two days of readings: the preview
// counts what the files themselves hold, in words.
TEST_F(AppSettingsRootTest, WhatIsSentSaysInWordsWhatAKnownHouseholdsFilesHold) {
    const qint64 now = s.clock.unix_time(); // 2023-11-14 22:13:20 UTC
    // Setting an interval puts the three sensors in the settings, which is where the "3 sensors"
    // of the settings file comes from.
    for (const char* uuid : {"kitchen", "hall", "meter"})
        s.sensors->set_sensor_configuration(uuid, "update_interval", 60.0);
    s.store->store_measurement("temperature", "kitchen", 1, 21.0, now - 2 * 86400, false);
    s.store->store_measurement("temperature", "kitchen", 1, 21.5, now - 86400, false);
    s.store->store_measurement("temperature", "kitchen", 1, 22.0, now, false);
    s.store->store_measurement("brightness", "hall", 2, 40.0, now - 3600, false);
    s.store->store_measurement("energy", "meter", 64, 12.0, now - 600, true);
    // Goes straight to the store under a name that has no settings, so it adds a reading and a
    // series but no sensor.
    s.store->store_measurement("activity", "touch", 0, 1.0, now - 60, false);
    // The oldest reading, 22:13 UTC on the 12th, becomes 00:13 on the 13th, and the newest, on the
    // 14th, becomes 00:13 on the 15th. In UTC the line would read from the 12th to the 14th.
    s.clock.set_utc_offset(2 * 3600); // the dates are local: 22:13 UTC is the next day here
    const ScopedLocale english("en_US");

    auto root = std::make_unique<AppSettingsRoot>();
    root->set_data_store(s.store.get());
    root->set_frame_loop(&s.loop);
    root->set_clock(&s.clock);
    root->set_uploader(s.uploader.get());
    root->set_window(&window);
    ASSERT_TRUE(root->start());
    // The real files take an unknown time to prepare, so the test waits for the flag instead of
    // processing events once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !root->files_preparing(); }, kNetWait));
    const QVariantList files = root->files_to_send();
    ASSERT_EQ(files.size(), 2) << "the log only where it is allowed";
    EXPECT_EQ(files[0].toMap()["summary"].toString().toStdString(),
              "The household's settings and those of 3 sensors");
    EXPECT_EQ(files[1].toMap()["summary"].toString().toStdString(),
              "6 readings · 4 series · 3 sensors\nFrom 11/13/23 to 11/15/23")
        << "the touch series counts, the touch is no sensor, the template series is empty";

    // The raw text breaks between tokens only: no name is cut.
    const QString raw = files[1].toMap()["raw"].toString();
    EXPECT_TRUE(raw.contains(QStringLiteral("\"kitchen_1\":\u200B{\u200B"))) << raw.toStdString();
    // U+200B allows a line break and U+2060 forbids one; neither is visible. With both taken out,
    // the text must be the store's own again, byte for byte.
    EXPECT_EQ(QString(raw).remove(QChar(0x200B)).remove(QChar(0x2060)).toUtf8(),
              s.store->data_record_json().dump().substr(0, 3000).c_str());
}

// Each row is a target, a file's content and the words expected. It covers one and several of a
// thing, a data file with only the empty template series, which counts as no readings, and texts
// that can't be parsed. The two times in one row are in falling order: the span comes from the
// smallest and the largest, not from the first and the last.
TEST(UploadSummaryText, EveryKindOfFileInWords) {
    const ScopedLocale english("en_US");
    struct Case {
        const char* target;
        const char* json;
        const char* words;
    };
    const Case cases[] = {
        {"settings", R"({"sensors":{"a":{}}})", "The household's settings and those of 1 sensor"},
        {"settings", R"({"config":{}})", "The household's settings and those of 0 sensors"},
        {"logs", R"([{"time":"10:00:00","level":"info","msg":"x"}])", "1 line of the app's log"},
        {"logs", R"([])", "0 lines of the app's log"},
        {"data", R"({"schema":"1.1","temperature":{"DUMMY0":{"timestamps":[],"values":[]}}})",
         "No readings yet"},
        {"data",
         R"({"schema":"1.1","temperature":{"a_1":{"uuid":"a","code":1,"timestamps":[1700000000,1699900000],"values":[1,2]}}})",
         "2 readings · 1 series · 1 sensor\nFrom 11/13/23 to 11/14/23"},
        {"data", "not json", "A file the app could not read back"},
        {"settings", "[1,2", "A file the app could not read back"},
    };
    for (const Case& c : cases) {
        const UploadSummary summary =
            summarize_upload_file({QString::fromLatin1(c.target), "f.json", QByteArray(c.json)});
        EXPECT_EQ(upload_summary_text(summary, 0).toStdString(), c.words) << c.json;
    }
    // One day only reads as such.
    UploadSummary day;
    // Filled in by hand, so only the wording is tested here and not the counting.
    day.target = "data";
    day.series = day.sensors = 1;
    day.readings = 1234;
    // The same first and last day gives "All from" with one date instead of a span.
    day.first = day.last = 1700000000;
    EXPECT_EQ(upload_summary_text(day, 0).toStdString(),
              "1234 readings · 1 series · 1 sensor\nAll from 11/14/23");
    // Now two days, July 22 and November 14, 2023 in UTC, so the wording changes to a span.
    day.first = 1690000000;
    // Nested in the English one and destroyed before it. Only the dates change their form; the
    // words stay as they are.
    const ScopedLocale finnish("fi_FI");
    EXPECT_EQ(upload_summary_text(day, 0).toStdString(),
              "1234 readings · 1 series · 1 sensor\nFrom 22.7.2023 to 14.11.2023")
        << "the interface's language, not the process's C locale";
}

TEST(UploadSummaryText, RawTextBreaksAfterPunctuationAndSaysWhenItIsCut) {
    // A break is allowed after each bracket, colon and comma, but not at the quotes, so a name
    // stays whole.
    EXPECT_EQ(readable_json_start(R"({"a":[1,2]})"),
              QString::fromUtf8("{\u200B\"a\":\u200B[\u200B1,\u200B2]\u200B}\u200B"));
    // Text layout may break a line after a hyphen, which the word joiner behind it prevents. The
    // underscore gets nothing.
    EXPECT_EQ(readable_json_start(R"({"kitchen-sink_256":1})"),
              QString::fromUtf8("{\u200B\"kitchen-\u2060sink_256\":\u200B1}\u200B"))
        << "no break inside a name at its hyphen";
    // Ten of the hundred characters are kept, and the ellipsis tells that there was more.
    const QString cut = readable_json_start(QByteArray(100, 'x'), 10);
    EXPECT_EQ(cut, QString(10, QLatin1Char('x')) + QStringLiteral("…"));
    // Two letters in four bytes, below the limit of 10, so nothing is cut and no ellipsis added.
    EXPECT_EQ(readable_json_start("äö", 10), QStringLiteral("äö")) << "whole characters, no mark";
}

TEST_F(AppSettingsRootTest, ALinkThatCannotOpenIsLogged) {
    LogCapture log(&s.clock);
    auto root = make_root();
    QUrl asked;
    // Stands in for opening a browser; returning false plays a system that can't open the link.
    root->open_url = [&](const QUrl& url) {
        asked = url;
        return false;
    };
    root->_on_About_link_activated(QStringLiteral("https://example.org/research"));
    EXPECT_EQ(asked, QUrl("https://example.org/research"));
    EXPECT_TRUE(log.has(Log::Level::Error, "Could not open link."));
    root->open_url = [](const QUrl&) { return true; };
    // Empties the capture, or the error from the first link would still be there for the check
    // below.
    log.clear();
    root->_on_About_link_activated(QStringLiteral("https://example.org/"));
    EXPECT_TRUE(log.lines().empty());
}

} // namespace
