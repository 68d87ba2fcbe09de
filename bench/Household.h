#pragma once

// The app's services over a temporary home, wired as the app wires them, for the benches; and a
// window that shows one of the app's screens on them.
#include "navigation/Navigation.h"
#include "platform/Clock.h"
#include "platform/FrameLoop.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/SceneSwitcher.h"
#include "qml/QmlServices.h"
#include "singletons/Services.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <cstdio>

namespace bench {

// Nothing runs until start(), so a bench can lay down the files the store loads first.
template <class ClockType = FakeClock> struct Household {
    QTemporaryDir dir;
    Paths paths{dir.path() + QStringLiteral("/data"), dir.path() + QStringLiteral("/config")};
    ClockType clock;
    FrameLoop loop;
    Random random{7};
    Services services;

    Household() { paths.ensure_dirs(); }
    // False when a receiver was asked for and could not bind its port.
    bool start(const ServiceOptions& options = {}) {
        services = start_services({clock, loop, paths, random}, options);
        return !services.receiver || services.receiver->is_listening();
    }
    DataStore& store() { return *services.store; }
    SensorManager& sensors() { return *services.sensors; }
    SensorUDPServer& receiver() { return *services.receiver; }
};

// A window of the device's size with the engine, switcher and navigation the screens expect,
// the household's services published to it.
class ScreenWindow {
public:
    template <class ClockType>
    ScreenWindow(Household<ClockType>& h, int width, int height)
        : m_switcher(m_engine, m_window.contentItem()), m_navigation(m_switcher, h.store()) {
        m_window.resize(width, height);
        m_window.contentItem()->setSize(QSizeF(width, height));
        m_engine.addImportPath(QString::fromLatin1(SceneSwitcher::MODULE_IMPORT_PATH));
        publish_services({.store = &h.store(),
                          .sensors = &h.sensors(),
                          .frame_loop = &h.loop,
                          .navigation = &m_navigation,
                          .clock = &h.clock,
                          .random = &h.random});
    }
    ~ScreenWindow() { publish_services({}); }

    // Opens the screen and shows the window; false, with the reason on stderr, if it failed.
    bool show(const QString& scene) {
        if (!m_switcher.change_scene(scene)) {
            std::fprintf(stderr, "the screen %s did not open\n", qPrintable(scene));
            return false;
        }
        m_window.show();
        return true;
    }

    QQuickWindow& window() { return m_window; }
    SceneSwitcher& switcher() { return m_switcher; }

private:
    QQuickWindow m_window;
    QQmlEngine m_engine;
    SceneSwitcher m_switcher;
    Navigation m_navigation;
};

} // namespace bench
