#include "navigation/Navigation.h"
#include "platform/HttpsClient.h"
#include "platform/ProjectSettings.h"
#include "platform/SceneSwitcher.h"
#include "platform/ScreenTimer.h"
#include "platform/Text.h"
#include "qml/QmlServices.h"
#include "support/ScopedPublication.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <functional>
#include <optional>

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

// A QML Timer or a ScreenTimer, or an animation that is no member of a group or a Behavior
// (those follow their owner).
bool is_timer_or_root_animation(const QObject& object) {
    if (object.inherits("QQmlTimer") || qobject_cast<const ScreenTimer*>(&object))
        return true;
    if (!object.inherits("QQuickAbstractAnimation"))
        return false;
    const QObject* owner = object.parent();
    return !owner ||
           !(owner->inherits("QQuickAbstractAnimation") || owner->inherits("QQuickBehavior"));
}

std::string describe(const QObject& object) {
    return std::string(object.metaObject()->className()) + " '" + to_std(object.objectName()) + "'";
}

// Each object of a screen, and of the items a Repeater or a view made, which are no QObject
// children of the screen.
void each_object(QObject* object, const std::function<void(QObject*)>& visit) {
    visit(object);
    for (QObject* child : object->children())
        each_object(child, visit);
    if (auto* item = qobject_cast<QQuickItem*>(object))
        for (QQuickItem* child : item->childItems())
            if (child->parent() != object)
                each_object(child, visit);
}

class EveryScreen : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        s.start();
        window.resize(800, 480);
        window.contentItem()->setSize(QSizeF(800, 480));
    }
    void TearDown() override {
        stage.reset();
        // The software scene graph frees a deleted image's texture only at a render, and keeps
        // its cache past the window's end: two renders around a release empty it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window.grabWindow();
        window.releaseResources();
        window.grabWindow();
        publish_services({});
    }

    // The real switcher and navigation over the window, every service published, until the
    // test ends. The test services have no hosts: a screen that fetches something gets no
    // answer.
    struct Stage {
        Stage(QQmlEngine& engine, QQuickWindow& window, TestServices& s)
            : switcher(engine, window.contentItem()), navigation(switcher, *s.store),
              published(qml_services(s, &navigation)) {}
        SceneSwitcher switcher;
        Navigation navigation;
        ScopedPublication published;
    };
    SceneSwitcher& open_stage() {
        stage.emplace(engine, window, s);
        return stage->switcher;
    }

    TestServices s;
    QQuickWindow window;
    QQmlEngine engine;
    std::optional<Stage> stage;
};

// Opens through the real switcher with every service published, then lives a while: each
// warning its QML prints on the way (a binding that throws, an unknown property, an image that
// does not load) fails the test through the test main's message handler.
TEST_P(EveryScreen, OpensAndRunsWithoutAWarning) {
    const QString name = QString::fromStdString(GetParam());
    LogCapture log(&s.clock);
    SceneSwitcher& switcher = open_stage();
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

// Every timer and animation a screen declares stops the moment the screen is replaced (by a fresh
// copy of itself), each of them set going first: each is a ScreenTimer or listed with one of the
// screen's logic components. Animations inside a group stop with their group, a Behavior's own
// animation only eases a value, so the roots alone are looked at.
TEST_P(EveryScreen, AReplacedScreenKeepsNoTimerOrAnimationRunning) {
    const QString name = QString::fromStdString(GetParam());
    SceneSwitcher& switcher = open_stage();
    ASSERT_TRUE(switcher.change_scene(name));
    window.show();
    s.run(0.5);
    QCoreApplication::processEvents();
    QPointer<QQuickItem> old = switcher.current_screen();
    std::vector<QPointer<QObject>> going;
    each_object(old, [&](QObject* object) {
        if (!is_timer_or_root_animation(*object))
            return;
        object->setProperty("running", true);
        EXPECT_TRUE(object->property("running").toBool()) << describe(*object);
        going.emplace_back(object);
    });
    ASSERT_TRUE(switcher.change_scene(name));
    ASSERT_TRUE(old);
    for (const QPointer<QObject>& object : going)
        EXPECT_FALSE(object->property("running").toBool()) << describe(*object);
}

INSTANTIATE_TEST_SUITE_P(Scenes, EveryScreen, ::testing::ValuesIn(screen_names()),
                         [](const auto& param_info) { return param_info.param; });

TEST(EveryScreenTable, FindsTheScreens) {
    const std::vector<std::string> names = screen_names();
    EXPECT_NE(std::find(names.begin(), names.end(), "Monitor"), names.end());
}

} // namespace
