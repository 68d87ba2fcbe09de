/*
 * Opens the real monitor screen offscreen over fresh services and checks it from outside, through
 * the names of its items, their properties and grabbed pictures. Input enters as cached values,
 * stored measurements, datagrams on loopback and presses, and time passes for the screen as the
 * tests run frames. The services are started before a MonitorScreen is built on them, and the
 * screen must be checked for having opened before it is used. Where the moment of a change is not
 * fixed, a test runs frames until a condition holds or a time limit ends the wait. Several tests
 * also leave screenshots for a person to look at.
 */
#include "monitor/AnimatedMascot.h"
#include "platform/InterfaceLanguage.h"
#include "singletons/EmotionStateMachine.h"
#include "singletons/SensorUDPServer.h"
#include "support/ScreenHarness.h"
#include "support/SeriesReader.h"
#include "support/UdpPeer.h"

#include <QDir>
#include <QFont>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

const QString ASSETS = QStringLiteral("qrc:/qt/qml/Zelvo/assets/");

// The real monitor screen, opened by the scene switcher offscreen over fresh services.
class MonitorScreen : public ScreenHarness {
public:
    // GoogleTest's fatal ASSERT macros cannot be used in a constructor. A screen that fails to
    // open therefore leaves `opened` null, and a test has to assert it before it uses the screen.
    explicit MonitorScreen(TestServices& services, QSize size = {800, 480})
        : ScreenHarness(services, size) {
        if (open(QStringLiteral("Monitor")))
            opened = root();
    }
    // An item without an image gives an empty text, so tests can compare it directly with an
    // expected address or with nothing.
    QString source(const char* name) const { return property(name, "source").toUrl().toString(); }
    EmotionStateMachine* machine() const { return find<EmotionStateMachine>("StateMachine"); }

    // The screen as opened (the switcher's current screen may be another by now).
    QPointer<QQuickItem> opened;
};

// A sensor of `type` that last reported at `time`: the bar shows a number (or, when the time is
// long past, a faint one), while the current value stays whatever the test sets.
void reported_at(TestServices& s, const char* type, qint64 time) {
    // Tests that need a certain number set it after this call, because storing a measurement can
    // change the current value too.
    s.store->store_measurement(type, "earlier", 1, 1.0, time, false);
}

class MonitorSceneTest : public ::testing::Test {
protected:
    void SetUp() override { s.start(); }
    void set_current(const char* type, double value) {
        s.store->cache().set_current_value(type, value);
    }
    TestServices s;
};

TEST_F(MonitorSceneTest, OpensWithTheMascotFineAndTheCurrentValues) {
    MonitorScreen screen(s);
    ASSERT_TRUE(screen.opened);
    ASSERT_NE(screen.machine(), nullptr);
    EXPECT_EQ(screen.machine()->parent(), screen.opened.data()) << "directly under the root";
    EXPECT_EQ(screen.machine()->state, "fine");
    EXPECT_EQ(screen.property("mascot", "animation").toString(), "fine");
    EXPECT_EQ(screen.source("mascot"), ASSETS + "static/mascot/fine.png");
    EXPECT_EQ(screen.property("mascot", "frameCount").toInt(), 6);
    EXPECT_EQ(screen.property("mascot", "currentFrame").toInt(), 1);
    EXPECT_FALSE(screen.shown("Waves"));
    EXPECT_TRUE(screen.shown("Clock"));
    // This is the fake clock's starting time, so the result does not depend on when the test runs.
    EXPECT_EQ(screen.text("Clock"), "22:13");

    // A fresh installation has heard no sensor: the store's placeholders are not shown.
    const std::pair<const char*, const char*> labels[] = {{"temperature", "\u2013 °C"},
                                                          {"energy", "\u2013 W"},
                                                          {"water", "\u2013 l/h"},
                                                          {"trash", "\u2013 kg"},
                                                          {"brightness", "\u2013 lux"}};
    for (const auto& [type, label] : labels) {
        EXPECT_EQ(screen.text(QStringLiteral("ValueLabel_") + type), QString::fromUtf8(label));
        // The fill is hidden along with the number, as an empty bar could be read as a measured
        // low value.
        EXPECT_FALSE(screen.shown(QStringLiteral("Fill_") + type)) << type;
    }
    EXPECT_FALSE(screen.shown("Bulbs"));
    EXPECT_FALSE(screen.shown("SensorStateWarning"));
    EXPECT_TRUE(screen.shown("PlayButton"));
}

// Sends from a sensor on loopback and waits until the datagram is on the receiver's socket.
bool send(UdpPeer& sensor, SensorUDPServer& server, const QByteArray& text) {
    // The wait is in real time, because the network does not follow the fake clock. The datagram
    // then lies on the socket until the next frame lets the server read it; without the wait that
    // frame could come too early and the test would fail now and then.
    return sensor.send(text, server.port()) &&
           QTest::qWaitFor([&] { return server.has_waiting_datagrams(); }, kNetWait);
}

TEST_F(MonitorSceneTest, ReadingFromTheNetworkGlidesItsBarAndChangesTheMood) {
    // Port 0 lets the system pick a free port, so the test does not collide with a program on the
    // usual one. The send helper asks the server which port it got.
    SensorUDPServer server(*s.sensors, s.clock, s.loop, 0);
    ASSERT_TRUE(server.start());
    UdpPeer kitchen;
    MonitorScreen screen(s);
    ASSERT_TRUE(screen.opened);
    screen.run(1.0);
    // Taken before the reading arrives, so that it can be compared with the colour during the glow
    // and again after it.
    const QColor base = screen.property("Fill_temperature", "color").value<QColor>();

    ASSERT_TRUE(send(kitchen, server, "t,1,kitchen,15\n"));
    screen.run(kFrame);
    EXPECT_DOUBLE_EQ(s.store->get_current("temperature"), 15.0);
    // One frame after the datagram the store already holds 15, but the label must be somewhere
    // between the old 21.0 and the new 15.0.
    EXPECT_NE(screen.text("ValueLabel_temperature"), "21.0 °C") << "the bar moves at once";
    EXPECT_NE(screen.text("ValueLabel_temperature"), "15.0 °C") << "and glides, not jumps";
    screen.run(0.3);
    EXPECT_NE(screen.property("Fill_temperature", "color").value<QColor>(), base)
        << "fresh data glows";

    // The mood follows the value with some delay, so the test waits for it instead of expecting it
    // on the next frame.
    ASSERT_TRUE(
        screen.run_frames_until([&] { return screen.property("mascot", "animation") == "cold"; }));
    EXPECT_EQ(screen.source("mascot"), ASSETS + "static/mascot/cold.png");
    screen.run(2.0);
    EXPECT_EQ(screen.text("ValueLabel_temperature"), "15.0 °C");
    EXPECT_EQ(screen.property("Fill_temperature", "color").value<QColor>(), base);
    EXPECT_EQ(screen.text("ValueLabel_energy"), "\u2013 W") << "other bars still wait for theirs";
}

