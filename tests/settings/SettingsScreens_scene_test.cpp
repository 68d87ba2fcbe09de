/*
 * Drives the app and sensor settings screens through a rendered window with mouse clicks and key
 * presses, then compares what the screens show with the store and the files on disk. App wraps the
 * harness: a path of names is resolved below the current screen, scrolled into view, clicked and
 * followed by one frame, so that a check can come right after the click. The fixture starts the
 * services and records one reading for each of two sensors, which the sensor tests expect as two
 * rows. Edits are looked up in the store at once but on disk only after the screen has been left,
 * and the file helpers first wait for pending saves.
 */
#include "platform/InterfaceLanguage.h"
#include "settings/AppSettingsRoot.h"
#include "settings/SensorSettingsRoot.h"
#include "settings/StandInUploader.h"
#include "support/ScreenHarness.h"

#include <QAccessible>
#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>

#include <clocale>
#include <functional>
#include <string>

namespace {

// One frame in seconds, about 0.0167. It is the step that follows a click, and the one to run
// after a change made from outside, such as a finished upload.
constexpr double FRAME = 1.0 / 60.0;

// The shared harness, with the lookups these screens need: items by a path of objectNames and
// clicks that first flick a page until the item is in sight.
class App {
public:
    // The services are kept by reference and must outlive this object. The default size is the
    // smaller of the two that the screenshot test goes through.
    explicit App(TestServices& services, QSize size = {800, 480})
        : s(services), harness(services, size) {}

    // An item by its path of objectNames under the screen ("ColdSpinBox/plus"), through the
    // object tree and the item tree (a list's delegates are only in the latter).
    static QObject* find_below(QObject* at, const QString& name) {
        // Null passes straight through, so once one name of a path is missing the rest of the path
        // also ends in null.
        if (!at)
            return nullptr;
        // findChild searches the whole object subtree, so a name may skip levels:
        // "ColdSpinBox/plus" needs no name for what lies between the two.
        if (QObject* child = at->findChild<QObject*>(name))
            return child;
        // Items placed visually under a parent need not be its QObject children, so the search
        // goes on depth first through childItems and tries both trees again at each level.
        if (auto* item = qobject_cast<QQuickItem*>(at))
            for (QQuickItem* child : item->childItems()) {
                // The child's own name is compared here because findChild, called in the
                // recursion, looks at descendants and not at the object itself.
                if (child->objectName() == name)
                    return child;
                if (QObject* found = find_below(child, name))
                    return found;
            }
        return nullptr;
    }
    // Each name narrows the search to what the one before it found. For "SensorItem_1/name" that
    // is SensorItem_1 below the current screen, then name below that row, so several rows can use
    // the same inner name. The lookup starts afresh on each call and follows a scene change.
    QQuickItem* find(const QString& path) const {
        QObject* at = switcher->current_screen();
        for (const QString& name : path.split(QLatin1Char('/')))
            at = find_below(at, name);
        // The cast also gives null when the last object found is not a visual item.
        return qobject_cast<QQuickItem*>(at);
    }
    // Searches the object tree only, by type and name together. The result is null when there is
    // no screen or when either of the two does not match.
    template <typename T> T* logic(const char* name) const {
        QQuickItem* screen = switcher->current_screen();
        return screen ? screen->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }
    // isVisible also takes hidden ancestors into account. A missing item counts as not shown, so
    // false covers both cases.
    bool shown(const QString& path) const {
        QQuickItem* item = find(path);
        return item && item->isVisible();
    }
    // A real mouse click at the item's centre.
    bool click(const QString& path) {
        window->grabWindow(); // lays the screen out (positioners place their items on polish)
        QQuickItem* item = find(path);
        // A missing item is recorded as a failure with its path. The false returned then lets
        // ASSERT_TRUE in the caller stop the test at that step.
        if (!item) {
            ADD_FAILURE() << "no item " << path.toStdString();
            return false;
        }
        // Scrolling moves the item, so it has to come before the centre is worked out.
        scroll_into_view(*item);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
        // Gives the screens a frame to react before the caller checks them. The true that follows
        // means only that the click was sent, not that the item took it; the upload test relies on
        // this when it clicks a screen whose input is off.
        run(FRAME);
        return true;
    }
    // As a person flicks a page until the item is in sight.
    void scroll_into_view(QQuickItem& item) {
        // Walks up to the nearest flickable and stops there, so a flickable further out is not
        // moved. An item with none above it is left where it is.
        for (QQuickItem* at = item.parentItem(); at; at = at->parentItem()) {
            // The type is matched by class name because Qt has no public C++ header for Flickable.
            // Types derived from it, such as ListView, match too.
            if (!at->inherits("QQuickFlickable"))
                continue;
            // The box is relative to the viewport, not to the content, so a negative top means
            // above the visible part.
            const QRectF box = item.mapRectToItem(at, QRectF(0, 0, item.width(), item.height()));
            const double y = at->property("contentY").toDouble();
            if (box.top() < 0 || box.bottom() > at->height()) {
                // Puts the item's centre in the middle of the viewport. With contentY 0, a height
                // of 400 and an item from 500 to 560, contentY becomes 0 + 530 - 200 = 330 and the
                // item then lies from 170 to 230.
                at->setProperty("contentY", y + box.center().y() - at->height() / 2);
                // Renders once more so that the layout has caught up before the click position is
                // taken.
                window->grabWindow();
            }
            return;
        }
    }
    // Advances the services first, then delivers the Qt events still waiting, so queued signals
    // have arrived when this returns.
    void run(double seconds) {
        s.run(seconds);
        QCoreApplication::processEvents();
    }
    // Switches directly, without any button. Tests about leaving a screen use click or the
    // platform's signal instead.
    bool open(const char* name) { return switcher->change_scene(QString::fromLatin1(name)); }
    // A colour of the screens' theme.
    QColor theme(const char* name) {
        QQuickItem* screen = switcher->current_screen();
        // Evaluated in the screen's own QML context, where its import makes Theme known. An
        // unknown name yields an invalid colour, which is why the sensor test checks isValid
        // before it compares.
        QQmlExpression colour(qmlContext(screen), screen,
                              QStringLiteral("Theme.") + QString::fromLatin1(name));
        return colour.evaluate().value<QColor>();
    }
    QString scene() const { return switcher->current_scene(); }
    // Runs 0.2 s, about twelve frames, before the grab. An existing file of the same name is
    // overwritten.
    void screenshot(const QString& file) {
        run(0.2);
        const QImage image = window->grabWindow();
        EXPECT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(file)) << file.toStdString();
    }

