#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A desktop of its own for one test: an X server, a private session bus and the accessibility
// bus a screen reader listens on. The test process joins the session bus, so what it reads of the
// accessible tree comes from the app as any assistive technology would see it.
class AccessibilityBus {
public:
    AccessibilityBus();
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    // Empty when every part started; otherwise what did not.
    QString failure() const { return m_failure; }
    // The variables ("NAME=value") an app needs to draw on this display and be read on this bus.
    QStringList app_environment() const;

private:
    bool start_x_server();
    bool start_session_bus();
    bool start_accessibility_bus();
    bool registry_answers();

    QTemporaryDir m_dir;
    QProcess m_x_server;
    QProcess m_session_bus;
    QProcess m_bus_launcher;
    QString m_display;
    QString m_bus_address;
    QString m_accessibility_address;
    QString m_failure;
};