TEST_F(MonitorSceneTest, LostSensorsBlinkTheWarningIcon) {
    SensorUDPServer server(*s.sensors, s.clock, s.loop, 0);
    ASSERT_TRUE(server.start());
    UdpPeer peer;
    MonitorScreen screen(s);
    ASSERT_TRUE(screen.opened);
    ASSERT_TRUE(send(peer, server, "t,1,kitchen,21\n"));
    screen.run(kFrame);
    ASSERT_TRUE(send(peer, server, "b,2,hall,40\n"));
    screen.run(kFrame);
    // Both sensors must be registered, or a lost portion of 1.0 further down could come from a
    // single one.
    ASSERT_EQ(s.sensors->get_registered_sensor_list().size(), 2u);
    screen.run(20.0, 0.5);
    EXPECT_FALSE(screen.shown("SensorStateWarning"));

    // Both silent for longer than the longest report interval.
    screen.run(900.0, 1.0);
    EXPECT_DOUBLE_EQ(s.sensors->get_portion_of_sensors_not_connected(), 1.0);
    screen.run(10.0, 0.5);
    EXPECT_EQ(screen.source("SensorStateWarning"), ASSETS + "static/lostconn.png");
    std::vector<bool> seen;
    // Four samples a second apart must see the icon twice on and twice off. The count is the same
    // whichever phase the first sample meets.
    for (int i = 0; i < 4; ++i) {
        screen.run(1.0, 0.5);
        seen.push_back(screen.shown("SensorStateWarning"));
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 2) << "blinks once a second";

    // One sensor back: no longer all lost, and no battery is low.
    ASSERT_TRUE(send(peer, server, "t,1,kitchen,21\n"));
    // The hall sensor is still silent, so half of the sensors are lost at this point, and the icon
    // must go all the same. The ten seconds give the check of the sensors time to come round.
    screen.run(10.0, 0.5);
    EXPECT_TRUE(screen.source("SensorStateWarning").isEmpty());
    EXPECT_FALSE(screen.shown("SensorStateWarning"));
}

TEST_F(MonitorSceneTest, BulbsIconCountsTheLightsOn) {
    MonitorScreen screen(s);
    ASSERT_TRUE(screen.opened);
    const std::pair<int, const char*> cases[] = {
        {1, "static/1bulb.png"}, {3, "static/3bulb.png"}, {5, "static/3bulb.png"}, {0, ""}};
    for (const auto& [lights, image] : cases) {
        // The count is written straight into the cache, so no light sensor has to report. At 0
        // lights the image address must be cleared as well as the item hidden.
        s.store->cache().set_lights(lights, 0);
        screen.run(kFrame);
        EXPECT_EQ(screen.shown("Bulbs"), lights > 0) << lights;
        EXPECT_EQ(screen.source("Bulbs"), lights > 0 ? ASSETS + image : QString()) << lights;
    }
}

TEST_F(MonitorSceneTest, PressOnTheMascotRecordsActivityReleaseDoesNot) {
    MonitorScreen screen(s);
    ASSERT_TRUE(screen.opened);
    screen.run(1.0);
    // A press without its release: the touch must be in the store at once. The release comes four
    // seconds later, and the series must still hold a single point then.
    ASSERT_TRUE(screen.press("MascotTouchArea"));
    const SeriesPoints touches = read_series(*s.store, "activity", "touch_0");
    ASSERT_TRUE(touches.exists);
    EXPECT_EQ(touches.size(), 1u);
    EXPECT_TRUE(screen.run_frames_until([&] { return screen.machine()->state == "happy"; }, 1.0))
        << screen.machine()->state;
    screen.run(4.0);
    ASSERT_TRUE(screen.release("MascotTouchArea"));
    EXPECT_EQ(read_series(*s.store, "activity", "touch_0").size(), 1u);

    // A press beside the mascot is no touch of it.
    screen.click_at(QPoint(20, 460));
    EXPECT_EQ(read_series(*s.store, "activity", "touch_0").size(), 1u);
}

TEST_F(MonitorSceneTest, WavesRiseOverTheMascotAndDrainAway) {
    MonitorScreen screen(s);
    ASSERT_TRUE(screen.opened);
    auto* waves = screen.find<QQuickItem>("Waves");
    auto* mascot = screen.find<QQuickItem>("mascot");
    ASSERT_TRUE(waves && mascot);
    EXPECT_FALSE(waves->isVisible());
    QObject* animation = screen.find("WaveAnimation");
    ASSERT_NE(animation, nullptr);
    EXPECT_FALSE(animation->property("running").toBool());

    set_current("water", 9.6); // full level: the crest above the mascot's head
    screen.run(1.1);
    EXPECT_TRUE(waves->isVisible());
    EXPECT_TRUE(animation->property("running").toBool());
    const double mascot_top = mascot->mapToScene(QPointF(0, 0)).y();
    // The 20 is measured on a mascot 400 high and scaled to its height on this screen, so the
    // check does not depend on the window's size. Scene y grows downwards, so a smaller y means
    // that the crest lies higher than a point one fifth down the mascot.
    const double crest = waves->mapToScene(QPointF(0, 20 * mascot->height() / 400)).y();
    EXPECT_LT(crest, mascot_top + 0.2 * mascot->height());

    set_current("water", 3.0);
    // Half a second after the drop the water must still be on its way down, so a cut would fail
    // here. At 1.1 s in all it has gone, and the animation has to stop with it so that it does not
    // run on behind a hidden item.
    screen.run(0.5);
    EXPECT_TRUE(waves->isVisible());
    screen.run(0.6);
    EXPECT_FALSE(waves->isVisible());
    EXPECT_FALSE(animation->property("running").toBool());
}

TEST_F(MonitorSceneTest, QuizCreditOpensThePlayLockAndTheFillIsKept) {
    // The finished questionnaire is the credit. Only 100 of the lock's 3600 s are done, so time
    // alone could not open it within the ten seconds allowed below; the credit has to make up the
    // rest. The settings are written before the screen opens, because the lock must show them with
    // no frame run.
    edit_settings(*s.store, [&](json& edited) {
        edited["done_questionnaires"] = 1;
        edited["elapsed_blocked_play_time"] = 100.0;
    });
    MonitorScreen screen(s);
    ASSERT_TRUE(screen.opened);
    QObject* lock = screen.property("PlayButton", "lock").value<QObject*>();
    ASSERT_NE(lock, nullptr);
    EXPECT_DOUBLE_EQ(lock->property("max_block_time").toDouble(), 3600.0);
    EXPECT_DOUBLE_EQ(lock->property("elapsed_blocked_time").toDouble(), 100.0);
    EXPECT_TRUE(lock->property("is_blocked").toBool());
    auto* pie = screen.find<QQuickItem>("PlayButton")->findChild<QQuickItem*>("lockPie");
    ASSERT_NE(pie, nullptr);
    screen.run(kFrame);
    EXPECT_TRUE(pie->isVisible());

    // A press on the closed button does nothing.
    LogCapture log(&s.clock);
    ASSERT_TRUE(screen.click("PlayButton"));
    EXPECT_EQ(screen.switcher().current_screen(), screen.opened.data());
    // The log is checked as well as the screen, since a switch that was tried and failed would
    // also leave the screen as it was.
    EXPECT_FALSE(log.contains("scene"));

    ASSERT_TRUE(
        screen.run_frames_until([&] { return !lock->property("is_blocked").toBool(); }, 10.0));
    EXPECT_FALSE(pie->isVisible());
    // Both values are read back from the stored settings, not from the lock: the fill has to be
    // saved and the credit has to be used up.
    EXPECT_GE(settings_json(*s.store)["elapsed_blocked_play_time"].get<double>(), 3600.0);
    EXPECT_DOUBLE_EQ(settings_json(*s.store)["done_questionnaires"].get<double>(), 0.0);

    // Using the open lock empties it before the switch, whatever the switch then does.
    screen.set_scenes_folder(s.paths.data_dir() + "/no-scenes/");
    // The folder holds no scenes, so the switch fails and this screen stays open. That leaves the
    // lock there to be looked at after it has been used.
    ASSERT_TRUE(screen.click("PlayButton"));
    EXPECT_DOUBLE_EQ(settings_json(*s.store)["elapsed_blocked_play_time"].get<double>(), 0.0);
    EXPECT_TRUE(lock->property("is_blocked").toBool());
    EXPECT_TRUE(
        log.has(Log::Level::Error, "Could not open scene: qrc:/qt/qml/Zelvo/scenes/Play.qml"))
        << log.dump();
}

