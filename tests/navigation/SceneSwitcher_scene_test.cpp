/*
 * Exercises screen switching with real QML scenes in a harness window, checking which screen is
 * visible, what still ticks and what is logged on both sides of a switch. A replaced screen goes
 * in two steps: the switch hides and stops it at once, and a deferred delete destroys it later.
 * Tests therefore hold the old screen in a QPointer, inspect it between the steps, then call
 * run_deferred_deletes to reach the second one. Go-back is tested both as a lookup of routes and
 * as a real switch. One test loads the app's own window in place of the harness to check its stage
 * and fallback text.
 */
#include "navigation/GoBackRoutes.h"
#include "navigation/Navigation.h"
#include "navigation/SwitchScene.h"
#include "platform/SceneSwitcher.h"

#include "platform/Text.h"
#include "support/ScreenHarness.h"
#include "support/ScriptedMood.h"

#include <QFile>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString TEST_SCENES = QStringLiteral(ZELVO_TEST_DATA_DIR "/scenes/");

// Delivers pending deleteLater calls for all objects. The tests never return to a running event
// loop, which is where Qt would otherwise carry them out, so the moment of deletion is chosen by
// calling this.
void run_deferred_deletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The harness needs the services running before it publishes them.
struct StartedServices : TestServices {
    StartedServices() { start(); }
};

class SceneSwitcherTest : public ::testing::Test {
protected:
    // Both calls must come before a test's first change_scene, since the folder decides which QML
    // file a scene name leads to.
    void SetUp() override {
        register_scripted_mood();
        harness.set_scenes_folder(TEST_SCENES);
    }

    // Gives null both when no such button is on the current screen and when its lock property
    // holds no SwitchScene, so callers assert the result before using it. It looks in the screen
    // shown now: after a switch, call it again to get the new screen's lock.
    SwitchScene* lock_of(const char* button) const {
        auto* item = harness.find<QQuickItem>(button);
        return item ? item->property("lock").value<SwitchScene*>() : nullptr;
    }

    // The order of these members matters: the services are started before the harness takes them,
    // the two references are bound to a finished harness, and destruction in reverse removes the
    // harness while the services still exist.
    StartedServices s;
    ScreenHarness harness{s};
    SceneSwitcher& switcher = harness.switcher();
    QQuickWindow& window = harness.window();
};

TEST_F(SceneSwitcherTest, ASwitchReplacesTheWholeScreen) {
    // Made before the first switch, so the count of 2 below covers both switches and would also
    // expose a signal sent twice.
    QSignalSpy changed(&switcher, &SceneSwitcher::scene_changed);
    ASSERT_TRUE(switcher.change_scene(QStringLiteral("Monitor")));
    // A QPointer turns null when its object is destroyed, which lets the test tell a hidden screen
    // from a deleted one.
    QPointer<QQuickItem> monitor = switcher.current_screen();
    ASSERT_TRUE(monitor);
    EXPECT_EQ(monitor->objectName(), QStringLiteral("monitorScreen"));
    EXPECT_EQ(switcher.current_scene(), QStringLiteral("Monitor"));
    EXPECT_EQ(monitor->parentItem(), window.contentItem());
    EXPECT_EQ(monitor->size(), QSizeF(800, 480));

    ASSERT_TRUE(switcher.change_scene(QStringLiteral("AppSettings")));
    EXPECT_EQ(switcher.current_screen()->objectName(), QStringLiteral("appSettingsScreen"));
    EXPECT_EQ(changed.count(), 2);
    ASSERT_TRUE(monitor); // deleted only once back in the event loop
    EXPECT_FALSE(monitor->isVisible());
    run_deferred_deletes();
    EXPECT_FALSE(monitor);
    // Each visible child adds one to the sum, so a total of 1 means that no earlier screen is
    // still showing beside the new one.
    int shown = 0;
    for (QQuickItem* child : window.contentItem()->childItems())
        shown += child->isVisible();
    EXPECT_EQ(shown, 1);

    // Only the container is resized here, with no new switch: the screen has to follow its
    // parent's size while it is open.
    window.contentItem()->setSize(QSizeF(1280, 800));
    EXPECT_EQ(switcher.current_screen()->size(), QSizeF(1280, 800));
}

