#include "platform/HttpsClient.h"
#include "platform/PlatformEvents.h"
#include "platform/ProjectSettings.h"
#include "platform/SceneSwitcher.h"
#include "qml/QmlServices.h"
#include "support/ScopedPublication.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(ZelvoPlugin)

namespace {

// Every screen definition in the source tree: a screen added later joins this table by itself.
std::vector<std::string> screen_names() {
    std::vector<std::string> names;
    const QDir scenes(QStringLiteral(ZELVO_SOURCE_DIR "/scenes"));
    for (const QString& file : scenes.entryList({QStringLiteral("*.qml")}, QDir::Files, QDir::Name))
        names.push_back(file.chopped(4).toStdString());
    return names;
}

class EveryScreen : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { s.start(); }
    void TearDown() override { publish_services({}); }

    TestServices s;
};

// Opens through the real switcher with every service published, then lives a while: each
// warning its QML prints on the way (a binding that throws, an unknown property, an image that
// does not load) fails the test through the test main's message handler.
TEST_P(EveryScreen, OpensAndRunsWithoutAWarning) {
    const QString name = QString::fromStdString(GetParam());
    LogCapture log(&s.clock);
    QQuickWindow window;
    window.resize(800, 480);
    window.contentItem()->setSize(QSizeF(800, 480));
    QQmlEngine engine;
    PlatformEvents platform;
    {
        SceneSwitcher switcher(engine, window.contentItem(), &s.loop);
        // The test services have no hosts: a screen that fetches something gets no answer.
        const ScopedPublication published(qml_services(s, &switcher, &platform));
        ASSERT_TRUE(switcher.change_scene(name)) << log.dump();
        ASSERT_NE(switcher.current_screen(), nullptr);
        EXPECT_EQ(switcher.current_scene(), name);
        EXPECT_TRUE(switcher.current_screen()->isVisible());
        EXPECT_EQ(switcher.current_screen()->size(), QSizeF(800, 480));
        window.show();
        for (int i = 0; i < 10; ++i) {
            s.run(0.5);
            QCoreApplication::processEvents();
            window.grabWindow(); // renders, so images load and draw
        }
        EXPECT_TRUE(log.matching(" - warning - ").empty()) << log.dump();
        EXPECT_TRUE(log.matching(" - error - ").empty()) << log.dump();
    }
    // The software scene graph frees a deleted image's texture only at a render, and keeps
    // its cache past the window's end: two renders around a release empty it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window.grabWindow();
    window.releaseResources();
    window.grabWindow();
}

INSTANTIATE_TEST_SUITE_P(Scenes, EveryScreen, ::testing::ValuesIn(screen_names()),
                         [](const auto& param_info) { return param_info.param; });

TEST(EveryScreenTable, FindsTheScreens) {
    const std::vector<std::string> names = screen_names();
    EXPECT_NE(std::find(names.begin(), names.end(), "Monitor"), names.end());
}

} // namespace