    // Members are initialised in the order declared. The window, platform and switcher below are
    // taken from the harness, so they must stay after it.
    TestServices& s;
    ScreenHarness harness;
    QQuickWindow* window = &harness.window();
    PlatformEvents& platform = harness.platform();
    SceneSwitcher* switcher = &harness.switcher();
};

// GoogleTest builds a new fixture for each test, so store, clock and services are not carried over
// from one test to the next.
class SettingsScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.start();
        s.clock.advance(10.0);
        // These two readings are what the sensor tests expect on screen: 21.0 as the kitchen's
        // temperature and 3.2 as the hall's voltage. Changing a value here means changing the
        // texts expected there.
        s.sensors->record_measurement_value("127.0.0.1", "t", "kitchen", 1, 21.0,
                                            s.clock.unix_time());
        s.sensors->record_measurement_value("127.0.0.1", "v", "hall", 1024, 3.2,
                                            s.clock.unix_time());
    }
    // Gives a null json when the file is empty or cannot be read, so callers can test is_object
    // before they index into it.
    json saved_settings() {
        EXPECT_TRUE(s.wait_for_saves()); // saves are written off the frame loop
        const QByteArray text = read_file(s.paths.settings_file());
        return text.isEmpty() ? json() : json::parse(text.toStdString());
    }
    // Looks only at whether the files exist, not at how new they are. To prove a second save, call
    // remove_files first.
    bool both_files_saved() {
        EXPECT_TRUE(s.wait_for_saves());
        return QFile::exists(s.paths.settings_file()) && QFile::exists(s.paths.sensordata_file());
    }
    void remove_files() {
        QFile::remove(s.paths.settings_file());
        QFile::remove(s.paths.sensordata_file());
    }
    // The app settings, open, with a stand-in for the uploader; null when they did not open.
    AppSettingsRoot* open_with_uploader(App& app, StandInUploader& uploader) {
        auto* root =
            app.open("AppSettings") ? app.logic<AppSettingsRoot>("AppSettingsRoot") : nullptr;
        // Handed over right after opening, before a test can click the upload button. The test
        // keeps the object and ends each upload itself with finish.
        if (root)
            root->set_uploader(&uploader);
        return root;
    }
    TestServices s;
};