TEST_F(SceneSwitcherTest, AScreenThatCannotBeLoadedLeavesTheCurrentOne) {
    ASSERT_TRUE(switcher.change_scene(QStringLiteral("Monitor")));
    QQuickItem* monitor = switcher.current_screen();
    // The last name leads back into the scenes folder, to the Play scene that other tests open
    // without trouble. It must be refused as a name, not because a file is absent.
    const char* names[] = {"NoSuchScreen", "Broken", "NotAnItem", "", "../scenes/Play"};
    for (const char* name : names) {
        // A new capture for each name makes sure the logged reason belongs to this attempt and not
        // to the one before.
        LogCapture log;
        EXPECT_FALSE(switcher.change_scene(QString::fromLatin1(name))) << name;
        EXPECT_EQ(switcher.current_screen(), monitor) << name;
        EXPECT_EQ(switcher.current_scene(), QStringLiteral("Monitor"));
        EXPECT_TRUE(monitor->isVisible());
        EXPECT_FALSE(log.lines().empty()) << name; // the reason is logged
    }
    // Whatever the failed attempts left for deletion goes first, so that the single child counted
    // below can only be the Monitor screen.
    run_deferred_deletes();
    EXPECT_EQ(switcher.current_screen(), monitor);
    EXPECT_EQ(window.contentItem()->childItems().size(), 1);
}

TEST_F(SceneSwitcherTest, AReplacedScreenStopsTickingAtOnce) {
    ASSERT_TRUE(switcher.change_scene(QStringLiteral("Monitor")));
    QPointer<SwitchScene> lock = lock_of("playButton");
    ASSERT_TRUE(lock);
    // Eight frames of 0.25 s make four ticks of 0.5 s, hence 2.0.
    s.run(2.0, 0.25);
    EXPECT_DOUBLE_EQ(lock->elapsed_blocked_time(), 2.0); // 0.5 s per tick while fine
    ASSERT_TRUE(switcher.change_scene(QStringLiteral("AppSettings")));
    // Had the old lock kept ticking until its deletion, these 5 s would have added ten ticks and
    // brought it to 7.0. An unchanged 2.0 shows that the switch itself stopped it.
    s.run(5.0, 0.25); // frames before the deferred delete
    ASSERT_TRUE(lock);
    EXPECT_DOUBLE_EQ(lock->elapsed_blocked_time(), 2.0);
    run_deferred_deletes();
    EXPECT_FALSE(lock);
}

TEST_F(SceneSwitcherTest, ASwitchInsideAFrameStopsTheRestOfThatFrame) {
    // Registered before the screen's timers, so it expires first in the frame they share.
    FrameTimer trigger(s.loop, 1.0, false);
    // The switch happens inside the timer's own timeout, in the middle of a frame, with the
    // screen's timers for that frame still to come.
    QObject::connect(&trigger, &FrameTimer::timeout, &switcher,
                     [this] { switcher.change_scene(QStringLiteral("AppSettings")); });
    trigger.start();
    ASSERT_TRUE(switcher.change_scene(QStringLiteral("Monitor")));
    QPointer<SwitchScene> lock = lock_of("playButton");
    ASSERT_TRUE(lock);
    // The lock ticks at 0.5 s and is due again at 1.0 s, the frame in which the trigger expires.
    // The trigger comes first and switches, so the elapsed time stays at 0.5 and does not reach
    // 1.0.
    s.run(1.0, 0.25);
    EXPECT_EQ(switcher.current_scene(), QStringLiteral("AppSettings"));
    ASSERT_TRUE(lock);
    EXPECT_DOUBLE_EQ(lock->elapsed_blocked_time(), 0.5); // the tick at 1.0 s never ran
}

