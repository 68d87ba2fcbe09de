#pragma once

#include "navigation/Navigation.h"
#include "platform/PlatformEvents.h"
#include "platform/SceneSwitcher.h"
#include "support/ScopedPublication.h"
#include "support/TestSupport.h"
#include "support/Waits.h"

#include <QAccessible>
#include <QImage>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>

// A real screen, offscreen: the process's window, a QML engine, the real scene switcher and the
// navigation over it, on the test's services, all published to QML while the harness lives.
//
//   TestServices s;  s.start();
//   ScreenHarness h(s);
//   ASSERT_TRUE(h.open("Play"));
//   ASSERT_TRUE(h.click("StartButton"));
//   EXPECT_TRUE(h.run_frames_until([&] { return h.property("Game", "running").toBool(); }));
//
// The harness imports the app's QML module and the sanitizer settings the scene graph needs, so
// a scene test file does neither itself. Names are objectNames looked up under the open screen.
// Time moves only through run() and run_frames_until(), which move the fake clock and run frames;
// input goes to the window as real mouse events.
class ScreenHarness {
public:
    // `services` must be started (the store at least).
    explicit ScreenHarness(TestServices& services, QSize size = {800, 480});
    ~ScreenHarness();
    ScreenHarness(const ScreenHarness&) = delete;
    ScreenHarness& operator=(const ScreenHarness&) = delete;

    // Opens the screen through the switcher (no user line in the log); false (with a test
    // failure) when it did not open.
    bool open(const QString& name);
    // Looks the screens up in a folder instead of the app's module (ends with '/').
    void set_scenes_folder(const QString& folder);
    // The open screen's root item (null before open()).
    QQuickItem* root() const { return m_switcher->current_screen(); }

    // Among the screen's objects and the items a Repeater or a view made, which are no QObject
    // children of the screen.
    template <typename T = QObject> T* find(const QString& object_name) const {
        QQuickItem* screen = root();
        return screen ? qobject_cast<T*>(find_in(screen, object_name)) : nullptr;
    }
    static QObject* find_in(QQuickItem* item, const QString& object_name);
    // A property of a named object; invalid when there is no such object.
    QVariant property(const QString& object_name, const char* name) const;
    QString text(const QString& object_name) const {
        return property(object_name, "text").toString();
    }
    // The named item exists and is visible (its ancestors too).
    bool shown(const QString& object_name) const;
    // What a screen reader finds for a named item: null when there is none (or accessibility is
    // off for the test).
    QAccessibleInterface* accessible(const QString& object_name) const;
    // A screen reader's Press on a named control, as a touch would act; returns the control's
    // name, empty (with a test failure) when it offers no actions.
    QString press_as_screen_reader(const QString& object_name) const;
    // The texts of every visible text item on the screen, the Repeaters' too.
    QStringList shown_texts() const;

    // Runs frames of `step` seconds for `seconds` of app time, delivering events between them.
    void run(double seconds, double step = kFrame);
    // Runs frames until `done` holds, for at most `bound_seconds` of app time.
    bool run_frames_until(const std::function<bool()>& done, double bound_seconds = kSceneWait);

    // Mouse input at the centre of a named item; false (with a test failure) when it is missing.
    bool click(const QString& object_name);
    bool press(const QString& object_name);
    bool release(const QString& object_name);
    // Presses at the item's centre, moves by `offset` in `steps` moves, and releases.
    bool drag(const QString& object_name, QPointF offset, int steps = 8);
    // The same at window points.
    void drag_at(QPoint from, QPoint to, int steps = 8);
    void click_at(QPoint point);
    void press_at(QPoint point);
    void release_at(QPoint point);
    void move_to(QPoint point);
    // The centre of an item in window coordinates.
    static QPoint centre_of(const QQuickItem& item);

    // The window as a person sees it now.
    QImage grab();
    // Keeps what the window shows as screenshots/<name>.png in the build tree, for a person to
    // look at; a test failure when it cannot be written.
    void save_screenshot(const QString& name);

    // An item's box in window coordinates; empty (with a test failure) when it is missing.
    QRectF scene_rect(const QString& object_name) const;
    // The layout checks every screen makes: the items lie within the window; the controls are
    // touch targets of 48 px or more both ways; a mascot strip keeps its feet on the screen (its
    // frames have empty rows below the feet, from y 384 of 400).
    void expect_within_window(std::initializer_list<const char*> object_names) const;
    void expect_touch_targets(std::initializer_list<const char*> object_names) const;
    void expect_feet_on_screen(const QString& mascot_name) const;

    // The one window of the process, which outlives every harness.
    static QQuickWindow& process_window();

    QQuickWindow& window() const { return *m_window; }
    QQmlEngine& engine() { return m_engine; }
    SceneSwitcher& switcher() { return *m_switcher; }
    Navigation& navigation() { return *m_navigation; }
    PlatformEvents& platform() { return m_platform; }
    TestServices& services() { return m_services; }

private:
    QQuickItem* require(const QString& object_name) const;

    TestServices& m_services;
    QQuickWindow* m_window;
    QQmlEngine m_engine;
    PlatformEvents m_platform;
    std::unique_ptr<SceneSwitcher> m_switcher;
    std::unique_ptr<Navigation> m_navigation;
    std::unique_ptr<ScopedPublication> m_publication;
    Qt::MouseButtons m_pressed;
};
