#pragma once

#include "platform/FrameTimer.h"
#include "platform/LogicComponent.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

// A timer a screen definition declares, in place of a QML Timer: counted down by the frame loop
// like every other timer of the app (so tests move it by running frames), and stopped with its
// screen as a logic component.
//   ScreenTimer { frame_loop: FrameLoop; wait: 0.12; repeat: true; onTriggered: step() }
// `running = true` starts it (a restart while it runs changes nothing), `running = false` stops it.
class ScreenTimer : public LogicComponent {
    Q_OBJECT
    QML_ELEMENT
    // Seconds between the start and the expiry, read again at every repeat.
    Q_PROPERTY(double wait READ wait WRITE set_wait NOTIFY settings_changed)
    Q_PROPERTY(bool repeat READ repeat WRITE set_repeat NOTIFY settings_changed)
    Q_PROPERTY(bool running READ running WRITE set_running NOTIFY running_changed)
public:
    explicit ScreenTimer(QObject* parent = nullptr);

    double wait() const { return m_wait; }
    void set_wait(double seconds);
    bool repeat() const { return m_repeat; }
    void set_repeat(bool repeat);
    // Asked for before the start, it runs from the start.
    bool running() const { return m_running; }
    void set_running(bool running);

signals:
    void triggered();
    void settings_changed();
    void running_changed();

private:
    void on_start() override;
    void on_frame_loop_changed() override;
    void on_leave_screen() override { set_running(false); }
    void make_timer();
    void on_timeout();

    double m_wait = 1.0;
    bool m_repeat = false;
    bool m_running = false;
    std::unique_ptr<FrameTimer> m_timer;
};