TEST_F(SceneSwitcherTest, AScreenMaySwitchFromItsOwnHandlers) {
    ASSERT_TRUE(switcher.change_scene(QStringLiteral("Monitor")));
    LogCapture log;
    ASSERT_TRUE(harness.click("settingsButton"));
    EXPECT_EQ(switcher.current_scene(), QStringLiteral("AppSettings"));
    // The logged path is the scene's place in the app's resources, although the test loads it from
    // its own folder.
    EXPECT_TRUE(log.has(Log::Level::Info,
                        "User changed to scene: qrc:/qt/qml/Zelvo/scenes/AppSettings.qml"))
        << log.dump();
    run_deferred_deletes();

    ASSERT_TRUE(switcher.change_scene(QStringLiteral("Play")));
    QPointer<QQuickItem> play = switcher.current_screen();
    QSignalSpy changed(&switcher, &SceneSwitcher::scene_changed);
    ASSERT_TRUE(harness.click("selfSwitch"));
    // The handler ran on after its screen was replaced, and switched again.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(switcher.current_scene(), QStringLiteral("AppSettings"));
    // Ordinary posted events are handled first, while the replaced screen still exists. This call
    // does not carry out deferred deletes by itself here, hence the explicit one that follows.
    QCoreApplication::processEvents();
    run_deferred_deletes();
    EXPECT_FALSE(play);
    // Two screens were replaced by that one click, Play and the one its first switch opened. Both
    // must be gone, leaving one child.
    EXPECT_EQ(window.contentItem()->childItems().size(), 1);
}

TEST_F(SceneSwitcherTest, PlayButtonOpensOnlyOnceItsLockIsOpenAndSendsTheEmptyFillFirst) {
    ASSERT_TRUE(switcher.change_scene(QStringLiteral("Monitor")));
    QPointer<QQuickItem> monitor = switcher.current_screen();
    QQuickItem* button = harness.find<QQuickItem>("playButton");
    QPointer<SwitchScene> lock = lock_of("playButton");
    ASSERT_TRUE(lock);
    QQuickItem* pie = button->findChild<QQuickItem*>("lockPie");
    ASSERT_NE(pie, nullptr);
    EXPECT_TRUE(pie->isVisible());
    // A 64 px icon: r 35, 17 segments of a full circle, all drawn while empty.
    EXPECT_EQ(pie->property("points").toList().size(), 19);

    {
        // A click on a blocked lock is ignored silently: no log line and the same screen. The
        // inner scope ends this capture before the later one in this test begins.
        LogCapture log;
        ASSERT_TRUE(harness.click("playButton"));
        EXPECT_TRUE(log.lines().empty()) << log.dump();
        EXPECT_EQ(switcher.current_screen(), monitor);
    }

    // What the old screen sees and what the switcher does, in the order they happen.
    std::vector<std::string> order;
    // Reads is_blocked while the signal is being delivered, so the text records what a listener
    // would find at that moment, not the state after the click is done.
    QObject::connect(lock, &SwitchScene::BlockedTimeChanged, &switcher, [&](double elapsed) {
        order.push_back("fill " + number_text(elapsed) + " is_blocked " +
                        (lock->is_blocked() ? "true" : "false"));
    });
    // Counts the fills the old screen had received by the time of the switch; -1 would mean it was
    // already deleted. Both recorders are connected before the lock is opened, so a fill sent at
    // that point would be listed too.
    QObject::connect(&switcher, &SceneSwitcher::scene_changed, &switcher, [&] {
        order.push_back("switch, the old screen saw " +
                        std::to_string(monitor ? monitor->property("fills").toList().size() : -1));
    });
    QMetaObject::invokeMethod(lock, "set_block_time", Q_ARG(double, 3600), Q_ARG(double, 4000),
                              Q_ARG(double, 1.0));
    EXPECT_FALSE(lock->is_blocked());
    EXPECT_FALSE(pie->isVisible());

    LogCapture log;
    ASSERT_TRUE(harness.click("playButton"));
    EXPECT_EQ(switcher.current_scene(), QStringLiteral("Play"));
    // Comparing the whole list checks the order and also that there was exactly one fill and one
    // switch. If the switch came first, the old screen would have seen 0.
    EXPECT_EQ(order, (std::vector<std::string>{"fill 0.0 is_blocked false",
                                               "switch, the old screen saw 1"}));
    EXPECT_TRUE(
        log.has(Log::Level::Info, "User changed to scene: qrc:/qt/qml/Zelvo/scenes/Play.qml"))
        << log.dump();
    run_deferred_deletes();

    // The open state belonged to the lock of the deleted screen. Opening Monitor again builds a
    // new lock, which starts blocked.
    ASSERT_TRUE(switcher.change_scene(QStringLiteral("Monitor")));
    EXPECT_TRUE(lock_of("playButton")->is_blocked());
}

