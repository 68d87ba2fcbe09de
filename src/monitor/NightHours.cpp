/*
 * Reads and writes the two hours that bound the night in the settings' config, and tests an hour
 * against them. Stored numbers pass through hour_of() on the way in and out, so callers get 0 to
 * 23 whatever the record holds.
 */
#include "monitor/NightHours.h"

#include <cmath>

NightHours::NightHours(QObject* parent) : StoreComponent("NightHours", Frames::None, parent) {}

bool NightHours::is_night_hour(int hour, int from, int until) {
    if (from == until)
        return false;
    // From 22 until 7 wraps, so 23 and 3 are night and 7 is not; from 1 until 6 both conditions
    // must hold.
    return from < until ? hour >= from && hour < until : hour >= from || hour < until;
}

int NightHours::hour_of(double stored) {
    if (!std::isfinite(stored))
        return 0;
    // fmod keeps the sign of its input, hence the added day below: 25 becomes 1, and -1 becomes
    // 23.
    const double hour = std::fmod(std::floor(stored), 24.0);
    return int(hour < 0 ? hour + 24.0 : hour);
}

int NightHours::from_hour() const {
    return m_store ? hour_of(m_store->settings().config_number(FROM_KEY)) : 22;
}

int NightHours::until_hour() const {
    return m_store ? hour_of(m_store->settings().config_number(UNTIL_KEY)) : 7;
}

void NightHours::set_from_hour(int hour) {
    write(FROM_KEY, hour);
}

void NightHours::set_until_hour(int hour) {
    write(UNTIL_KEY, hour);
}

void NightHours::write(const char* key, int hour) {
    if (!m_store)
        return;
    SettingsRecord& settings = m_store->settings();
    const int value = hour_of(hour);
    // A key that is absent is written even if its default equals the new hour, so the choice is
    // recorded.
    if (hour_of(settings.config_number(key)) == value && settings.has_config(key))
        return;
    settings.set_config_whole(key, value);
    emit hours_changed();
}