TEST_F(MonitorSceneTest, ButtonToAMissingScreenLogsAndStays) {
    // Needed for the last check: without a reading the energy label would show a dash and never
    // reach 300 W.
    reported_at(s, "energy", s.clock.unix_time());
    MonitorScreen screen(s);
    ASSERT_TRUE(screen.opened);
    // Screens that are not there: a folder without definitions.
    screen.set_scenes_folder(s.paths.data_dir() + "/no-scenes/");
    LogCapture log(&s.clock);
    const std::pair<const char*, const char*> buttons[] = {
        {"AppSettingsButton", "AppSettings"}, {"QuestionnaireButton", "Questionnaire"}};
    for (const auto& [button, scene] : buttons) {
        ASSERT_TRUE(screen.click(button));
        EXPECT_TRUE(log.has(Log::Level::Error,
                            std::string("Could not open scene: qrc:/qt/qml/Zelvo/scenes/") + scene +
                                ".qml"))
            << log.dump();
        EXPECT_EQ(screen.switcher().current_scene(), "Monitor");
        EXPECT_EQ(screen.switcher().current_screen(), screen.opened.data());
        // A QPointer turns null when its object is deleted, so this fails if the attempted switch
        // had already torn down the old screen.
        ASSERT_TRUE(screen.opened);
        EXPECT_TRUE(screen.opened->isVisible());
    }
    // The screen goes on living: frames still move the mascot and the bars.
    set_current("energy", 300.0);
    EXPECT_TRUE(screen.run_frames_until(
        [&] { return screen.property("mascot", "animation") == "exhausted"; }));
    EXPECT_TRUE(
        screen.run_frames_until([&] { return screen.text("ValueLabel_energy") == "300 W"; }));
}

TEST_F(MonitorSceneTest, LayoutFitsTheSmallAndTheLargeScreen) {
    for (const QSize size : {QSize(800, 480), QSize(1024, 600), QSize(1280, 800)}) {
        SCOPED_TRACE(size.width());
        // Wide values (four digits and a unit, a long unit), all live.
        const std::pair<const char*, double> values[] = {{"temperature", 28.8},
                                                         {"energy", 1000},
                                                         {"water", 4.2},
                                                         {"trash", 3.8},
                                                         {"brightness", 488}};
        for (const auto& [type, value] : values) {
            // The reading comes first and the wide value after it, so that the number to be
            // measured is the one that stays in the cache.
            reported_at(s, type, s.clock.unix_time());
            set_current(type, value);
        }
        MonitorScreen screen(s, size);
        ASSERT_TRUE(screen.opened);
        s.store->cache().set_lights(2, 0);
        screen.run(0.5);
        screen.expect_within_window({"Bars", "Clock", "Bulbs", "PlayButton", "AppSettingsButton",
                                     "QuestionnaireButton", "MascotTouchArea", "PlayCountdown"});
        screen.expect_feet_on_screen(QStringLiteral("mascot"));
        screen.expect_touch_targets({"PlayButton", "AppSettingsButton", "QuestionnaireButton"});
        // If the mascot's touch area overlapped one of the items below, a press there could go to
        // the wrong one of the two.
        const QRectF touch = screen.scene_rect(QStringLiteral("MascotTouchArea"));
        for (const char* name :
             {"Bars", "PlayButton", "AppSettingsButton", "Bulbs", "Clock", "PlayCountdown"})
            EXPECT_FALSE(touch.intersects(screen.scene_rect(QString::fromLatin1(name)))) << name;
        // Readable from two metres: on the 800x480 panel values of at least 28 px and the clock
        // of at least 44 px, bold; larger panels in proportion. Each value fits its bar.
        const double scale = size.height() / 480.0;
        // The scale follows the height alone. A height of 600 gives 1.25 and so 35 px for the
        // values, 800 gives about 46.7, and one pixel less is allowed for rounding.
        for (const auto& [type, value] : values) {
            const QString label = QStringLiteral("ValueLabel_") + type;
            const QFont font = screen.property(label, "font").value<QFont>();
            EXPECT_GE(font.pixelSize(), 28 * scale - 1) << type;
            // A text that shrinks to fit may be drawn smaller than its font says, so the smallest
            // size it may take is checked as well.
            EXPECT_GE(screen.property(label, "minimumPixelSize").toDouble(), 28 * scale - 1);
            EXPECT_TRUE(font.bold()) << type;
            // contentWidth is the width of the text as laid out. If it were greater than the
            // item's own width, the text would be cut off or run over its neighbour; half a pixel
            // is left for rounding.
            EXPECT_LE(screen.property(label, "contentWidth").toDouble(),
                      screen.property(label, "width").toDouble() + 0.5)
                << screen.text(label).toStdString();
            EXPECT_DOUBLE_EQ(screen.property(label, "opacity").toDouble(), 1.0) << type;
        }
        const QFont clock = screen.property("Clock", "font").value<QFont>();
        EXPECT_GE(clock.pixelSize(), 44 * scale - 1);
        EXPECT_TRUE(clock.bold());
        const QImage image = screen.grab();
        EXPECT_EQ(image.size(), size);
        image.save(QStringLiteral(ZELVO_BINARY_DIR "/screenshots/monitor-%1x%2.png")
                       .arg(size.width())
                       .arg(size.height()));
    }
}

// ---- What the wall display may claim, and what it says about the lock.

