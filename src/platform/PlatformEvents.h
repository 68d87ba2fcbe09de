#pragma once

#include <QObject>
#include <QPointer>

class QSocketNotifier;
class QWindow;

// Turns the platform's requests into three plain signals: quit (window closed, SIGTERM, SIGINT),
// go-back (Escape or Back key in the window) and focus-out (the app stops being active).
class PlatformEvents : public QObject {
    Q_OBJECT
public:
    explicit PlatformEvents(QObject* parent = nullptr);
    ~PlatformEvents() override;

    // Routes SIGTERM and SIGINT into the event loop as quit requests. Once per process.
    bool catch_termination_signals();
    // Watches a window for the go-back keys.
    void watch_window(QWindow* window);

signals:
    void quit_requested();
    void go_back_requested();
    void focus_lost();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void on_signal_pipe();

    QSocketNotifier* m_notifier = nullptr;
    QPointer<QWindow> m_window;
    bool m_was_active = false;
};
