#include "platform/Random.h"

#include "platform/Clock.h"

#include <algorithm>

void Random::seed_from_clock(const Clock& clock) {
    m_engine.seed(quint64(clock.unix_time_msecs()) ^ (quint64(clock.tick_msecs()) << 32));
}

int Random::uniform_int(int low, int high) {
    if (high < low)
        std::swap(low, high);
    return std::uniform_int_distribution<int>(low, high)(m_engine);
}

double Random::uniform_real(double low, double high) {
    if (high < low)
        std::swap(low, high);
    if (high == low)
        return low;
    return std::uniform_real_distribution<double>(low, high)(m_engine);
}