// Needs no window or services, because go_back_target only looks up a scene name in the routes. An
// empty result means there is nowhere to go back to, which is also the answer for an unknown or
// empty name.
TEST(SceneSwitcherGoBack, LeadsToTheScreenAbove) {
    const std::pair<const char*, const char*> table[] = {
        {"Play", "Monitor"},
        {"AppSettings", "Monitor"},
        {"SensorSettings", "AppSettings"},
        {"Monitor", ""},
        {"Questionnaire", ""},
        {"Charts", ""},
        {"", ""},
    };
    QQmlEngine engine;
    SceneSwitcher switcher(engine);
    EXPECT_EQ(switcher.go_back_target(QStringLiteral("Play")), QString()); // no routes, no way back
    switcher.set_go_back_routes(app_go_back_routes());
    for (const auto& [from, to] : table)
        EXPECT_EQ(switcher.go_back_target(QString::fromLatin1(from)), QString::fromLatin1(to))
            << from;
}

TEST_F(SceneSwitcherTest, GoBackSwitchesOrStays) {
    ASSERT_TRUE(switcher.change_scene(QStringLiteral("SensorSettings")));
    switcher.go_back();
    EXPECT_EQ(switcher.current_scene(), QStringLiteral("AppSettings"));
    switcher.go_back();
    EXPECT_EQ(switcher.current_scene(), QStringLiteral("Monitor"));
    // The item itself is compared after the next go_back, not just the scene name, so closing
    // Monitor and loading it afresh would fail the test.
    QQuickItem* monitor = switcher.current_screen();
    switcher.go_back();
    EXPECT_EQ(switcher.current_screen(), monitor);
    ASSERT_TRUE(switcher.change_scene(QStringLiteral("Play")));
    switcher.go_back();
    EXPECT_EQ(switcher.current_scene(), QStringLiteral("Monitor"));
}

TEST_F(SceneSwitcherTest, GoBackThatCannotLoadStaysAndSaysSo) {
    QTemporaryDir dir;
    // Only the two starting scenes are written to the folder. The scenes they lead back to,
    // Monitor and AppSettings, have no file there, which is what makes go_back fail.
    for (const char* name : {"Play", "SensorSettings"}) {
        QFile file(dir.filePath(QString::fromLatin1(name) + QStringLiteral(".qml")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("import QtQuick\nItem {}\n");
    }
    // QTemporaryDir gives its path without a final slash, while a scenes folder is passed with
    // one, as in TEST_SCENES.
    harness.set_scenes_folder(dir.path() + QStringLiteral("/"));
    const std::pair<const char*, const char*> table[] = {
        {"Play", "Could not change back to the monitor scene"},
        {"SensorSettings", "Could not change back to the AppSettings scene"},
    };
    for (const auto& [from, message] : table) {
        ASSERT_TRUE(switcher.change_scene(QString::fromLatin1(from)));
        LogCapture log;
        switcher.go_back();
        EXPECT_EQ(switcher.current_scene(), QString::fromLatin1(from));
        EXPECT_TRUE(log.has(Log::Level::Error, message)) << log.dump();
    }
}

TEST(AppWindowShell, ScalesItsStageAndShowsTheFallbackWithoutAScreen) {
    register_scripted_mood();
    TestServices s;
    s.start();
    QQmlEngine engine;
    SceneSwitcher switcher(engine);
    switcher.set_base_url(QUrl::fromLocalFile(TEST_SCENES));
    Navigation navigation(switcher, *s.store);
    // The services are published before the window is created, because its QML may use them from
    // the start.
    ScopedPublication published(qml_services(s, &navigation));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Zelvo/shell/AppWindow.qml")));
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, kRenderWait));
    QQuickItem* stage = window->findChild<QQuickItem*>("stage");
    QQuickItem* fallback = window->findChild<QQuickItem*>("fallbackText");
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(fallback, nullptr);
    // Nothing in this test names a container, so the shell must have handed its stage to the
    // switcher while it was being created.
    EXPECT_EQ(switcher.container(), stage);
    EXPECT_TRUE(fallback->isVisible());

    ASSERT_TRUE(switcher.change_scene(QStringLiteral("Monitor")));
    EXPECT_FALSE(fallback->isVisible());
    EXPECT_EQ(switcher.current_screen()->parentItem(), stage);
    EXPECT_EQ(switcher.current_screen()->size(), QSizeF(800, 480));
    window->resize(1280, 800);
    // The scale is the smaller of the two ratios: 1280 / 800 = 1.6 and 800 / 480 = 1.67. With the
    // larger one the stage would be wider than the window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return stage->scale() == 1.6; }, kRenderWait))
        << stage->scale();
    EXPECT_EQ(switcher.current_screen()->size(), QSizeF(800, 480)); // laid out once, scaled
    // The window frees a deleted item's textures at its next render; the test ends with one.
    delete switcher.current_screen();
    run_deferred_deletes();
    window->grabWindow();
    window->releaseResources();
    window->grabWindow();
    // The window is destroyed by hand while the switcher, the navigation and the published
    // services it uses are still alive.
    root.reset();
}

} // namespace

