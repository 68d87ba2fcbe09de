#include "monitor/AnimatedMascot.h"
#include "platform/SceneSwitcher.h"
#include "qml/QmlServices.h"
#include "singletons/EmotionStateMachine.h"
#include "singletons/SensorUDPServer.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFont>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QUdpSocket>

#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <functional>

Q_IMPORT_QML_PLUGIN(ZelvoPlugin)

// Qt Quick's software scene graph (6.4) keeps the textures it makes for images past the end of
// the process. Full stacks let the suppression name the place instead of all of QImage.
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:QSGRenderContext::textureForFactory\n";
}

namespace {

constexpr double FRAME = 1.0 / 60.0;
const QString ASSETS = QStringLiteral("qrc:/qt/qml/Zelvo/assets/");

// The real monitor screen, opened by the scene switcher offscreen over fresh services.
class MonitorScreen {
public:
    explicit MonitorScreen(TestServices& services, QSize size = {800, 480}) : s(services) {
        window->resize(size);
        window->contentItem()->setSize(QSizeF(size));
        engine.addImportPath(QString::fromLatin1(SceneSwitcher::MODULE_IMPORT_PATH));
        switcher = std::make_unique<SceneSwitcher>(engine, window->contentItem(), &s.loop);
        publish_services({.store = s.store.get(),
                          .sensors = s.sensors.get(),
                          .frame_loop = &s.loop,
                          .switcher = switcher.get(),
                          .clock = &s.clock,
                          .random = &s.random});
        if (!switcher->change_scene(QStringLiteral("Monitor"))) {
            ADD_FAILURE() << "the monitor screen did not open";
            return;
        }
        root = switcher->current_screen();
        window->show();
    }

    ~MonitorScreen() {
        switcher.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        publish_services({});
    }

    // One window for the whole process: the scene graph keeps its texture cache per window
    // and frees it at no point a test could wait for.
    static QQuickWindow* shared_window() {
        static QQuickWindow* window = new QQuickWindow;
        return window;
    }

    template <typename T = QObject> T* find(const char* name) const {
        return root ? root->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }
    QVariant prop(const char* name, const char* property) const {
        QObject* object = find(name);
        return object ? object->property(property) : QVariant();
    }
    QString text(const char* name) const { return prop(name, "text").toString(); }
    QString source(const char* name) const { return prop(name, "source").toUrl().toString(); }
    bool shown(const char* name) const {
        auto* item = find<QQuickItem>(name);
        return item && item->isVisible();
    }
    EmotionStateMachine* machine() const { return find<EmotionStateMachine>("StateMachine"); }

    void run(double seconds, double step = FRAME) {
        s.run(seconds, step);
        QCoreApplication::processEvents();
    }
    // Runs frames until `done` holds, at most `seconds` of app time.
    template <typename Done> bool run_until(Done done, double seconds = 10.0) {
        for (double t = 0; t < seconds; t += FRAME) {
            if (done())
                return true;
            run(FRAME);
        }
        return done();
    }

    // The window as a person sees it now.
    QImage grab() { return window->grabWindow(); }