TEST_F(SettingsScreensTest, AThresholdRaisedWithThePlusButtonIsInTheFileAfterGoingBack) {
    App app(s);
    ASSERT_TRUE(app.open("Monitor"));
    ASSERT_TRUE(app.click("AppSettingsButton"));
    ASSERT_EQ(app.scene(), "AppSettings");
    EXPECT_EQ(app.find("ColdSpinBox/value")->property("text").toString(), "19.0");
    EXPECT_EQ(app.find("ColdSpinBox/unit")->property("text").toString(), "°C");

    // Two clicks take 19.0 to 20.0, so one click is half a degree.
    ASSERT_TRUE(app.click("ColdSpinBox/plus"));
    ASSERT_TRUE(app.click("ColdSpinBox/plus"));
    ASSERT_TRUE(app.click("HouseholdSpinBox/plus"));
    ASSERT_TRUE(app.click("HotSpinBox/minus"));
    EXPECT_EQ(app.find("ColdSpinBox/value")->property("text").toString(), "20.0");
    // The helper waits for pending saves, so a false here does not come from a write that is
    // merely late.
    EXPECT_FALSE(both_files_saved()) << "nothing reaches the disk before leaving";

    ASSERT_TRUE(app.click("BackButton"));
    EXPECT_EQ(app.scene(), "Monitor");
    const json saved = saved_settings();
    // Stops the test before the lookups below if the file was missing or empty.
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["config"]["thresholds"]["cold_th"], json(20.0));
    EXPECT_EQ(saved["config"]["thresholds"]["hot_th"], json(21.5));
    // The type needs its own check because json compares the integer 2 and the float 2.0 as equal.
    EXPECT_TRUE(saved["config"]["household_size"].is_number_float());
    EXPECT_EQ(saved["config"]["household_size"].get<double>(), 2.0);
    EXPECT_TRUE(both_files_saved());
}

TEST_F(SettingsScreensTest, CheckBoxesToggleWithATouchAndLeavingByTheSensorsButtonSaves) {
    App app(s);
    ASSERT_TRUE(app.open("AppSettings"));
    ASSERT_TRUE(app.click("UploadLogsCheckBox"));
    // Read from the store, since the file is not expected until the screen is left.
    EXPECT_EQ(settings_json(*s.store)["config"]["upload_logs"], json(true));
    EXPECT_TRUE(app.find("UploadLogsCheckBox")->property("checked").toBool());
    ASSERT_TRUE(app.click("UploadLogsCheckBox"));
    EXPECT_EQ(settings_json(*s.store)["config"]["upload_logs"], json(false));
    ASSERT_TRUE(app.click("UploadEveryDayCheckBox"));
    EXPECT_EQ(settings_json(*s.store)["config"]["upload_daily"], json(true));
    EXPECT_FALSE(both_files_saved());

    ASSERT_TRUE(app.click("SensorSettingsButton"));
    ASSERT_EQ(app.scene(), "SensorSettings");
    ASSERT_TRUE(both_files_saved()) << "a screen button leaves the screen too";
    EXPECT_EQ(saved_settings()["config"]["upload_daily"], json(true));

    // Going back from the sensors returns here; leaving again saves again.
    remove_files();
    // Both files were just deleted, so finding them again shows that leaving the sensor screen
    // saved too.
    ASSERT_TRUE(app.click("BackButton"));
    ASSERT_EQ(app.scene(), "AppSettings");
    EXPECT_TRUE(both_files_saved());
    remove_files();
    // The platform's own request to go back, in place of the button. It does not pass through
    // click, so the frame has to be run by hand.
    emit app.platform.go_back_requested();
    app.run(FRAME);
    EXPECT_EQ(app.scene(), "Monitor");
    EXPECT_TRUE(both_files_saved()) << "opening and leaving untouched still saves";
}