TEST_F(MonitorSceneTest, ADashUntilTheFirstReadingAndAFaintValueOnceTheSensorFallsSilent) {
    MonitorScreen screen(s);
    ASSERT_TRUE(screen.opened);
    screen.run(2.0);
    EXPECT_EQ(screen.text("ValueLabel_water"), "\u2013 l/h");
    EXPECT_EQ(screen.text("ValueLabel_temperature"), "\u2013 °C");

    s.store->store_measurement("temperature", "hall", 1, 19.0, s.clock.unix_time(), false);
    // The label glides to its number, so the test waits for the text. The little time this takes
    // counts towards the reading's age in the steps below.
    ASSERT_TRUE(screen.run_frames_until(
        [&] { return screen.text("ValueLabel_temperature") == "19.0 °C"; }));
    EXPECT_TRUE(screen.shown("Fill_temperature"));
    EXPECT_DOUBLE_EQ(screen.property("ValueLabel_temperature", "opacity").toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(screen.property("Bar_temperature", "opacity").toDouble(), 1.0);
    EXPECT_EQ(screen.text("ValueLabel_water"), "\u2013 l/h") << "only the type that reported";

    // Silent for longer than a sensor may be (sensor_max_report_interval, 900 s).
    screen.run(895.0, 1.0);
    EXPECT_DOUBLE_EQ(screen.property("ValueLabel_temperature", "opacity").toDouble(), 1.0);
    screen.run(10.0, 0.5);
    EXPECT_LT(screen.property("ValueLabel_temperature", "opacity").toDouble(), 0.5);
    EXPECT_LT(screen.property("Bar_temperature", "opacity").toDouble(), 0.5);
    EXPECT_EQ(screen.text("ValueLabel_temperature"), "19.0 °C") << "the last value, drawn faint";
    EXPECT_TRUE(screen.shown("ValueAge_temperature"));
    EXPECT_EQ(screen.text("ValueAge_temperature"), QString::fromUtf8("\u00b7 15 min ago"));

    s.store->store_measurement("temperature", "hall", 1, 19.5, s.clock.unix_time(), false);
    // One frame must be enough: a new reading takes away the faintness and the age at once,
    // without waiting for the label to glide to 19.5.
    screen.run(kFrame);
    EXPECT_DOUBLE_EQ(screen.property("ValueLabel_temperature", "opacity").toDouble(), 1.0);
    EXPECT_FALSE(screen.shown("ValueAge_temperature"));
}

// The household's true numbers: past the bar's range the label still tells the measured value,
// and after a restart a silent sensor's last value shows with its age, not the store's default.
TEST_F(MonitorSceneTest, TheLabelTellsTheMeasuredValueBeyondTheBarsRange) {
    MonitorScreen screen(s);
    ASSERT_TRUE(screen.opened);
    // Temperature comes twice, first above its range and then below it, so the same fill has to
    // travel back from full to empty.
    const struct {
        const char* type;
        double reading;
        const char* label;
        double fraction;
    } cases[] = {{"temperature", 34.5, "34.5 °C", 1.0},
                 {"brightness", 900.0, "900 lux", 1.0},
                 {"temperature", 4.0, "4.0 °C", 0.0}};
    for (const auto& c : cases) {
        s.store->store_measurement(c.type, "room", 1, c.reading, s.clock.unix_time(), false);
        ASSERT_TRUE(screen.run_frames_until([&] {
            return screen.text(QStringLiteral("ValueLabel_") + c.type) ==
                   QString::fromUtf8(c.label);
        })) << screen.text(QStringLiteral("ValueLabel_") + c.type).toStdString();
        // One more second lets the fill come to rest before it is measured.
        screen.run(1.0);
        const QRectF track = screen.scene_rect(QStringLiteral("Bar_") + c.type);
        const QRectF fill = screen.scene_rect(QStringLiteral("Fill_") + c.type);
        // A full fill must end within 2.5 px of the track's right edge. An empty one need not have
        // zero width: it may be as wide as it is high. The comparison is exact because the table
        // holds the literals 1.0 and 0.0.
        if (c.fraction == 1.0)
            EXPECT_NEAR(fill.right(), track.right(), 2.5) << c.label << ": the bar is full";
        else
            EXPECT_LE(fill.width(), fill.height() + 0.5) << c.label << ": the bar is empty";
        EXPECT_FALSE(screen.shown(QStringLiteral("ValueAge_") + c.type));
    }
}

TEST(MonitorStaleTest, AfterARestartASilentSensorShowsItsLastValueAndAge) {
    TestServices s;
    s.start();
    // 1200 s is past the limit of 900, so the value is stale from the first moment. It is also
    // exactly 20 minutes, and the two seconds run below do not reach the next one.
    s.store->store_measurement("temperature", "hall", 1, 17.3, s.clock.unix_time() - 1200, false);
    s.store->update_current_values_cache(); // as at a start: no recent reading
    // The store must have fallen back to its default here, or the 17.3 on the label could simply
    // be the current value and the test would prove nothing.
    ASSERT_DOUBLE_EQ(s.store->get_current("temperature"), 21.0);
    MonitorScreen screen(s);
    ASSERT_TRUE(screen.opened);
    screen.run(2.0);
    EXPECT_EQ(screen.text("ValueLabel_temperature"), QString::fromUtf8("17.3 °C"));
    EXPECT_EQ(screen.text("ValueAge_temperature"), QString::fromUtf8("\u00b7 20 min ago"));
    EXPECT_LT(screen.property("ValueLabel_temperature", "opacity").toDouble(), 0.5);
    // The age and the value share the line and both fit it.
    const QRectF value = screen.scene_rect(QStringLiteral("ValueLabel_temperature"));
    const QRectF age = screen.scene_rect(QStringLiteral("ValueAge_temperature"));
    const QRectF bars = screen.scene_rect(QStringLiteral("Bars"));
    EXPECT_FALSE(value.intersects(age));
    EXPECT_TRUE(bars.contains(age));
    EXPECT_LE(screen.property("ValueLabel_temperature", "contentWidth").toDouble(),
              value.width() + 0.5);
    EXPECT_LE(screen.property("ValueAge_temperature", "contentWidth").toDouble(),
              age.width() + 0.5);
    screen.save_screenshot(QStringLiteral("monitor-stale"));
    // The mood goes on from the store's current value, as before.
    EXPECT_EQ(screen.machine()->state, "fine");
}

// The mascot's why, in household words, from what the state machine reads.
TEST_F(MonitorSceneTest, TheCaptionNamesTheThresholdCrossedAndWhatIsOnlyEstimated) {
    // No electricity meter: the default 250 W and a lamp's 40 W estimated from the light.
    set_current("energy", 290.0);
    s.store->cache().set_lights(1, 0);
    MonitorScreen screen(s);
    ASSERT_TRUE(screen.opened);
    ASSERT_TRUE(screen.run_frames_until([&] { return screen.machine()->state == "exhausted"; }));
    screen.run(1.1);
    ASSERT_TRUE(screen.shown("MoodCaption"));
    // The caption has a line for the value with the threshold it passed, one for what is assumed
    // for want of a meter, and one for the share estimated from the lamps. The numbers add up: 250
    // and 40 make 290.
    EXPECT_EQ(screen.text("MoodCaptionText").toStdString(),
              "Electricity 290 W, above 250 W\n"
              "No meter reports: 250 W is assumed\n"
              "Lamps seem on in 1 room(s) (about 40 W, estimated from light)");
    const QRectF caption = screen.scene_rect(QStringLiteral("MoodCaption"));
    for (const char* name : {"Bars", "MascotTouchArea", "Clock", "AppSettingsButton",
                             "QuestionnaireButton", "ChartsButton", "PlayButton"})
        EXPECT_FALSE(caption.intersects(screen.scene_rect(QString::fromLatin1(name)))) << name;
    screen.expect_within_window({"MoodCaption"});
    EXPECT_TRUE(caption.contains(screen.scene_rect(QStringLiteral("MoodCaptionText"))));
    screen.save_screenshot(QStringLiteral("monitor-why"));

    // A meter that reports: its number, the threshold crossed, nothing assumed.
    s.store->store_measurement("energy", "meter", 32, 10.0, s.clock.unix_time(), true);
    s.store->cache().set_lights(0, 0);
    // Set after the measurement is stored, since that can change the current value too. 620 is
    // above both 250 and 500, and the caption must name the higher threshold. The lines about
    // assumptions and lamps must be gone, because the whole text is compared.
    set_current("energy", 620.0);
    ASSERT_TRUE(screen.run_frames_until([&] {
        return screen.text("MoodCaptionText") == "Electricity 620 W, above 500 W";
    })) << screen.text("MoodCaptionText").toStdString();

    // Nothing drives the mood: no caption.
    set_current("energy", 100.0);
    EXPECT_TRUE(screen.run_frames_until([&] { return !screen.shown("MoodCaption"); }));
}

TEST_F(MonitorSceneTest, InFinnishValuesAndReasonsReadWithADecimalComma) {
    // Made before the screen and therefore destroyed after it, so the language holds from the
    // opening to the last check.
    const InterfaceLanguage finnish{QLocale(QLocale::Finnish, QLocale::Finland)};
    s.store->store_measurement("temperature", "hall", 1, 16.4, s.clock.unix_time(), true);
    set_current("temperature", 16.4);
    MonitorScreen screen(s);
    ASSERT_TRUE(screen.opened);
    ASSERT_TRUE(screen.run_frames_until([&] { return screen.machine()->state == "cold"; }));
    ASSERT_TRUE(screen.run_frames_until([&] {
        return screen.text("ValueLabel_temperature") == "16,4 °C";
    })) << screen.text("ValueLabel_temperature").toStdString();
    ASSERT_TRUE(screen.run_frames_until([&] { return screen.shown("MoodCaption"); }));
    const QString caption = screen.text("MoodCaptionText");
    EXPECT_TRUE(caption.contains("16,4 °C")) << caption.toStdString();
    // Finnish often writes the time with a point, as in 22.13. The clock has to keep its colon,
    // and with a point it would also be caught by the search for decimal points below.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d$"))
                    .match(screen.text("Clock"))
                    .hasMatch());
    // A digit, a point and a digit in a shown text mean a number that was written without the
    // locale.
    const QRegularExpression point(QStringLiteral("\\d\\.\\d"));
    for (const QString& text : screen.shown_texts())
        EXPECT_FALSE(point.match(text).hasMatch()) << text.toStdString();
}