    TestServices& s;
    QQuickWindow* window = shared_window();
    QQmlEngine engine;
    std::unique_ptr<SceneSwitcher> switcher;
    QPointer<QQuickItem> root;
};

class MonitorSceneTest : public ::testing::Test {
protected:
    void SetUp() override { s.start(); }
    void set_current(const char* type, double value) {
        s.store->cache[type]["current_value"] = value;
    }
    TestServices s;
};

TEST_F(MonitorSceneTest, OpensWithTheMascotFineAndTheCurrentValues) {
    MonitorScreen screen(s);
    ASSERT_TRUE(screen.root);
    ASSERT_NE(screen.machine(), nullptr);
    EXPECT_EQ(screen.machine()->parent(), screen.root.data()) << "directly under the root";
    EXPECT_EQ(screen.machine()->state, "fine");
    EXPECT_EQ(screen.prop("mascot", "animation").toString(), "fine");
    EXPECT_EQ(screen.source("mascot"), ASSETS + "static/mascot/fine.png");
    EXPECT_EQ(screen.prop("mascot", "frameCount").toInt(), 6);
    EXPECT_EQ(screen.prop("mascot", "currentFrame").toInt(), 1);
    EXPECT_FALSE(screen.shown("Waves"));
    EXPECT_TRUE(screen.shown("Clock"));
    EXPECT_EQ(screen.text("Clock"), "22:13");

    EXPECT_EQ(screen.text("ValueLabel_temperature"), "21.0 °C");
    EXPECT_EQ(screen.text("ValueLabel_energy"), "250 W");
    EXPECT_EQ(screen.text("ValueLabel_water"), "3.0 l/h");
    EXPECT_EQ(screen.text("ValueLabel_trash"), "1.0 kg/d");
    EXPECT_EQ(screen.text("ValueLabel_brightness"), "10 lx");
    EXPECT_FALSE(screen.shown("Bulbs"));
    EXPECT_FALSE(screen.shown("SensorStateWarning"));
    EXPECT_TRUE(screen.shown("PlayButton"));
}

// A sensor on loopback: its datagrams go through the real receiver.
class Peer {
public:
    explicit Peer(SensorUDPServer& server) : m_server(server) {
        m_socket.bind(QHostAddress::LocalHost, 0);
    }
    // Sends and waits until the datagram is on the receiver's socket.
    bool send(const QByteArray& text) {
        m_socket.writeDatagram(text, QHostAddress::LocalHost, m_server.port());
        return QTest::qWaitFor([this] { return m_server.has_waiting_datagrams(); }, 5000);
    }

private:
    SensorUDPServer& m_server;
    QUdpSocket m_socket;
};

TEST_F(MonitorSceneTest, ReadingFromTheNetworkGlidesItsBarAndChangesTheMood) {
    SensorUDPServer server(*s.sensors, s.clock, s.loop, 0);
    ASSERT_TRUE(server.start());
    Peer kitchen(server);
    MonitorScreen screen(s);
    ASSERT_TRUE(screen.root);
    screen.run(1.0);
    const QColor base = screen.prop("Fill_temperature", "color").value<QColor>();

    ASSERT_TRUE(kitchen.send("t,1,kitchen,15\n"));
    screen.run(FRAME);
    EXPECT_DOUBLE_EQ(s.store->get_current("temperature"), 15.0);
    EXPECT_NE(screen.text("ValueLabel_temperature"), "21.0 °C") << "the bar moves at once";
    EXPECT_NE(screen.text("ValueLabel_temperature"), "15.0 °C") << "and glides, not jumps";
    screen.run(0.3);
    EXPECT_NE(screen.prop("Fill_temperature", "color").value<QColor>(), base) << "fresh data glows";

    ASSERT_TRUE(screen.run_until([&] { return screen.prop("mascot", "animation") == "cold"; }));
    EXPECT_EQ(screen.source("mascot"), ASSETS + "static/mascot/cold.png");
    screen.run(2.0);
    EXPECT_EQ(screen.text("ValueLabel_temperature"), "15.0 °C");
    EXPECT_EQ(screen.prop("Fill_temperature", "color").value<QColor>(), base);
    EXPECT_EQ(screen.text("ValueLabel_energy"), "250 W") << "other bars keep their values";
}

TEST_F(MonitorSceneTest, LostSensorsBlinkTheWarningIcon) {
    SensorUDPServer server(*s.sensors, s.clock, s.loop, 0);
    ASSERT_TRUE(server.start());
    Peer peer(server);
    MonitorScreen screen(s);
    ASSERT_TRUE(screen.root);
    ASSERT_TRUE(peer.send("t,1,kitchen,21\n"));
    screen.run(FRAME);
    ASSERT_TRUE(peer.send("b,2,hall,40\n"));
    screen.run(FRAME);
    ASSERT_EQ(s.sensors->get_registered_sensor_list().size(), 2u);
    screen.run(20.0, 0.5);
    EXPECT_FALSE(screen.shown("SensorStateWarning"));

    // Both silent for longer than the longest report interval.
    screen.run(900.0, 1.0);
    EXPECT_DOUBLE_EQ(s.sensors->get_portion_of_sensors_not_connected(), 1.0);
    screen.run(10.0, 0.5);
    EXPECT_EQ(screen.source("SensorStateWarning"), ASSETS + "static/lostconn.png");
    std::vector<bool> seen;
    for (int i = 0; i < 4; ++i) {
        screen.run(1.0, 0.5);
        seen.push_back(screen.shown("SensorStateWarning"));
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 2) << "blinks once a second";

    // One sensor back: no longer all lost, and no battery is low.
    ASSERT_TRUE(peer.send("t,1,kitchen,21\n"));
    screen.run(10.0, 0.5);
    EXPECT_TRUE(screen.source("SensorStateWarning").isEmpty());
    EXPECT_FALSE(screen.shown("SensorStateWarning"));
}

TEST_F(MonitorSceneTest, BulbsIconCountsTheLightsOn) {
    MonitorScreen screen(s);
    ASSERT_TRUE(screen.root);
    const std::pair<int, const char*> cases[] = {
        {1, "static/1bulb.png"}, {3, "static/3bulb.png"}, {5, "static/3bulb.png"}, {0, ""}};
    for (const auto& [lights, image] : cases) {
        s.store->cache["brightness"]["currently_active_lights_on"] = lights;
        screen.run(FRAME);
        EXPECT_EQ(screen.shown("Bulbs"), lights > 0) << lights;
        EXPECT_EQ(screen.source("Bulbs"), lights > 0 ? ASSETS + image : QString()) << lights;
    }
}

TEST_F(MonitorSceneTest, PressOnTheMascotRecordsActivityReleaseDoesNot) {
    MonitorScreen screen(s);
    ASSERT_TRUE(screen.root);
    screen.run(1.0);
    auto* area = screen.find<QQuickItem>("MascotTouchArea");
    ASSERT_NE(area, nullptr);
    const QPoint centre =
        area->mapToScene(QPointF(area->width() / 2, area->height() / 2)).toPoint();
    QTest::mousePress(screen.window, Qt::LeftButton, {}, centre);
    ASSERT_TRUE(s.store->series("activity", "touch_0"));
    EXPECT_EQ(s.store->series("activity", "touch_0")->size(), 1u);
    EXPECT_TRUE(screen.run_until([&] { return screen.machine()->state == "happy"; }, 1.0))
        << screen.machine()->state;
    screen.run(4.0);
    QTest::mouseRelease(screen.window, Qt::LeftButton, {}, centre);
    EXPECT_EQ(s.store->series("activity", "touch_0")->size(), 1u);

    // A press beside the mascot is no touch of it.
    QTest::mouseClick(screen.window, Qt::LeftButton, {}, QPoint(20, 460));
    EXPECT_EQ(s.store->series("activity", "touch_0")->size(), 1u);
}

TEST_F(MonitorSceneTest, WavesRiseOverTheMascotAndDrainAway) {
    MonitorScreen screen(s);
    ASSERT_TRUE(screen.root);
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
    const double crest = waves->mapToScene(QPointF(0, 20 * mascot->height() / 400)).y();
    EXPECT_LT(crest, mascot_top + 0.2 * mascot->height());

    set_current("water", 3.0);
    screen.run(0.5);
    EXPECT_TRUE(waves->isVisible());
    screen.run(0.6);
    EXPECT_FALSE(waves->isVisible());
    EXPECT_FALSE(animation->property("running").toBool());
}

void click_item(MonitorScreen& screen, const char* name) {
    auto* item = screen.find<QQuickItem>(name);
    ASSERT_NE(item, nullptr) << name;
    const QPoint centre =
        item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(screen.window, Qt::LeftButton, {}, centre);
}

TEST_F(MonitorSceneTest, QuizCreditOpensThePlayLockAndTheFillIsKept) {
    s.store->settings["done_questionnaires"] = 1;
    s.store->settings["elapsed_blocked_play_time"] = 100.0;
    MonitorScreen screen(s);
    ASSERT_TRUE(screen.root);
    QObject* lock = screen.prop("PlayButton", "lock").value<QObject*>();
    ASSERT_NE(lock, nullptr);
    EXPECT_DOUBLE_EQ(lock->property("max_block_time").toDouble(), 3600.0);
    EXPECT_DOUBLE_EQ(lock->property("elapsed_blocked_time").toDouble(), 100.0);
    EXPECT_TRUE(lock->property("is_blocked").toBool());
    auto* pie = screen.find<QQuickItem>("PlayButton")->findChild<QQuickItem*>("lockPie");
    ASSERT_NE(pie, nullptr);
    screen.run(FRAME);
    EXPECT_TRUE(pie->isVisible());

    // A press on the closed button does nothing.
    LogCapture log(&s.clock);
    click_item(screen, "PlayButton");
    EXPECT_EQ(screen.switcher->current_screen(), screen.root.data());
    EXPECT_FALSE(log.contains("scene"));

    ASSERT_TRUE(screen.run_until([&] { return !lock->property("is_blocked").toBool(); }, 10.0));
    EXPECT_FALSE(pie->isVisible());
    EXPECT_GE(s.store->settings["elapsed_blocked_play_time"].get<double>(), 3600.0);
    EXPECT_DOUBLE_EQ(s.store->settings["done_questionnaires"].get<double>(), 0.0);

    // Using the open lock empties it before the switch, whatever the switch then does.
    screen.switcher->set_base_url(QUrl::fromLocalFile(s.paths.data_dir() + "/no-scenes/"));
    click_item(screen, "PlayButton");
    EXPECT_DOUBLE_EQ(s.store->settings["elapsed_blocked_play_time"].get<double>(), 0.0);
    EXPECT_TRUE(lock->property("is_blocked").toBool());
    EXPECT_TRUE(
        log.has(Log::Level::Error, "Could not open scene: qrc:/qt/qml/Zelvo/scenes/Play.qml"))
        << log.dump();
}

TEST_F(MonitorSceneTest, ButtonToAMissingScreenLogsAndStays) {
    MonitorScreen screen(s);
    ASSERT_TRUE(screen.root);
    // Screens that are not there: a folder without definitions.
    screen.switcher->set_base_url(QUrl::fromLocalFile(s.paths.data_dir() + "/no-scenes/"));
    LogCapture log(&s.clock);
    const std::pair<const char*, const char*> buttons[] = {
        {"AppSettingsButton", "AppSettings"}, {"QuestionnaireButton", "Questionnaire"}};
    for (const auto& [button, scene] : buttons) {
        click_item(screen, button);
        EXPECT_TRUE(log.has(Log::Level::Error,
                            std::string("Could not open scene: qrc:/qt/qml/Zelvo/scenes/") + scene +
                                ".qml"))
            << log.dump();
        EXPECT_EQ(screen.switcher->current_scene(), "Monitor");
        EXPECT_EQ(screen.switcher->current_screen(), screen.root.data());
        ASSERT_TRUE(screen.root);
        EXPECT_TRUE(screen.root->isVisible());
    }
    // The screen goes on living: frames still move the mascot and the bars.
    set_current("energy", 300.0);
    EXPECT_TRUE(
        screen.run_until([&] { return screen.prop("mascot", "animation") == "exhausted"; }));
    EXPECT_TRUE(screen.run_until([&] { return screen.text("ValueLabel_energy") == "300 W"; }));
}

TEST_F(MonitorSceneTest, LayoutFitsTheSmallAndTheLargeScreen) {
    for (const QSize size : {QSize(800, 480), QSize(1024, 600), QSize(1280, 800)}) {
        SCOPED_TRACE(size.width());
        MonitorScreen screen(s, size);
        ASSERT_TRUE(screen.root);
        s.store->cache["brightness"]["currently_active_lights_on"] = 2;
        screen.run(0.5);
        const QRectF window(QPointF(0, 0), QSizeF(size));
        const auto rect = [&](const char* name) {
            auto* item = screen.find<QQuickItem>(name);
            EXPECT_NE(item, nullptr) << name;
            return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))
                        : QRectF();
        };
        for (const char* name : {"Bars", "Clock", "Bulbs", "PlayButton", "AppSettingsButton",
                                 "QuestionnaireButton", "MascotTouchArea"}) {
            EXPECT_TRUE(window.contains(rect(name))) << name;
        }
        // The strip's frame has empty rows below the feet (y 384 of 400); the feet stay in.
        const QRectF mascot = rect("mascot");
        EXPECT_LE(mascot.top() + mascot.height() * 390 / 400, size.height());
        EXPECT_GE(mascot.top(), 0);
        for (const char* name : {"PlayButton", "AppSettingsButton", "QuestionnaireButton"}) {
            EXPECT_GE(rect(name).width(), 48) << name;
            EXPECT_GE(rect(name).height(), 48) << name;
        }
        const QRectF touch = rect("MascotTouchArea");
        for (const char* name : {"Bars", "PlayButton", "AppSettingsButton", "Bulbs", "Clock"})
            EXPECT_FALSE(touch.intersects(rect(name))) << name;
        EXPECT_GE(screen.prop("ValueLabel_energy", "font").value<QFont>().pixelSize(),
                  20 * size.height() / 480 - 1);
        const QImage image = screen.grab();
        EXPECT_EQ(image.size(), size);
        image.save(QStringLiteral(ZELVO_BINARY_DIR "/screenshots/monitor-%1x%2.png")
                       .arg(size.width())
                       .arg(size.height()));
    }
}

