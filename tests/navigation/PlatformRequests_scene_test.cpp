#include "navigation/GoBackRoutes.h"
#include "navigation/Navigation.h"
#include "navigation/PlatformRequests.h"
#include "platform/PlatformEvents.h"
#include "platform/SceneSwitcher.h"
#include "qml/QmlServices.h"
#include "support/ScriptedMood.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <functional>

Q_IMPORT_QML_PLUGIN(ZelvoPlugin)

namespace {

const QUrl TEST_SCENES = QUrl::fromLocalFile(QStringLiteral(ZELVO_TEST_DATA_DIR "/scenes/"));

// Quit, go-back and focus-out are wired once, the way main wires them, and each of them writes
// both state files with what changed since the start.
class PlatformRequestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_scripted_mood();
        s.start();
        switcher.set_base_url(TEST_SCENES);
        switcher.set_go_back_routes(app_go_back_routes());
        navigation = std::make_unique<Navigation>(switcher, *s.store);
        publish_services({.store = s.store.get(),
                          .frame_loop = &s.loop,
                          .navigation = navigation.get(),
                          .clock = &s.clock,
                          .random = &s.random});
        connect_platform_requests(platform, *s.store, *navigation, [this](int) { ++quits; });
    }
    void TearDown() override {
        delete switcher.current_screen();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        publish_services({});
    }

    // A change only a save can carry to the files: the household size and one reading.
    void change_the_records(double household_size) {
        edit_settings(*s.store,
                      [&](json& edited) { edited["config"]["household_size"] = household_size; });
        s.store->store_measurement("temperature", "kitchen", 1, 20.0 + household_size,
                                   s.clock.unix_time(), false);
        QFile::remove(s.paths.settings_file());
        QFile::remove(s.paths.sensordata_file());
    }
    // Both files are there and hold the change.
    void expect_saved(double household_size, const char* request) {
        ASSERT_TRUE(s.wait_for_saves()) << request;
        const json settings =
            json::parse(read_file(s.paths.settings_file()).toStdString(), nullptr, false);
        ASSERT_TRUE(settings.is_object()) << request;
        EXPECT_EQ(settings["config"]["household_size"].get<double>(), household_size) << request;
        const QByteArray data = read_file(s.paths.sensordata_file());
        EXPECT_TRUE(data.contains("kitchen_1")) << request;
    }

    TestServices s;
    QQmlEngine engine;
    SceneSwitcher switcher{engine};
    // Made once the store is started.
    std::unique_ptr<Navigation> navigation;
    PlatformEvents platform;
    int quits = 0;
};

TEST_F(PlatformRequestsTest, EachRequestSavesBothFiles) {
    const struct {
        const char* name;
        std::function<void()> request;
    } requests[] = {
        {"focus-out", [this] { emit platform.focus_lost(); }},
        {"go-back key", [this] { emit platform.go_back_requested(); }},
        {"on-screen back", [this] { navigation->go_back(); }},
        {"quit", [this] { emit platform.quit_requested(); }},
    };
    double size = 2.0;
    for (const auto& r : requests) {
        change_the_records(++size);
        r.request();
        expect_saved(size, r.name);
    }
    EXPECT_EQ(quits, 1);

    // The window closing on the way out asks again: the final save is not repeated.
    QFile::remove(s.paths.settings_file());
    emit platform.quit_requested();
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(QFile::exists(s.paths.settings_file()));
}

TEST_F(PlatformRequestsTest, GoBackSavesBeforeTheScreenIsLeft) {
    ASSERT_TRUE(switcher.change_scene(QStringLiteral("Play")));
    change_the_records(5.0);
    bool saved_when_switched = false;
    QObject::connect(&switcher, &SceneSwitcher::scene_changed, &switcher, [&] {
        // The save runs off the frame loop: it has begun (or even ended) by now.
        saved_when_switched = s.store->is_saving() || QFile::exists(s.paths.settings_file());
    });
    navigation->go_back();
    EXPECT_EQ(switcher.current_scene(), QStringLiteral("Monitor"));
    EXPECT_TRUE(saved_when_switched);
    expect_saved(5.0, "go-back");
    EXPECT_EQ(quits, 0);
}

// An on-screen back control in QML reaches the same path through the published navigation.
TEST_F(PlatformRequestsTest, QmlBackControlGoesThroughTheSavingRequest) {
    ASSERT_TRUE(switcher.change_scene(QStringLiteral("SensorSettings")));
    change_the_records(6.0);
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport Zelvo\n"
                      "QtObject { Component.onCompleted: Navigation.go_back() }\n",
                      QUrl(QStringLiteral("qrc:/BackControlTest.qml")));
    std::unique_ptr<QObject> control(component.create());
    ASSERT_TRUE(control) << component.errorString().toStdString();
    EXPECT_EQ(switcher.current_scene(), QStringLiteral("AppSettings"));
    expect_saved(6.0, "QML back control");
}

} // namespace