TEST_F(MonitorSceneTest, NoticeWhileThePortIsTakenAndGoneOnceTheReceiverListens) {
    // Another program holds the sensors' port.
    QUdpSocket other;
    // DontShareAddress keeps the receiver from binding the same port beside this socket. The
    // result is kept and not asserted: if an outside program already has the port, the notice must
    // still appear, and only the part that needs the port to be freed is skipped.
    const bool held_here = other.bind(QHostAddress::Any, SensorUDPServer::SERVER_PORT,
                                      QAbstractSocket::DontShareAddress);
    // No port is given here, so the receiver wants SERVER_PORT, unlike the tests that pass 0. It
    // has to live to the end of the test, because it goes on trying to bind after start() has
    // returned false.
    SensorUDPServer receiver(*s.sensors, s.clock, s.loop);
    {
        LogCapture log(&s.clock);
        EXPECT_FALSE(receiver.start());
        EXPECT_TRUE(log.has(Log::Level::Error, "Error listening UDP port 9085")) << log.dump();
    }
    MonitorScreen screen(s);
    ASSERT_TRUE(screen.opened);
    screen.run(1.0);
    EXPECT_TRUE(screen.shown("ListeningNotice"));
    EXPECT_EQ(screen.text("ListeningNoticeText"), "Not listening for sensors: port 9085 is in use");
    // Clear of the bars, the mascot, the clock and the buttons, its words whole.
    const QRectF notice = screen.scene_rect(QStringLiteral("ListeningNotice"));
    for (const char* name : {"Bars", "MascotTouchArea", "Clock", "AppSettingsButton",
                             "QuestionnaireButton", "ChartsButton", "PlayButton"})
        EXPECT_FALSE(notice.intersects(screen.scene_rect(QString::fromLatin1(name)))) << name;
    screen.expect_within_window({"ListeningNotice"});
    EXPECT_TRUE(notice.contains(screen.scene_rect(QStringLiteral("ListeningNoticeText"))));
    EXPECT_LE(screen.property("ListeningNoticeText", "contentWidth").toDouble(),
              screen.property("ListeningNoticeText", "width").toDouble() + 0.5);
    screen.run(20.0, 0.5);
    EXPECT_TRUE(screen.shown("ListeningNotice")) << "as long as the port stays taken";
    if (!held_here)
        GTEST_SKIP() << "port 9085 is held by a program outside this test";

    other.close();
    // start() is not called again: the receiver must take the freed port by itself. One second
    // more than the retry interval leaves room for a whole interval and for the notice to go.
    EXPECT_TRUE(screen.run_frames_until([&] { return !screen.shown("ListeningNotice"); },
                                        SensorUDPServer::BIND_RETRY_SECONDS + 1.0));
    EXPECT_TRUE(receiver.is_listening());
    EXPECT_EQ(receiver.port(), SensorUDPServer::SERVER_PORT);
}

TEST_F(MonitorSceneTest, NoNoticeWhileTheReceiverListens) {
    // With port 0 this test does not depend on 9085 being free.
    SensorUDPServer receiver(*s.sensors, s.clock, s.loop, 0);
    ASSERT_TRUE(receiver.start());
    MonitorScreen screen(s);
    ASSERT_TRUE(screen.opened);
    screen.run(1.0);
    EXPECT_FALSE(screen.shown("ListeningNotice"));
}

TEST_F(MonitorSceneTest, TheLockSaysHowLongUntilPlayAnswersAPressAndChimesWhenItOpens) {
    // 42 of 60 minutes to go
    edit_settings(*s.store, [&](json& edited) { edited["elapsed_blocked_play_time"] = 1080.0; });
    MonitorScreen screen(s);
    ASSERT_TRUE(screen.opened);
    screen.run(kFrame);
    EXPECT_TRUE(screen.shown("PlayCountdown"));
    // 1080 of 3600 s are done, which leaves 2520 s or 42 minutes. The frame already run has taken
    // off a little, so the text can still say 42 only because minutes are rounded up.
    EXPECT_EQ(screen.text("PlayCountdownText"), "Play in 42 min");
    auto* button = screen.find<QQuickItem>("PlayButton");
    ASSERT_NE(button, nullptr);
    const auto inside = [&](const char* name) { return button->findChild<QQuickItem*>(name); };
    ASSERT_TRUE(inside("lockSymbol") && inside("unlockGlow"));
    EXPECT_TRUE(inside("lockSymbol")->isVisible());
    EXPECT_FALSE(inside("unlockGlow")->isVisible());

    // A press while locked: no switch, but the button shakes.
    QObject* shake = button->findChild<QObject*>("lockShake");
    ASSERT_NE(shake, nullptr);
    EXPECT_FALSE(shake->property("running").toBool());
    ASSERT_TRUE(screen.click("PlayButton"));
    // The shake is checked right after the click, with no frame in between. Together with the
    // unchanged screen below it shows that the press was answered but not obeyed.
    EXPECT_TRUE(shake->property("running").toBool());
    EXPECT_EQ(screen.switcher().current_screen(), screen.opened.data());

    // A minute of good mood takes a minute off.
    screen.run(60.0, 0.5);
    EXPECT_EQ(screen.text("PlayCountdownText"), "Play in 41 min");

    // The last seconds: the lock opens, glows, and the countdown and the padlock go.
    QObject* lock = button->property("lock").value<QObject*>();
    ASSERT_NE(lock, nullptr);
    // Called by name, because the lock is known here only as a QObject. 3598 of 3600 s leave two
    // seconds, which the rounding up shows as 1 min, and the frames that follow run them out.
    QMetaObject::invokeMethod(lock, "set_block_time", Q_ARG(double, 3600.0), Q_ARG(double, 3598.0),
                              Q_ARG(double, 1.0));
    EXPECT_EQ(screen.text("PlayCountdownText"), "Play in 1 min");
    // The string form of the signal is needed, because `unlocked` does not belong to QQuickItem,
    // the type the button has here. The spy is connected before the frames that open the lock, so
    // it cannot miss the signal.
    QSignalSpy unlocked(button, SIGNAL(unlocked()));
    ASSERT_TRUE(screen.run_frames_until([&] { return !lock->property("is_blocked").toBool(); }));
    EXPECT_EQ(unlocked.count(), 1);
    screen.run(0.1);
    EXPECT_TRUE(screen.run_frames_until([&] { return inside("unlockGlow")->isVisible(); }));
    EXPECT_FALSE(inside("lockSymbol")->isVisible());
    EXPECT_FALSE(screen.shown("PlayCountdown"));
}

// Presses the screen where the mascot's touch area is.
void press_mascot(MonitorScreen& screen) {
    EXPECT_TRUE(screen.click("MascotTouchArea"));
}

// The name is used three times: as the state to wait for, as the name of the mascot's picture
// strip and in the screenshot's file name. The steps only set things going, and the test then
// waits for the state.
struct Mood {
    const char* name;
    // Brings the household into the mood, one step at a time.
    std::function<void(MonitorScreen&, TestServices&)> steps;
};

// Does the same as the fixture's set_current, for the table of moods and for tests that make their
// own services.
void set(TestServices& s, const char* type, double value) {
    s.store->cache().set_current_value(type, value);
}