// Presses the screen where the mascot's touch area is.
void press_mascot(MonitorScreen& screen) {
    auto* area = screen.find<QQuickItem>("MascotTouchArea");
    ASSERT_NE(area, nullptr);
    const QPoint centre =
        area->mapToScene(QPointF(area->width() / 2, area->height() / 2)).toPoint();
    QTest::mousePress(screen.window, Qt::LeftButton, {}, centre);
    QTest::mouseRelease(screen.window, Qt::LeftButton, {}, centre);
}

struct Mood {
    const char* name;
    // Brings the household into the mood, one step at a time.
    std::function<void(MonitorScreen&, TestServices&)> steps;
};

void set(TestServices& s, const char* type, double value) {
    s.store->cache[type]["current_value"] = value;
}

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
         m.run(1.5);
         press_mascot(m);
     }},
    {"exhausted", [](MonitorScreen&, TestServices& s) { set(s, "energy", 300.0); }},
    {"sleepy", [](MonitorScreen&, TestServices& s) { set(s, "energy", 750.0); }},
    {"sleeping",
     [](MonitorScreen& m, TestServices& s) {
         set(s, "energy", 750.0);
         m.run_until([&] { return m.machine()->state == "sleepy"; });
         set(s, "energy", 300.0); // lights off (10 lx), energy no longer very high
     }},
    {"wondering", [](MonitorScreen&, TestServices& s) { set(s, "trash", 2.0); }},
    {"angry", [](MonitorScreen&, TestServices& s) { set(s, "trash", 4.0); }},
    {"cold", [](MonitorScreen&, TestServices& s) { set(s, "temperature", 16.5); }},
    {"hot", [](MonitorScreen&, TestServices& s) { set(s, "temperature", 25.5); }},
    {"suffocating", [](MonitorScreen&, TestServices& s) { set(s, "water", 9.0); }},
};

