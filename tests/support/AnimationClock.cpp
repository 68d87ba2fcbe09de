#include "support/AnimationClock.h"

AnimationClock& AnimationClock::instance() {
    // Lives for the process: Qt's animation timer keeps a pointer to it until the end.
    static AnimationClock* clock = [] {
        auto* created = new AnimationClock;
        created->install();
        return created;
    }();
    return *clock;
}

void AnimationClock::advance_ms(qint64 ms) {
    m_elapsed_ms += ms;
    advance();
}