// The amount picks the mood: trash 2.0 gives wondering and 4.0 angry, energy 300 gives exhausted
// and 750 sleepy. Some moods also need a history, so the order of the steps inside a row must be
// kept.
const Mood MOODS[] = {
    {"fine", [](MonitorScreen& m, TestServices&) { m.run(1.0); }},
    {"happy",
     [](MonitorScreen& m, TestServices&) {
         m.run(1.0); // an evaluation while nobody is near ends any earlier interaction
         press_mascot(m);
     }},
    {"sad",
     [](MonitorScreen& m, TestServices& s) {
         set(s, "temperature", 15.0);
         // Gives the cold time to be taken in before the touch. Without the cold, the same touch
         // leads to happy, as the row above shows.
         m.run(1.5);
         press_mascot(m);
     }},
    {"exhausted", [](MonitorScreen&, TestServices& s) { set(s, "energy", 300.0); }},
    {"sleepy", [](MonitorScreen&, TestServices& s) { set(s, "energy", 750.0); }},
    {"sleeping",
     [](MonitorScreen& m, TestServices& s) {
         set(s, "energy", 750.0);
         // The state has to pass through sleepy first. Setting 300 W from the start gives
         // exhausted instead, as that row shows.
         m.run_frames_until([&] { return m.machine()->state == "sleepy"; });
         set(s, "energy", 300.0); // lights off (10 lx), energy no longer very high
     }},
    {"wondering", [](MonitorScreen&, TestServices& s) { set(s, "trash", 2.0); }},
    {"angry", [](MonitorScreen&, TestServices& s) { set(s, "trash", 4.0); }},
    {"cold", [](MonitorScreen&, TestServices& s) { set(s, "temperature", 16.5); }},
    {"hot", [](MonitorScreen&, TestServices& s) { set(s, "temperature", 25.5); }},
    {"suffocating", [](MonitorScreen&, TestServices& s) { set(s, "water", 9.0); }},
};

// The dimmer tells where the veil is going, to opacity 1 when dimmed and 0 when lit, and this is
// true once the veil is there. It is also true before the dimmer has reacted, as the veil then
// still rests at its old end, so callers let the dimmer change first.
bool night_veil_settled(const MonitorScreen& screen) {
    const double target = screen.property("NightDimmer", "dimmed").toBool() ? 1.0 : 0.0;
    return std::abs(screen.property("NightVeil", "opacity").toDouble() - target) < 1e-6;
}

TEST(MonitorMoodTest, EveryMoodShowsItsStripAndLeavesAScreenshot) {
    // QImage::save does not create folders, so without this the first save would fail in a new
    // build folder.
    QDir().mkpath(QStringLiteral(ZELVO_BINARY_DIR "/screenshots"));
    for (const Mood& mood : MOODS) {
        SCOPED_TRACE(mood.name);
        // Each mood gets new services and a new screen, so that no value, touch or mood is carried
        // over from the row before.
        TestServices s;
        s.start();
        // The kiosk's panel, full screen.
        MonitorScreen screen(s, QSize(1024, 600));
        ASSERT_TRUE(screen.opened);
        mood.steps(screen, s);
        EXPECT_TRUE(
            screen.run_frames_until([&] { return screen.machine()->state == mood.name; }, 15.0))
            << "state " << screen.machine()->state;
        screen.run(1.2); // bars and waves settle
        EXPECT_EQ(screen.property("mascot", "animation").toString().toStdString(), mood.name);
        EXPECT_EQ(screen.source("mascot"),
                  ASSETS + "static/mascot/" + QString::fromLatin1(mood.name) + ".png");
        // The strip plays once, on the frames' clock, and rests on its calm last frame.
        EXPECT_TRUE(screen.run_frames_until(
            [&] { return !screen.property("mascot", "running").toBool(); }));
        // Frames count from 0, so a strip of 6 frames ends on 5.
        EXPECT_EQ(screen.property("mascot", "currentFrame").toInt(),
                  screen.property("mascot", "frameCount").toInt() - 1);
        // The night veil (over "sleeping" only) has faded to where it goes.
        EXPECT_TRUE(screen.run_frames_until([&] { return night_veil_settled(screen); }));
        const QImage image = screen.grab();
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(1024, 600));
        EXPECT_TRUE(image.save(QStringLiteral(ZELVO_BINARY_DIR "/screenshots/monitor-") +
                               QString::fromLatin1(mood.name) + QStringLiteral(".png")));
    }
}

// Spread of brightness along the row through the mascot's eyes: the face's contrast.
int face_contrast(const QImage& image, const QRectF& mascot) {
    // Reads a single row, 62 percent down the mascot, and leaves out 30 percent on each side, so
    // the middle 40 percent counts. The result is the brightest gray less the darkest, 0 for an
    // even colour. Scene coordinates serve as pixel positions, so the picture must have the
    // window's size and the row must lie inside it.
    const int y = int(mascot.top() + mascot.height() * 0.62);
    int low = 255, high = 0;
    for (int x = int(mascot.left() + mascot.width() * 0.3);
         x < int(mascot.right() - mascot.width() * 0.3); ++x) {
        const int gray = qGray(image.pixel(x, y));
        low = std::min(low, gray);
        high = std::max(high, gray);
    }
    return high - low;
}

TEST(MonitorMoodTest, UnderTheHighestWaterTheMoodKeepsItsFace) {
    // Water far over its top threshold, alone and with the trash overflowing too.
    const std::pair<const char*, double> cases[] = {{"water", 0.0}, {"water_and_trash", 4.0}};
    for (const auto& [label, trash] : cases) {
        SCOPED_TRACE(label);
        TestServices s;
        s.start();
        MonitorScreen screen(s, QSize(1024, 600));
        ASSERT_TRUE(screen.opened);
        auto* machine = screen.machine();
        auto* mascot = screen.find<QQuickItem>("mascot");
        ASSERT_TRUE(machine && mascot);
        screen.run(1.0);
        // The strip must be at rest here and again before the second picture. Otherwise the
        // contrast could differ because of another frame of the mascot and not because of the
        // water.
        ASSERT_TRUE(screen.run_frames_until(
            [&] { return !screen.property("mascot", "running").toBool(); }));
        // The mascot's rectangle is taken once, while it is dry, and used for both pictures, so
        // the same pixels are compared.
        const QRectF frame =
            mascot->mapRectToScene(QRectF(0, 0, mascot->width(), mascot->height()));
        const int dry = face_contrast(screen.grab(), frame);

        set(s, "water", 20.0);
        set(s, "trash", trash);
        ASSERT_TRUE(
            screen.run_frames_until([&] { return machine->get_water_usage_level() >= 0.9; }));
        screen.run(1.5); // the waves glide to their highest
        EXPECT_TRUE(screen.shown("Waves"));
        ASSERT_TRUE(screen.run_frames_until(
            [&] { return !screen.property("mascot", "running").toBool(); }));
        const QImage wet = screen.grab();
        // A third of the dry contrast has to remain: if the dry face gave 150, the wet one needs
        // at least 50.
        EXPECT_GE(face_contrast(wet, frame), dry / 3)
            << machine->state << ": the face shows through the water (dry " << dry << ")";
        // Where the strip ends and the body begins, no row stands out from its neighbours.
        auto* body = screen.find<QQuickItem>("WaterBody");
        ASSERT_NE(body, nullptr);
        const int join = int(std::lround(body->mapToScene(QPointF(0, 0)).y()));
        // Two columns close to the left and right edges, each followed from three rows above the
        // join to three below it. The range allows for the join having been rounded to a whole
        // row.
        for (const int x : {4, wet.width() - 4}) {
            for (int y = join - 3; y <= join + 3; ++y) {
                const QColor above = wet.pixelColor(x, y - 1), here = wet.pixelColor(x, y),
                             below = wet.pixelColor(x, y + 1);
                for (const auto channel : {&QColor::red, &QColor::green, &QColor::blue}) {
                    // Twice a pixel less its two neighbours is 0 on an even slope, so a plain
                    // gradient passes. Rows of 100, 102 and 104 give 0, while 100, 110 and 104
                    // give 16, far over the 4 allowed for rounding. Each colour channel is tested
                    // by itself, since a seam may show in only one.
                    const int bump =
                        2 * (here.*channel)() - (above.*channel)() - (below.*channel)();
                    EXPECT_LE(std::abs(bump), 4) << "seam at x " << x << " y " << y;
                }
            }
        }
        EXPECT_TRUE(
            wet.save(QStringLiteral(ZELVO_BINARY_DIR "/screenshots/monitor-water-highest-%1.png")
                         .arg(QString::fromStdString(machine->state))));
    }
}