TEST_F(SettingsScreensTest, UploadKeepsTheScreenDeafUntilItFailsThenTheDialogTellsIt) {
    App app(s);
    StandInUploader uploader;
    AppSettingsRoot* root = open_with_uploader(app, uploader);
    ASSERT_NE(root, nullptr);

    ASSERT_TRUE(app.click("UploadDataButton"));
    // The upload stays running until finish is called, so the test decides how long the overlay is
    // up.
    EXPECT_TRUE(uploader.running());
    EXPECT_TRUE(app.shown("UploadProgressOverlay"));
    // The click is sent and returns true, but the setting must stay false.
    ASSERT_TRUE(app.click("UploadLogsCheckBox"));
    EXPECT_EQ(settings_json(*s.store)["config"]["upload_logs"], json(false)) << "input is off";
    app.run(2.0);

    ASSERT_TRUE(uploader.finish(false));
    // The screen gets a frame to react to the end of the upload before the overlay and dialog are
    // checked.
    app.run(FRAME);
    EXPECT_FALSE(app.shown("UploadProgressOverlay"));
    ASSERT_TRUE(app.shown("UploadFailedDialog"));
    // This test installs no InterfaceLanguage and still expects the dialog in Finnish, whereas the
    // status lines in the next test are expected in English.
    EXPECT_EQ(app.find("UploadFailedDialog/title")->property("text").toString(), "Virhe");
    EXPECT_EQ(app.find("UploadFailedDialog/text")->property("text").toString(),
              "Lähettäminen epäonnistui. Kokeile myöhemmin uudelleen.");
    ASSERT_TRUE(app.click("UploadFailedDialog/confirmButton"));
    EXPECT_FALSE(app.shown("UploadFailedDialog"));
    // One toggle from false gives true. Had the earlier click been taken after all, this one would
    // have turned the setting back to false.
    ASSERT_TRUE(app.click("UploadLogsCheckBox"));
    EXPECT_EQ(settings_json(*s.store)["config"]["upload_logs"], json(true)) << "input is back";

    // Success: the overlay closes without a word.
    ASSERT_TRUE(app.click("UploadDataButton"));
    ASSERT_TRUE(uploader.finish(true));
    app.run(FRAME);
    EXPECT_FALSE(app.shown("UploadProgressOverlay"));
    EXPECT_FALSE(app.shown("UploadFailedDialog"));
}

TEST_F(SettingsScreensTest, TheResearchCardSaysWhenDataWasLastSentAndWhyAnUploadFailed) {
    App app(s);
    StandInUploader uploader;
    AppSettingsRoot* root = open_with_uploader(app, uploader);
    ASSERT_NE(root, nullptr);
    app.run(FRAME);
    // A missing item turns into a readable text, so the comparison fails with words instead of a
    // null pointer being used.
    const auto text = [&](const char* name) {
        QQuickItem* item = app.find(QString::fromLatin1(name));
        return item ? item->property("text").toString() : QStringLiteral("(no item)");
    };
    EXPECT_EQ(text("UploadStatusLine"), "Not sent since the app started");
    EXPECT_FALSE(app.shown("UploadProblemLine"));

    // Pairs each problem with the whole line expected for it. The file named in the problem
    // appears in the sentence, 413 gets words of its own, 500 shows just the number, and a lost
    // connection names no file.
    const struct {
        UploadProblem problem;
        const char* words;
    } failures[] = {
        {{UploadProblem::Kind::Rejected, "data", 413, 0},
         "Last error: The study's server refused the data file: too large (413)"},
        {{UploadProblem::Kind::Rejected, "settings", 500, 0},
         "Last error: The study's server refused the settings file (500)"},
        {{UploadProblem::Kind::NoConnection, "settings", 0, 0},
         "Last error: The study's server could not be reached"},
    };
    // The first through the screen's own upload; the others as the daily upload leaves them.
    ASSERT_TRUE(app.click("UploadDataButton"));
    // Set before finish, so the reason is already in the status when the screen learns that the
    // upload has ended.
    uploader.status.last_problem = failures[0].problem;
    ASSERT_TRUE(uploader.finish(false));
    app.run(FRAME);
    // Closes the dialog before the upload button is clicked again further down.
    ASSERT_TRUE(app.click("UploadFailedDialog/confirmButton"));
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.words);
        uploader.status.last_problem = failure.problem;
        // No upload is running in this loop, so the screen is told directly to read the changed
        // status.
        root->refresh_upload_status();
        app.run(FRAME);
        EXPECT_TRUE(app.shown("UploadProblemLine"));
        EXPECT_EQ(text("UploadProblemLine"), QString::fromUtf8(failure.words));
    }

    ASSERT_TRUE(app.click("UploadDataButton"));
    // The time of success is also in place before finish reports it.
    uploader.status.last_success = s.clock.unix_time();
    ASSERT_TRUE(uploader.finish(true));
    app.run(FRAME);
    // Only the fixed beginning is compared, as the rest depends on the clock.
    EXPECT_TRUE(text("UploadStatusLine").startsWith("Last sent: "))
        << text("UploadStatusLine").toStdString();
}

