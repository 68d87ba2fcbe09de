#include "platform/FrameTimer.h"

#include "platform/FrameLoop.h"

#include <QPointer>

namespace {
// Rounding slack so that four frames of 0.25 s expire a 1.0 s timer exactly on the fourth.
constexpr double EPSILON = 1e-9;
// A frame longer than this many periods is a stall; the timer does not replay all of them.
constexpr int MAX_EXPIRIES_PER_FRAME = 100000;
} // namespace

FrameTimer::FrameTimer(FrameLoop& loop, double wait_seconds, bool repeating, QObject* parent)
    : QObject(parent), m_loop(&loop), m_wait(wait_seconds), m_repeating(repeating) {
    m_loop->add_timer(this);
}

FrameTimer::~FrameTimer() {
    if (m_loop)
        m_loop->remove_timer(this);
}

void FrameTimer::start() {
    ++m_generation;
    m_left = m_wait;
    m_running = true;
}

void FrameTimer::start(double wait_seconds) {
    m_wait = wait_seconds;
    start();
}

void FrameTimer::stop() {
    ++m_generation;
    m_running = false;
}

void FrameTimer::advance(double delta) {
    if (!m_running)
        return;
    m_left -= delta;
    QPointer<FrameTimer> alive(this);
    for (int expiries = 0; m_running && m_left <= EPSILON && expiries < MAX_EXPIRIES_PER_FRAME;
         ++expiries) {
        const quint64 generation = m_generation;
        // Judged before the handler runs: a handler that makes a repeating timer one-shot
        // gets one more full period, not a second expiry in the same frame.
        const bool repeating = m_repeating;
        if (!repeating)
            m_running = false;
        emit timeout();
        if (!alive)
            return;
        if (generation != m_generation || !repeating)
            continue; // the handler restarted or stopped the timer; its own wait applies
        // The handler may have changed the wait: the next period uses the new one.
        if (m_wait <= 0.0) {
            m_left = 0.0;
            break; // a zero wait fires once per frame, not forever
        }
        m_left += m_wait;
    }
    if (m_running && m_left <= EPSILON)
        m_left = std::max(m_wait, 0.0);
}