// Mean brightness of a picture, 0 to 255.
double mean_gray(const QImage& image) {
    // Takes every fourth pixel of every fourth row, and the divisor counts these samples with the
    // same rounding up as the loops: 600 rows give 150 and 1024 columns give 256. A picture
    // without pixels would divide 0 by 0.
    double sum = 0.0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            sum += qGray(image.pixel(x, y));
    return sum / (((image.height() + 3) / 4) * ((image.width() + 3) / 4));
}

// Counts the mascot's touches in the stored series. Before the first touch the count is 0.
size_t touches(TestServices& s) {
    return read_series(*s.store, "activity", "touch_0").size();
}

TEST(MonitorNightTest, SleepDimsTheScreenATouchLightsItForAMinute) {
    TestServices s;
    s.start();
    MonitorScreen screen(s, QSize(1024, 600));
    ASSERT_TRUE(screen.opened);
    screen.run(1.0);
    ASSERT_TRUE(
        screen.run_frames_until([&] { return !screen.property("mascot", "running").toBool(); }));
    // The brightness of the lit screen is measured here, with the mascot at rest, and the night is
    // later judged as a share of it and not by a fixed number.
    const double lit = mean_gray(screen.grab());
    EXPECT_FALSE(screen.shown("NightVeil"));

    set(s, "energy", 750.0);
    ASSERT_TRUE(screen.run_frames_until([&] { return screen.machine()->state == "sleepy"; }, 15.0));
    EXPECT_FALSE(screen.property("NightDimmer", "dimmed").toBool()) << "sleepy is no night yet";
    set(s, "energy", 300.0);
    ASSERT_TRUE(
        screen.run_frames_until([&] { return screen.machine()->state == "sleeping"; }, 15.0));
    // This frame lets the dimmer follow the new state. Without it the veil, still resting at its
    // lit end, would count as settled at once.
    screen.run(kFrame);
    EXPECT_TRUE(screen.property("NightDimmer", "dimmed").toBool());
    ASSERT_TRUE(screen.run_frames_until([&] { return night_veil_settled(screen); }));
    EXPECT_TRUE(screen.shown("NightVeil"));
    ASSERT_TRUE(
        screen.run_frames_until([&] { return !screen.property("mascot", "running").toBool(); }));
    const QImage night = screen.grab();
    // The night may keep at most 35 percent of the lit brightness. The lower bound of 2 out of 255
    // makes sure that something can still be seen.
    EXPECT_LT(mean_gray(night), lit * 0.35) << "lit " << lit;
    EXPECT_GT(mean_gray(night), 2.0) << "dim, not black";
    EXPECT_TRUE(night.save(QStringLiteral(ZELVO_BINARY_DIR "/screenshots/monitor-night.png")));

    // A touch on a bar lights the screen; it neither opens the history nor counts as a touch
    // of the mascot.
    auto* bar = screen.find<QQuickItem>("ChartsPress_temperature");
    ASSERT_NE(bar, nullptr);
    screen.click_at(ScreenHarness::centre_of(*bar));
    // Noted right after the touch, because the wait for the fade takes a number of frames that is
    // not fixed. The minute of light is then measured from here and not from the end of the fade.
    const qint64 woken_ms = s.clock.tick_msecs();
    screen.run(kFrame);
    EXPECT_EQ(screen.root(), screen.opened.data()) << "still on the monitor";
    EXPECT_FALSE(screen.property("NightDimmer", "dimmed").toBool());
    EXPECT_EQ(touches(s), 0u);
    ASSERT_TRUE(screen.run_frames_until([&] { return night_veil_settled(screen); }));
    EXPECT_FALSE(screen.shown("NightVeil"));
    EXPECT_TRUE(screen.grab().save(
        QStringLiteral(ZELVO_BINARY_DIR "/screenshots/monitor-night-woken.png")));

    // Lit for a minute while the mascot sleeps on, then dark again (the fade took some of it).
    screen.run(double(woken_ms + 59'000 - s.clock.tick_msecs()) / 1000.0, 0.5);
    EXPECT_EQ(screen.machine()->state, "sleeping");
    EXPECT_FALSE(screen.property("NightDimmer", "dimmed").toBool());
    // The run before ended 59 s after the touch, with the screen still lit. These 1.5 s carry it
    // past the minute, and the mascot has slept all along, so only the touch running out can bring
    // the dark back.
    screen.run(1.5, 0.5);
    EXPECT_EQ(screen.machine()->state, "sleeping");
    EXPECT_TRUE(screen.property("NightDimmer", "dimmed").toBool());

    // A touch on the mascot in the dark lights the screen and is a touch of the mascot too.
    ASSERT_TRUE(screen.click("MascotTouchArea"));
    screen.run(kFrame);
    EXPECT_FALSE(screen.property("NightDimmer", "dimmed").toBool());
    // The touch on the bar was not counted, so this is the first point in the series.
    EXPECT_EQ(touches(s), 1u);
}

// The night by the clock and by the room, whatever the mood; at night only the hint breathes.
TEST(MonitorNightTest, DimsFromTheNightHourAndInADarkRoomNobodyIsNear) {
    TestServices s;
    s.start();
    // Half a minute before the night hour: the first two seconds of frames stay within 21:59, and
    // the 30 after them reach 22:00.
    s.clock.set_unix_time(FakeClock::start_day_at(21, 59, 30));
    MonitorScreen screen(s);
    ASSERT_TRUE(screen.opened);
    // The hours are edited while the screen is open, so the dimmer has to take them up without the
    // screen being opened again. The span from 22 to 7 also runs over midnight.
    edit_settings(*s.store, [&](json& edited) {
        edited["config"]["night_from_hour"] = 22;
        edited["config"]["night_until_hour"] = 7;
    });
    set(s, "water", 9.6);
    screen.run(2.0, 0.5);
    EXPECT_FALSE(screen.property("NightDimmer", "dimmed").toBool()) << "21:59";
    QObject* waves = screen.find("WaveAnimation");
    QObject* breath = screen.find("NightBreath");
    ASSERT_TRUE(waves && breath);
    EXPECT_TRUE(waves->property("running").toBool());
    EXPECT_FALSE(breath->property("running").toBool());

    screen.run(30.0, 0.5);
    EXPECT_EQ(screen.text("Clock"), "22:00");
    EXPECT_TRUE(screen.property("NightDimmer", "dimmed").toBool());
    EXPECT_EQ(screen.property("NightDimmer", "reason").toString(), "hours");
    EXPECT_EQ(screen.machine()->state, "suffocating") << "the mood goes on as it was";
    ASSERT_TRUE(screen.run_frames_until([&] { return night_veil_settled(screen); }));
    EXPECT_TRUE(screen.shown("NightVeil"));
    // The water is as high as before and the mood is still suffocating, so it is the night and not
    // a lower level that stops the waves.
    EXPECT_FALSE(waves->property("running").toBool());
    EXPECT_FALSE(screen.property("mascot", "running").toBool());
    EXPECT_TRUE(breath->property("running").toBool());
    screen.save_screenshot(QStringLiteral("monitor-night-hours"));

    // No night by the clock; a light sensor in a dark room nobody is near dims it as well.
    edit_settings(*s.store, [&](json& edited) {
        // A span that begins and ends at the same hour is empty, so the clock calls for no night.
        // The screen has to light up again before the dark room is tried, or the two reasons could
        // not be told apart.
        edited["config"]["night_from_hour"] = 0;
        edited["config"]["night_until_hour"] = 0;
    });
    screen.run(1.5, 0.5);
    EXPECT_FALSE(screen.property("NightDimmer", "dimmed").toBool());
    s.store->store_measurement("brightness", "living-room", 2, 4.0, s.clock.unix_time(), false);
    screen.run(1.5, 0.5);
    EXPECT_TRUE(screen.property("NightDimmer", "dimmed").toBool());
    EXPECT_EQ(screen.property("NightDimmer", "reason").toString(), "dark");

    // Somebody comes and touches the mascot: lit, and the room is no longer empty.
    ASSERT_TRUE(screen.click("MascotTouchArea"));
    // A touch lights the screen for a minute, and 90 s are well past that. The light must now come
    // from the room no longer counting as empty, even though the last brightness reading is still
    // dark.
    screen.run(90.0, 0.5);
    EXPECT_FALSE(screen.property("NightDimmer", "dimmed").toBool())
        << "past the touch's minute, somebody was close lately";
    EXPECT_TRUE(waves->property("running").toBool());
}

// How a property of a screen item moves over some seconds of frames: how often it changed and
// the lowest and highest value it took.
struct Course {
    int changes = 0;
    double low = 0.0;
    double high = 0.0;
};
// Looks at the property after each frame and counts a change when it differs from the frame
// before, so several changes within one frame count once. Low and high begin at the starting
// value, so they hold real values even if nothing moves.
Course course_of(MonitorScreen& screen, const char* name, const char* property, double seconds) {
    double last = screen.property(name, property).toDouble();
    Course c{0, last, last};
    for (double t = 0.0; t < seconds; t += kFrame) {
        screen.run(kFrame);
        const double now = screen.property(name, property).toDouble();
        if (now != last)
            ++c.changes;
        c.low = std::min(c.low, now);
        c.high = std::max(c.high, now);
        last = now;
    }
    return c;
}

// The veil covers the screen and the hint breathes all night: each is drawn a few times a
// second, not at every frame, and still goes the whole way.
TEST(MonitorNightTest, TheVeilAndTheBreathChangeAFewTimesASecond) {
    TestServices s;
    s.start();
    // Two seconds before the night hour, so the limit of 5 s below leaves room for the dimmer to
    // react.
    s.clock.set_unix_time(FakeClock::start_day_at(21, 59, 58));
    MonitorScreen screen(s);
    ASSERT_TRUE(screen.opened);
    edit_settings(*s.store, [&](json& edited) {
        edited["config"]["night_from_hour"] = 22;
        edited["config"]["night_until_hour"] = 7;
    });
    ASSERT_TRUE(screen.run_frames_until(
        [&] { return screen.property("NightDimmer", "dimmed").toBool(); }, 5.0));

    // Begins as soon as the dimmer has turned, so that nearly the whole fade falls within the two
    // seconds. The high of 1.0 shows that it also ended in them.
    const Course fade = course_of(screen, "NightVeil", "opacity", 2.0);
    EXPECT_DOUBLE_EQ(fade.high, 1.0);
    EXPECT_GE(fade.changes, 4) << "a fade, not a cut";
    EXPECT_LE(fade.changes, 10);

    // 8.5 s must be long enough to meet both ends of the breath, 0.45 and 1.0. At four changes a
    // second they give about 34, inside the bounds of 16 and 42, while a change on each frame
    // would go far beyond them.
    const Course breath = course_of(screen, "NightHint", "opacity", 8.5);
    EXPECT_NEAR(breath.high, 1.0, 0.01);
    EXPECT_NEAR(breath.low, 0.45, 0.01);
    EXPECT_GE(breath.changes, 16) << "it breathes";
    EXPECT_LE(breath.changes, 42) << "about four a second";
}

TEST(MonitorSensorPanelTest, TheWarningOpensTheSensorsThatNeedALookAndClosesByItself) {
    TestServices s;
    s.start();
    MonitorScreen screen(s, QSize(1024, 600));
    ASSERT_TRUE(screen.opened);
    screen.run(2.0, 0.5);
    // Goes in through the sensor registry and not the store alone, because the sensor's state is
    // asked from the registry below.
    auto reading = [&](const char* uuid) {
        s.sensors->record_measurement_value("10.0.0.3", "t", uuid, 1, 21.0, s.clock.unix_time());
    };
    reading("kitchen-3f2a");
    reading("hall-91c0");
    reading("attic-07de");
    set_sensor_member(*s.store, "hall-91c0", "low_battery_warning", true);
    // The kitchen's sensor falls silent past the longest report interval; the others report.
    for (int i = 0; i < 4; ++i) {
        // Four rounds of 240 s keep the kitchen silent for 960 s, past the limit of 900, while the
        // other two report again after each round. With the 12 s that follow the kitchen stands at
        // 972 s, which the panel shows as 16 minutes.
        screen.run(240.0, 1.0);
        reading("hall-91c0");
        reading("attic-07de");
    }
    screen.run(12.0, 0.5);
    EXPECT_EQ(s.sensors->get_sensor_state("kitchen-3f2a"), SensorState::CONNECTION_LOST);
    // One sensor of three is lost, which is not all of them, so the low battery decides the icon.
    EXPECT_EQ(screen.source("SensorStateWarning"), ASSETS + "static/lowbat.png");
    EXPECT_FALSE(screen.shown("SensorStatusPanel"));

    auto* button = screen.find<QQuickItem>("SensorWarningButton");
    ASSERT_NE(button, nullptr);
    EXPECT_GE(button->width(), 48.0);
    // The icon blinks: a press lands while it is off as well as while it is on.
    ASSERT_TRUE(screen.run_frames_until([&] { return !screen.shown("SensorStateWarning"); }, 2.0));
    ASSERT_TRUE(screen.press("SensorWarningButton"));
    ASSERT_TRUE(screen.release("SensorWarningButton"));
    screen.run(kFrame);
    ASSERT_TRUE(screen.shown("SensorStatusPanel"));
    // The lost sensor comes before the one with the low battery, and a sensor with neither trouble
    // gets no row.
    EXPECT_EQ(screen.property("SensorStatusRow_0", "uuid").toString(), "kitchen-3f2a");
    EXPECT_EQ(screen.text("SensorStatusDetail_0"),
              QString::fromUtf8("Connection lost \u00b7 last reading 16 min ago"));
    EXPECT_EQ(screen.property("SensorStatusRow_1", "uuid").toString(), "hall-91c0");
    EXPECT_TRUE(screen.text("SensorStatusDetail_1")
                    .startsWith(QString::fromUtf8("Battery low \u00b7 last reading ")))
        << screen.text("SensorStatusDetail_1").toStdString();
    EXPECT_EQ(screen.find("SensorStatusRow_2"), nullptr) << "the attic is fine";
    EXPECT_FALSE(screen.shown("SensorStatusAllFine"));
    // The grab renders the panel itself.
    EXPECT_TRUE(screen.grab().save(
        QStringLiteral(ZELVO_BINARY_DIR "/screenshots/monitor-sensor-panel.png")));

    // The panel was opened one frame ago, so 9.5 s end just inside its ten seconds and the next
    // second goes past them.
    screen.run(9.5, 0.5);
    EXPECT_TRUE(screen.shown("SensorStatusPanel"));
    screen.run(1.0, 0.5);
    EXPECT_FALSE(screen.shown("SensorStatusPanel")) << "closed by itself after ten seconds";

    // Opened again and closed by a tap on it.
    ASSERT_TRUE(screen.click("SensorWarningButton"));
    // The panel must open a second time after it has closed by itself. It is then shut within one
    // frame of the tap, long before the ten seconds could do it.
    screen.run(kFrame);
    ASSERT_TRUE(screen.shown("SensorStatusPanel"));
    ASSERT_TRUE(screen.click("SensorStatusClose"));
    screen.run(kFrame);
    EXPECT_FALSE(screen.shown("SensorStatusPanel"));
}

} // namespace