TEST_F(SettingsScreensTest, SensorSettingsEditsASensorWithTouches) {
    // Must be in the store before the screen opens. The checks below expect the temperature and
    // energy buttons to be on and brightness off for this value.
    set_sensor_member(*s.store, "kitchen", "active_sensor_flags", 65);
    App app(s);
    ASSERT_TRUE(app.open("AppSettings"));
    ASSERT_TRUE(app.click("SensorSettingsButton"));
    ASSERT_EQ(app.scene(), "SensorSettings");
    auto* root = app.logic<SensorSettingsRoot>("SensorSettingsRoot");
    ASSERT_NE(root, nullptr);
    app.run(0.1);
    ASSERT_EQ(root->model().rowCount(), 2);
    EXPECT_FALSE(app.find("RemoveSensorButton")->isEnabled()) << "nothing selected";
    // Dimmed and plain ink come from the theme: the light cards need dark ink.
    const QColor dimmed = app.theme("inkFaint");
    const QColor ink = app.theme("ink");
    ASSERT_TRUE(dimmed.isValid() && ink.isValid());
    // The caption's colour shows whether the editor has a sensor to work on: faint with none
    // selected, plain ink once a row is chosen.
    EXPECT_EQ(app.find("IntervalSpinBox/caption")->property("color").value<QColor>(), dimmed);

    ASSERT_TRUE(app.click("SensorItem_1")); // kitchen, after hall
    EXPECT_EQ(root->selected_uuid(), "kitchen");
    EXPECT_EQ(app.find("IntervalSpinBox/caption")->property("color").value<QColor>(), ink);
    EXPECT_TRUE(app.find("TempCheckButton")->property("checked").toBool());
    EXPECT_TRUE(app.find("EnergyUseCheckButton")->property("checked").toBool());
    EXPECT_FALSE(app.find("BrightnessCheckButton")->property("checked").toBool());
    // The logic object gives the bare value with a time of day, while the label below shows the
    // same reading with its unit and its age. The time follows from the test clock as set in
    // SetUp.
    EXPECT_EQ(root->recent_values(), QStringList{"TEMP = 21.0 @ 22:13"});
    EXPECT_EQ(app.find("Reading_0")->property("text").toString(), "Temperature 21.0 °C · just now");

    // Named by touch and keys; the list shows the name with the uuid under it.
    ASSERT_TRUE(app.click("SensorNameInput"));
    for (const char key : std::string("Kitchen"))
        QTest::keyClick(app.window, key);
    // Return ends the entry; the name is looked up in the model and the store only after it.
    QTest::keyClick(app.window, Qt::Key_Return);
    app.run(FRAME);
    EXPECT_EQ(root->selected_name(), "Kitchen");
    EXPECT_EQ(sensor_record(*s.store, "kitchen")["name"], "Kitchen");
    EXPECT_EQ(app.find("SensorItem_1/name")->property("text").toString(), "Kitchen");
    // Naming leaves the uuid alone: the record is still found under "kitchen", and only the name
    // has the capital K.
    EXPECT_EQ(app.find("SensorItem_1/uuid")->property("text").toString(), "kitchen");
    EXPECT_TRUE(app.find("SensorItem_1/uuid")->isVisible());
    EXPECT_FALSE(app.find("SensorItem_0/uuid")->isVisible()) << "hall has no name: its uuid is it";

    // Two steps down end at -0.2, so one is 0.1. The stored value is compared with a tolerance
    // because 0.1 has no exact binary form.
    ASSERT_TRUE(app.click("TempCorrectionSpinBox/minus"));
    ASSERT_TRUE(app.click("TempCorrectionSpinBox/minus"));
    ASSERT_TRUE(app.click("BrightnessCheckButton"));
    EXPECT_TRUE(app.find("BrightnessCheckButton")->property("checked").toBool());
    ASSERT_TRUE(app.click("Direction_6"));
    ASSERT_TRUE(app.click("ConfigureSensorButton"));
    // Read only after ConfigureSensorButton has been clicked, so the record is checked with the
    // whole set of edits applied.
    const json kitchen = sensor_record(*s.store, "kitchen");
    EXPECT_NEAR(kitchen["local_temp_correction"].get<double>(), -0.2, 1e-9);
    EXPECT_EQ(kitchen["window_direction"].get<double>(), 180.0);

    // Remove asks first, naming the sensor; the button that deletes is red, the way out not.
    ASSERT_TRUE(app.click("RemoveSensorButton"));
    ASSERT_TRUE(app.shown("RemoveSensorDialog"));
    EXPECT_TRUE(
        app.find("RemoveSensorDialog/text")->property("text").toString().contains("Kitchen"));
    EXPECT_EQ(app.find("RemoveSensorDialog/confirmButton")->property("color").value<QColor>(),
              app.theme("danger"));
    EXPECT_NE(app.find("RemoveSensorDialog/cancelButton")->property("color").value<QColor>(),
              app.theme("danger"));
    ASSERT_TRUE(app.click("RemoveSensorDialog/cancelButton"));
    // Cancelling must leave both rows; only the second round, which confirms, brings the count to
    // one.
    EXPECT_EQ(root->model().rowCount(), 2);
    ASSERT_TRUE(app.click("RemoveSensorButton"));
    ASSERT_TRUE(app.click("RemoveSensorDialog/confirmButton"));
    EXPECT_EQ(root->model().rowCount(), 1);
    EXPECT_FALSE(s.store->sensors_view().contains("kitchen"));
    // The selection went with the removed sensor, so the button is off again as it was on opening.
    EXPECT_FALSE(app.find("RemoveSensorButton")->isEnabled());

    // A tap below the list selects none.
    ASSERT_TRUE(app.click("SensorItem_0"));
    EXPECT_EQ(root->selected_uuid(), "hall");
    ASSERT_TRUE(app.click("SensorListEmptyArea"));
    // An index of -1 stands for no selection, and the recent values are empty with it.
    EXPECT_EQ(root->selected(), -1);
    EXPECT_TRUE(root->recent_values().isEmpty());
}

