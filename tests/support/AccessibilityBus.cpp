#include "support/AccessibilityBus.h"

#include "support/Waits.h"

#include <QTest>

#include <atspi/atspi.h>

namespace {
// Reads what a child prints on a channel until it holds a whole line.
QString first_line(QProcess& process, QProcess::ProcessChannel channel) {
    process.setReadChannel(channel);
    QByteArray text;
    (void)QTest::qWaitFor(
        [&] {
            text += process.readAll();
            return text.contains('\n') || process.state() == QProcess::NotRunning;
        },
        kProcessWait);
    return QString::fromUtf8(text.left(text.indexOf('\n'))).trimmed();
}

void stop(QProcess& process) {
    if (process.state() != QProcess::NotRunning) {
        process.terminate();
        if (!process.waitForFinished(kProcessWait))
            process.kill();
        process.waitForFinished(kProcessWait);
    }
}
} // namespace

AccessibilityBus::AccessibilityBus() {
    if (start_x_server() && start_session_bus() && start_accessibility_bus()) {
        // libatspi reads the bus address once, at its first call.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus_address.toUtf8());
        qputenv("DISPLAY", m_display.toUtf8());
        // Straight to this accessibility bus: libatspi would otherwise look for it on the X
        // server's root window first, where an earlier launcher may have left its own.
        qputenv("AT_SPI_BUS_ADDRESS", m_accessibility_address.toUtf8());
        if (atspi_init() > 1)
            m_failure = QStringLiteral("atspi_init failed");
        else if (!registry_answers())
            m_failure = QStringLiteral("the accessibility registry did not answer");
    }
}

AccessibilityBus::~AccessibilityBus() {
    stop(m_bus_launcher);
    stop(m_session_bus);
    stop(m_x_server);
}

bool AccessibilityBus::start_x_server() {
    // -displayfd picks a free display and prints its number: no clash with another test's server.
    m_x_server.start(QStringLiteral("Xvfb"),
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                      QStringLiteral("0"), QStringLiteral("800x480x24"),
                      QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    const QString number = first_line(m_x_server, QProcess::StandardOutput);
    bool ok = false;
    number.toInt(&ok);
    if (!ok) {
        m_failure = QStringLiteral("Xvfb did not start: ") +
                    QString::fromUtf8(m_x_server.readAllStandardError());
        return false;
    }
    m_display = QLatin1Char(':') + number;
    return true;
}

bool AccessibilityBus::start_session_bus() {
    m_session_bus.start(QStringLiteral("dbus-daemon"),
                        {QStringLiteral("--session"), QStringLiteral("--nofork"),
                         QStringLiteral("--print-address=1")});
    m_bus_address = first_line(m_session_bus, QProcess::StandardOutput);
    if (!m_bus_address.startsWith(QLatin1String("unix:"))) {
        m_failure = QStringLiteral("dbus-daemon did not start: ") +
                    QString::fromUtf8(m_session_bus.readAllStandardError());
        return false;
    }
    return true;
}

bool AccessibilityBus::start_accessibility_bus() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus_address);
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
    m_bus_launcher.setProcessEnvironment(env);
    m_bus_launcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_bus_launcher.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"),
                         {QStringLiteral("--launch-immediately")});
    if (!m_bus_launcher.waitForStarted(kProcessWait)) {
        m_failure = QStringLiteral("at-spi-bus-launcher did not start");
        return false;
    }
    // The launcher owns org.a11y.Bus on the session bus once the accessibility bus is up.
    QProcess ask;
    ask.setProcessEnvironment(env);
    const bool up = QTest::qWaitFor(
        [&] {
            ask.start(QStringLiteral("dbus-send"),
                      {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                       QStringLiteral("--dest=org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                       QStringLiteral("org.a11y.Bus.GetAddress")});
            ask.waitForFinished(kProcessWait);
            const QString reply = QString::fromUtf8(ask.readAllStandardOutput());
            const qsizetype at = reply.indexOf(QLatin1String("unix:"));
            if (ask.exitCode() != 0 || at < 0)
                return false;
            m_accessibility_address = reply.mid(at).section(QLatin1Char('"'), 0, 0).trimmed();
            return true;
        },
        kProcessWait);
    if (!up)
        m_failure = QStringLiteral("the accessibility bus did not come up");
    return up;
}

// The registry is started on demand; it must be up before the app starts, or the app's
// announcement of itself may go nowhere.
bool AccessibilityBus::registry_answers() {
    return QTest::qWaitFor(
        [] {
            AtspiAccessible* desktop = atspi_get_desktop(0);
            if (!desktop)
                return false;
            GError* error = nullptr;
            (void)atspi_accessible_get_child_count(desktop, &error);
            g_object_unref(desktop);
            if (error) {
                g_error_free(error);
                return false;
            }
            return true;
        },
        kProcessWait);
}

QStringList AccessibilityBus::app_environment() const {
    return {QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY=") + m_display,
            QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + m_bus_address,
            // Qt serves the tree only when it believes a screen reader runs; none asks here.
            QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"),
            // The app asks the session bus for the accessibility bus, as on a desktop; given the
            // address directly, this Qt connects but never announces the app.
            QStringLiteral("AT_SPI_BUS_ADDRESS="),
            // The app runs under faketime, whose preloaded library comes before the sanitizer's
            // runtime: the sanitizer refuses to start in that order unless told it may.
            QStringLiteral("ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0")};
}
