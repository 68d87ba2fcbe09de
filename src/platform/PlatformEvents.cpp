/*
 * Gathers signals, window events and application state changes and re-emits them as Qt signals. A
 * termination signal takes two steps: the handler writes a byte to a socket pair, and a notifier
 * on the other end wakes the event loop, where on_signal_pipe() emits quit_requested(). Window
 * events arrive through an event filter on the one window given to watch_window().
 */
#include "platform/PlatformEvents.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QSocketNotifier>
#include <QWindow>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// The handler writes to [0] and the notifier reads from [1]; -1 means the pair is not set up yet.
int g_signal_fds[2] = {-1, -1};

void on_termination_signal(int) {
    const char byte = 1;
    // Only async-signal-safe work here: the event loop does the rest.
    [[maybe_unused]] ssize_t written = ::write(g_signal_fds[0], &byte, 1);
}
} // namespace

PlatformEvents::PlatformEvents(QObject* parent) : QObject(parent) {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        m_was_active = app->applicationState() == Qt::ApplicationActive;
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    const bool active = state == Qt::ApplicationActive;
                    // Only the step out of the active state counts: going from active to inactive
                    // to hidden emits focus_lost() once.
                    if (m_was_active && !active)
                        emit focus_lost();
                    m_was_active = active;
                });
    }
}

PlatformEvents::~PlatformEvents() {
    if (m_window)
        m_window->removeEventFilter(this);
}

bool PlatformEvents::catch_termination_signals() {
    if (g_signal_fds[0] != -1)
        return false;
    // The pair and its notifier come before sigaction(), so the handler has a valid descriptor
    // from its first run. Both ends are made non-blocking: a full socket must not hang the
    // handler, and the draining read must end.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signal_fds) != 0)
        return false;
    ::fcntl(g_signal_fds[0], F_SETFL, O_NONBLOCK);
    ::fcntl(g_signal_fds[1], F_SETFL, O_NONBLOCK);
    m_notifier = new QSocketNotifier(g_signal_fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &PlatformEvents::on_signal_pipe);
    struct sigaction action {};
    action.sa_handler = on_termination_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0 &&
           ::sigaction(SIGINT, &action, nullptr) == 0;
}

void PlatformEvents::on_signal_pipe() {
    char buffer[16];
    // Empties the socket so the notifier does not fire again for old bytes; several waiting
    // signals give one quit request.
    while (::read(g_signal_fds[1], buffer, sizeof buffer) > 0) {
    }
    emit quit_requested();
}

void PlatformEvents::watch_window(QWindow* window) {
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (window)
        window->installEventFilter(this);
}

bool PlatformEvents::eventFilter(QObject* watched, QEvent* event) {
    // Closing the window is a quit request like a signal: it saves before the app ends.
    if (watched == m_window && event->type() == QEvent::Close)
        emit quit_requested();
    if (watched == m_window && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Back) {
            emit go_back_requested();
            // The key press is consumed here, whereas a close event goes on to the window.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