// Every number a Finnish household reads on these screens has a decimal comma, from the
// interface's language alone: the process's locale is C, as on a kiosk without fi_FI. A number
// typed the Finnish way is the setting.
TEST_F(SettingsScreensTest, InFinnishNumbersReadWithACommaWhateverTheProcessLocale) {
    // Set up before the screens are created. The catalogue is asserted first because the test is
    // about the Finnish interface.
    const InterfaceLanguage finnish{QLocale(QLocale::Finnish, QLocale::Finland)};
    ASSERT_TRUE(finnish.has_catalogue());
    // A default-constructed QLocale takes the current default, which is put back at the end of the
    // test.
    const QLocale before;
    // The C locale writes a decimal point, so a number formatted through the process's default
    // instead of the interface's language would be caught below.
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, "C");
    App app(s);
    // A decimal point between digits; a date's "14.11." is no number.
    static const QRegularExpression point(QStringLiteral("(?<![\\d.])\\d+\\.\\d+(?![\\d.])"));
    // Collects the offending texts themselves; an empty list is a pass. "21.0" matches, while
    // "14.11." does not: after 14.11 comes a dot, and the shorter 14.1 is followed by a digit,
    // both of which the pattern refuses.
    const auto texts_with_a_point = [&] {
        QStringList found;
        // A std::function held by name, because a lambda cannot otherwise call itself here.
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            // Skips the whole subtree, since children of a hidden item are not visible either.
            if (!item->isVisible())
                return;
            const QVariant text = item->property("text");
            if ((item->inherits("QQuickText") || item->inherits("QQuickTextInput")) &&
                point.match(text.toString()).hasMatch())
                found << text.toString();
            // What a screen reader says of it, too.
            if (QAccessibleInterface* access = QAccessible::queryAccessibleInterface(item))
                for (const QAccessible::Text kind : {QAccessible::Name, QAccessible::Description})
                    if (point.match(access->text(kind)).hasMatch())
                        found << access->text(kind);
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(app.switcher->current_screen());
        return found;
    };

    ASSERT_TRUE(app.open("AppSettings"));
    app.run(0.1);
    EXPECT_EQ(app.find("ColdSpinBox/value")->property("text").toString(), "19,0");
    EXPECT_EQ(app.find("HouseholdSpinBox/value")->property("text").toString(), "1");
    QAccessibleInterface* cold =
        QAccessible::queryAccessibleInterface(app.find("ColdSpinBox/access"));
    ASSERT_NE(cold, nullptr);
    EXPECT_EQ(cold->text(QAccessible::Description), "19,0 °C");
    // The harness keeps the night away: from 00 until 00.
    EXPECT_EQ(app.find("NightFromValue")->property("text").toString(), "00:00");
    EXPECT_EQ(texts_with_a_point(), QStringList());

    // Typed with a comma, rounded onto the steps like a touch; a word changes nothing.
    const auto type_into = [&](const char* path, const char* typed) {
        // Inside a lambda a failed ASSERT returns from the lambda only; the test itself goes on to
        // its next check.
        ASSERT_TRUE(app.click(QString::fromLatin1(path)));
        // Selects the present text, so that what is typed replaces it instead of being added to
        // it.
        QTest::keyClick(app.window, Qt::Key_A, Qt::ControlModifier);
        for (const char key : std::string(typed))
            QTest::keyClick(app.window, key);
        QTest::keyClick(app.window, Qt::Key_Return);
        app.run(FRAME);
    };
    type_into("ColdSpinBox/value", "17,5");
    EXPECT_EQ(settings_json(*s.store)["config"]["thresholds"]["cold_th"], json(17.5));
    EXPECT_EQ(app.find("ColdSpinBox/value")->property("text").toString(), "17,5");
    // 3,7 lies between two steps and goes to the nearer, 3,5. Store and field must both show the
    // rounded number, not the typed one.
    type_into("SomeWaterSpinBox/value", "3,7");
    EXPECT_EQ(settings_json(*s.store)["config"]["thresholds"]["water_high_th"], json(3.5));
    EXPECT_EQ(app.find("SomeWaterSpinBox/value")->property("text").toString(), "3,5");
    type_into("ColdSpinBox/value", "kylm");
    EXPECT_EQ(settings_json(*s.store)["config"]["thresholds"]["cold_th"], json(17.5));
    EXPECT_EQ(app.find("ColdSpinBox/value")->property("text").toString(), "17,5")
        << "what was typed gives way to the setting";

    ASSERT_TRUE(app.open("SensorSettings"));
    app.run(0.1);
    ASSERT_TRUE(app.click("SensorItem_1")); // kitchen, after hall
    EXPECT_TRUE(app.find("Reading_0")->property("text").toString().contains("21,0 °C"))
        << app.find("Reading_0")->property("text").toString().toStdString();
    EXPECT_EQ(app.find("TempCorrectionSpinBox/value")->property("text").toString(), "0,0");
    EXPECT_EQ(texts_with_a_point(), QStringList());
    // The readings change with the selected sensor, so the search for decimal points is repeated
    // for this one.
    ASSERT_TRUE(app.click("SensorItem_0")); // hall: a battery's voltage
    EXPECT_TRUE(app.find("Reading_0")->property("text").toString().contains("3,2 V"))
        << app.find("Reading_0")->property("text").toString().toStdString();
    EXPECT_EQ(texts_with_a_point(), QStringList());

    QLocale::setDefault(before);
}

