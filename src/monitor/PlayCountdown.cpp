/*
 * Works out the minutes left from the lock's state at each read and stores no result. The changed
 * signal tells bindings to read again; it is raised at the start, when the services or the lock
 * are replaced, and when the lock reports a change.
 */
#include "monitor/PlayCountdown.h"

#include <cmath>

PlayCountdown::PlayCountdown(QObject* parent)
    : StoreComponent("PlayCountdown", Frames::None, parent) {
    connect(this, &LogicComponent::services_changed, this, &PlayCountdown::changed);
}

void PlayCountdown::on_start() {
    emit changed();
}

int PlayCountdown::minutes_until_open(double max_block_time, double elapsed, double time_multiplier,
                                      double credits) {
    const double missing = max_block_time - elapsed;
    // Written as a negation so that a NaN also counts as nothing missing.
    if (!(missing > 0.0))
        return 0;
    const double rate = credits > 0.0 ? SwitchScene::CREDIT_MULTIPLIER : time_multiplier;
    if (!(rate > 0.0) || !std::isfinite(rate))
        return -1;
    // With 600 needed, 150 filled and a rate of 0.5, the missing 450 takes 900 s, so 15 minutes.
    // The bound below keeps the cast within int.
    const double minutes = std::ceil(missing / rate / 60.0);
    return minutes < 1e6 ? std::max(1, int(minutes)) : -1;
}

void PlayCountdown::set_lock(SwitchScene* lock) {
    if (lock == m_lock)
        return;
    // The former lock must be let go first, or its changes would go on raising the signal here.
    disconnect(m_connection);
    m_lock = lock;
    if (lock)
        m_connection = connect(lock, &SwitchScene::lock_changed, this, &PlayCountdown::changed);
    emit changed();
}

int PlayCountdown::minutes_left() const {
    if (!is_started() || !m_lock || !m_lock->is_blocked())
        return 0;
    return minutes_until_open(m_lock->max_block_time(), m_lock->elapsed_blocked_time(),
                              m_lock->time_multiplier(),
                              m_store ? m_store->settings().quiz_credits() : 0.0);
}
