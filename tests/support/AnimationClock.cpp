#include "support/AnimationClock.h"

AnimationClock& AnimationClock::instance() {
    // Lives for the process: Qt's animation timer keeps a pointer to it until the end.
    static AnimationClock* clock = [] {
        auto* created = new AnimationClock;
        created->install();
        created->m_keep_running.setStartValue(0.0);
        created->m_keep_running.setEndValue(1.0);
        created->m_keep_running.setDuration(1000);
        created->m_keep_running.setLoopCount(-1);
        created->m_keep_running.start();
        return created;
    }();
    return *clock;
}

void AnimationClock::advance_ms(qint64 ms) {
    m_elapsed_ms += ms;
    advance();
}