TEST_F(SettingsScreensTest, Screenshots) {
    // Each round builds a new App on the same services, and the one before it is gone by then.
    for (const QSize size : {QSize(800, 480), QSize(1280, 800)}) {
        App app(s, size);
        // Gives names such as zelvo_AppSettings_800x480.png, so the two sizes do not overwrite
        // each other.
        const QString suffix = QStringLiteral("_%1x%2.png").arg(size.width()).arg(size.height());
        ASSERT_TRUE(app.open("AppSettings"));
        app.screenshot(QDir::tempPath() + "/zelvo_AppSettings" + suffix);
        ASSERT_TRUE(app.open("SensorSettings"));
        app.run(0.1);
        // A sensor is selected first, so the picture shows the editor filled in.
        ASSERT_TRUE(app.click("SensorItem_0"));
        app.screenshot(QDir::tempPath() + "/zelvo_SensorSettings" + suffix);
        // Every touch target is big enough for a finger.
        for (const char* name : {"RemoveSensorButton", "ConfigureSensorButton", "TempCheckButton",
                                 "IntervalSpinBox/plus", "Direction_0", "BackButton"}) {
            QQuickItem* item = app.find(QString::fromLatin1(name));
            ASSERT_NE(item, nullptr) << name;
            // The shorter side counts: a button 200 wide and 40 high would fail. The limit holds
            // at both window sizes.
            EXPECT_GE(std::min(item->width(), item->height()), 48.0) << name;
        }
    }
}

} // namespace