TEST(MonitorMoodTest, EveryMoodShowsItsStripAndLeavesAScreenshot) {
    QDir().mkpath(QStringLiteral(ZELVO_BINARY_DIR "/screenshots"));
    for (const Mood& mood : MOODS) {
        SCOPED_TRACE(mood.name);
        TestServices s;
        s.start();
        MonitorScreen screen(s);
        ASSERT_TRUE(screen.root);
        mood.steps(screen, s);
        EXPECT_TRUE(screen.run_until([&] { return screen.machine()->state == mood.name; }, 15.0))
            << "state " << screen.machine()->state;
        screen.run(1.2); // bars and waves settle
        EXPECT_EQ(screen.prop("mascot", "animation").toString().toStdString(), mood.name);
        EXPECT_EQ(screen.source("mascot"),
                  ASSETS + "static/mascot/" + QString::fromLatin1(mood.name) + ".png");
        // The strip plays once in real time and rests on its calm last frame.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !screen.prop("mascot", "running").toBool(); }, 3000));
        EXPECT_EQ(screen.prop("mascot", "currentFrame").toInt(),
                  screen.prop("mascot", "frameCount").toInt() - 1);
        const QImage image = screen.grab();
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(800, 480));
        EXPECT_TRUE(image.save(QStringLiteral(ZELVO_BINARY_DIR "/screenshots/monitor-") +
                               QString::fromLatin1(mood.name) + QStringLiteral(".png")));
    }
}

} // namespace
