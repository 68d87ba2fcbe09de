#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

class FrameTimer;

// Something that runs once per frame.
class FrameClient {
public:
    virtual ~FrameClient() = default;
    virtual void process(double delta) = 0;
};

// Drives every live component once per frame and counts down the FrameTimers. In the app a
// precise 60 Hz timer calls frame() with the real elapsed time; tests call frame() directly.
//
// Clients and timers may be added or removed from inside a frame (a screen switch destroys a
// whole screen mid-frame): removal takes effect at once, additions from the next frame on.
class FrameLoop : public QObject {
    Q_OBJECT
public:
    explicit FrameLoop(QObject* parent = nullptr);
    ~FrameLoop() override;

    void add(FrameClient* client);
    void remove(FrameClient* client);

    // One frame: timer expiries first (they fall between frames), then every client.
    void frame(double delta);

    // Real-time driving for the app.
    void start(int frames_per_second = 60);
    // Where the real-time driving reads the time: nanoseconds on a monotonic clock, the
    // system's steady one unless a test gives its own.
    using Nanoseconds = std::function<qint64()>;
    void set_real_time_source(Nanoseconds source);
    void stop();
    bool is_running() const { return m_driver.isActive(); }

    // The longest time one real-time frame may account for: after a stall (suspend, a debugger)
    // the loop goes on from where it stood instead of replaying minutes of timers at once.
    static constexpr double MAX_FRAME_DELTA = 0.5;
    // The delta a real-time frame passes on for `elapsed_ns` of real time since the last one.
    static double frame_delta(qint64 elapsed_ns);

    quint64 frame_count() const { return m_frame_count; }
    // Clients taking part in the frames now.
    size_t client_count() const;

signals:
    void frame_finished(double delta);

private:
    friend class FrameTimer;
    void add_timer(FrameTimer* timer);
    void remove_timer(FrameTimer* timer);
    void on_driver_tick();

    std::vector<FrameClient*> m_clients;
    std::vector<FrameTimer*> m_timers;
    bool m_in_frame = false;
    bool m_needs_compaction = false;
    quint64 m_frame_count = 0;
    QTimer m_driver;
    Nanoseconds m_real_time;
    qint64 m_last_tick_ns = 0;
};
