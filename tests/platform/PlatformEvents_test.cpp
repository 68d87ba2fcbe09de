#include "platform/PlatformEvents.h"
#include "support/Waits.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QWindow>
#include <gtest/gtest.h>

#include <csignal>

// The go-back keys of a watched window become one request; other keys pass to the screen.
TEST(PlatformEvents, EscapeAndBackInTheWatchedWindowAreGoBackRequests) {
    PlatformEvents events;
    QWindow window;
    events.watch_window(&window);
    QSignalSpy go_back(&events, &PlatformEvents::go_back_requested);

    struct Case {
        int key;
        bool go_back;
    };
    const Case cases[] = {{Qt::Key_Escape, true},
                          {Qt::Key_Back, true},
                          {Qt::Key_Space, false},
                          {Qt::Key_Return, false}};
    int expected = 0;
    for (const Case& c : cases) {
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &press);
        expected += c.go_back ? 1 : 0;
        EXPECT_EQ(go_back.count(), expected) << c.key;
    }

    // A window no longer watched asks nothing.
    QWindow other;
    events.watch_window(&other);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
    EXPECT_EQ(go_back.count(), expected);
}

// A service manager stops the app with SIGTERM: that must arrive as a quit request in the event
// loop, where the state can be saved, not end the process.
TEST(PlatformEvents, TerminationSignalsBecomeQuitRequests) {
    PlatformEvents events;
    ASSERT_TRUE(events.catch_termination_signals());
    QSignalSpy quit(&events, &PlatformEvents::quit_requested);
    for (int signal : {SIGTERM, SIGINT}) {
        const int before = quit.count();
        ASSERT_EQ(::raise(signal), 0);
        EXPECT_TRUE(quit.count() > before || quit.wait(kNetWait)) << signal;
    }
}

// Losing focus is a save event: only the step from active to not active counts.
TEST(PlatformEvents, FocusOutIsTheStepFromActive) {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    PlatformEvents events;
    QSignalSpy lost(&events, &PlatformEvents::focus_lost);
    emit app->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(lost.count(), 0);
    emit app->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(lost.count(), 1);
    emit app->applicationStateChanged(Qt::ApplicationSuspended);
    EXPECT_EQ(lost.count(), 1);
    emit app->applicationStateChanged(Qt::ApplicationActive);
    emit app->applicationStateChanged(Qt::ApplicationHidden);
    EXPECT_EQ(lost.count(), 2);
}

// Closing the watched window is a quit request too, so it saves like a signal does.
TEST(PlatformEvents, ClosingTheWatchedWindowIsAQuitRequest) {
    PlatformEvents events;
    QWindow window;
    QWindow other;
    events.watch_window(&window);
    QSignalSpy quit(&events, &PlatformEvents::quit_requested);
    QCloseEvent close_other;
    QCoreApplication::sendEvent(&other, &close_other);
    EXPECT_EQ(quit.count(), 0);
    QCloseEvent close;
    QCoreApplication::sendEvent(&window, &close);
    EXPECT_EQ(quit.count(), 1);
}
