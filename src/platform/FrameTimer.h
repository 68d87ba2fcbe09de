#pragma once

#include <QObject>

class FrameLoop;

// A one-shot or repeating timer counted down by the frame loop, so tests move it by running
// frames. The wait may change at any time; a repeating timer reads it again at every expiry.
class FrameTimer : public QObject {
    Q_OBJECT
public:
    FrameTimer(FrameLoop& loop, double wait_seconds, bool repeating, QObject* parent = nullptr);
    ~FrameTimer() override;

    void start();
    void start(double wait_seconds);
    void stop();
    bool is_running() const { return m_running; }

    void set_wait(double seconds) { m_wait = seconds; }
    double wait() const { return m_wait; }
    void set_repeating(bool repeating) { m_repeating = repeating; }
    bool is_repeating() const { return m_repeating; }
    double time_left() const { return m_running ? m_left : 0.0; }

signals:
    void timeout();

private:
    friend class FrameLoop;
    void advance(double delta);

    FrameLoop* m_loop;
    double m_wait;
    double m_left = 0.0;
    bool m_repeating;
    bool m_running = false;
    quint64 m_generation = 0;
};