namespace {

// A screen that asks for another while it is being created is opened, and its request is
// refused: two screens shown at once would each run their logic.
TEST_F(SceneSwitcherTest, ASwitchAskedForWhileAScreenOpensIsRefused) {
    LogCapture log;
    ASSERT_TRUE(switcher.change_scene(QStringLiteral("SwitchesWhileOpening")));
    EXPECT_EQ(switcher.current_scene(), QStringLiteral("SwitchesWhileOpening"));
    // The scene keeps what its own change_scene call returned in this property; false means the
    // request was turned down.
    EXPECT_FALSE(switcher.current_screen()->property("answer").toBool());
    EXPECT_TRUE(
        log.has(Log::Level::Warning, "Scene Play asked for while another scene was opening"))
        << log.dump();
    run_deferred_deletes();
    EXPECT_EQ(window.contentItem()->childItems().size(), 1);
}

// A replaced screen's per-frame components leave the frames at once, not at its deferred delete.
TEST_F(SceneSwitcherTest, AReplacedScreensFrameClientsLeaveTheLoopAtOnce) {
    // Other clients may already be in the loop, so the test compares with this number instead of
    // expecting fixed counts.
    const size_t clients_before = s.loop.client_count();
    ASSERT_TRUE(switcher.change_scene(QStringLiteral("Gliding")));
    QPointer<QQuickItem> gliding = switcher.current_screen();
    EXPECT_EQ(s.loop.client_count(), clients_before + 1);
    ASSERT_TRUE(switcher.change_scene(QStringLiteral("AppSettings")));
    ASSERT_TRUE(gliding); // not deleted yet
    EXPECT_EQ(s.loop.client_count(), clients_before);
    run_deferred_deletes();
    EXPECT_FALSE(gliding);
}

// QML timers and animations of a replaced screen stop at once, not at its deferred delete.
TEST_F(SceneSwitcherTest, AReplacedScreensQmlTimersAndAnimationsStopAtOnce) {
    ASSERT_TRUE(switcher.change_scene(QStringLiteral("Ticking")));
    QPointer<QQuickItem> ticking = switcher.current_screen();
    ASSERT_TRUE(ticking);
    // Both objects belong to the screen, so these plain pointers may be read only until
    // run_deferred_deletes below.
    QObject* timer = ticking->findChild<QObject*>("tickTimer");
    QObject* slide = ticking->findChild<QObject*>("slide");
    ASSERT_TRUE(timer && slide);
    // Waits for a first tick to prove that the timer really runs. Otherwise the check for a
    // stopped timer would also pass for one that never started.
    ASSERT_TRUE(harness.run_frames_until([&] { return ticking->property("ticks").toInt() > 0; }));
    EXPECT_TRUE(slide->property("running").toBool());

    ASSERT_TRUE(switcher.change_scene(QStringLiteral("AppSettings")));
    ASSERT_TRUE(ticking);
    EXPECT_FALSE(timer->property("running").toBool());
    EXPECT_FALSE(slide->property("running").toBool());
    run_deferred_deletes();
    EXPECT_FALSE(ticking);
}

} // namespace
