#include "platform/FrameLoop.h"

#include "platform/FrameTimer.h"

#include <QElapsedTimer>

#include <algorithm>

FrameLoop::FrameLoop(QObject* parent) : QObject(parent) {
    QElapsedTimer steady;
    steady.start();
    m_real_time = [steady] { return steady.nsecsElapsed(); };
    m_driver.setTimerType(Qt::PreciseTimer);
    connect(&m_driver, &QTimer::timeout, this, &FrameLoop::on_driver_tick);
}

FrameLoop::~FrameLoop() {
    for (FrameTimer* timer : m_timers)
        if (timer)
            timer->m_loop = nullptr;
}

void FrameLoop::add(FrameClient* client) {
    if (client && std::find(m_clients.begin(), m_clients.end(), client) == m_clients.end())
        m_clients.push_back(client);
}

void FrameLoop::remove(FrameClient* client) {
    auto it = std::find(m_clients.begin(), m_clients.end(), client);
    if (it == m_clients.end())
        return;
    if (m_in_frame) {
        *it = nullptr;
        m_needs_compaction = true;
    } else {
        m_clients.erase(it);
    }
}

size_t FrameLoop::client_count() const {
    return size_t(std::count_if(m_clients.begin(), m_clients.end(),
                                [](const FrameClient* client) { return client != nullptr; }));
}

void FrameLoop::add_timer(FrameTimer* timer) {
    if (std::find(m_timers.begin(), m_timers.end(), timer) == m_timers.end())
        m_timers.push_back(timer);
}

void FrameLoop::remove_timer(FrameTimer* timer) {
    auto it = std::find(m_timers.begin(), m_timers.end(), timer);
    if (it == m_timers.end())
        return;
    if (m_in_frame) {
        *it = nullptr;
        m_needs_compaction = true;
    } else {
        m_timers.erase(it);
    }
}

void FrameLoop::frame(double delta) {
    if (m_in_frame)
        return; // a nested frame (from a handler spinning an event loop) would double-count time
    m_in_frame = true;
    ++m_frame_count;
    // Index loops: entries added during the frame land past the end and wait for the next one.
    const size_t timer_count = m_timers.size();
    for (size_t i = 0; i < timer_count; ++i)
        if (FrameTimer* timer = m_timers[i])
            timer->advance(delta);
    const size_t client_count = m_clients.size();
    for (size_t i = 0; i < client_count; ++i)
        if (FrameClient* client = m_clients[i])
            client->process(delta);
    m_in_frame = false;
    if (m_needs_compaction) {
        std::erase(m_clients, nullptr);
        std::erase(m_timers, nullptr);
        m_needs_compaction = false;
    }
    emit frame_finished(delta);
}

void FrameLoop::set_real_time_source(Nanoseconds source) {
    m_real_time = std::move(source);
    m_last_tick_ns = m_real_time();
}

void FrameLoop::start(int frames_per_second) {
    m_last_tick_ns = m_real_time();
    m_driver.start(std::max(1, 1000 / std::max(1, frames_per_second)));
}

void FrameLoop::stop() {
    m_driver.stop();
}

void FrameLoop::on_driver_tick() {
    const qint64 now = m_real_time();
    const qint64 ns = now - m_last_tick_ns;
    m_last_tick_ns = now;
    frame(frame_delta(ns));
}

double FrameLoop::frame_delta(qint64 elapsed_ns) {
    return std::clamp(double(elapsed_ns) / 1e9, 0.0, MAX_FRAME_DELTA);
}
