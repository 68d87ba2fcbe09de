/*
 * Keeps a list of the sensors that are lost or low on battery, open for a limited time. show()
 * fills and opens it, process() refreshes it at intervals and closes it when its time is up, and
 * refresh() rebuilds the entries from the sensor manager and the store. While the list is closed,
 * process() does nothing, so the scan of the series costs nothing then.
 */
#include "monitor/SensorStatusList.h"

#include "singletons/SensorTypes.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>

SensorStatusList::SensorStatusList(QObject* parent)
    : StoreComponent("SensorStatusList", Frames::Each, parent) {}

void SensorStatusList::list_missing(std::vector<const char*>& missing) const {
    StoreComponent::list_missing(missing);
    if (!clock())
        missing.push_back("clock");
    if (!m_sensors)
        missing.push_back("sensor manager");
}

void SensorStatusList::set_sensor_manager(SensorManager* sensors) {
    if (sensors == m_sensors)
        return;
    m_sensors = sensors;
    emit sensor_manager_changed();
}

bool SensorStatusList::listed(int state, bool low_battery) {
    return state == SensorState::CONNECTION_LOST || low_battery;
}

ReadingAgeText SensorStatusList::age_text(std::optional<qint64> newest, qint64 now) {
    return reading_age_text(newest, now);
}

std::optional<qint64> SensorStatusList::newest_reading_of(const DataStore& store,
                                                          const std::string& uuid) {
    std::optional<qint64> newest;
    // One sensor may report several types, so the series of each type are searched and the latest
    // time among those with its uuid is kept.
    for (const char* type : DataStore::SENSOR_TYPES)
        store.for_each_series(type, [&](const SeriesView& series) {
            if (series.empty() || series.uuid() != uuid)
                return;
            const double time = series.last_timestamp();
            // Converting an infinity or NaN to an integer is undefined, so such a time must be
            // dropped before the casts below.
            if (!std::isfinite(time))
                return;
            // For the first match value_or() supplies the time itself, so a negative time is kept
            // too and does not lose against a zero.
            newest = std::max(newest.value_or(qint64(time)), qint64(time));
        });
    return newest;
}

void SensorStatusList::show() {
    if (!is_started())
        return;
    // Each call moves the closing time, so showing an open list prolongs it. The clamp limits the
    // stay to an hour: 20 closes it 20000 ms from now, and a negative setting on the next frame.
    m_close_at = clock()->tick_msecs() + qint64(std::clamp(close_after, 0.0, 3600.0) * 1000.0);
    m_since_refresh = 0.0;
    // The entries are renewed before the list opens, so whoever reacts to open_changed finds
    // current ones.
    refresh();
    if (!m_open) {
        m_open = true;
        emit open_changed();
    }
}

void SensorStatusList::hide() {
    if (!m_open)
        return;
    m_open = false;
    emit open_changed();
}

void SensorStatusList::process(double delta) {
    if (!m_open)
        return;
    // Closing is tested before the refresh, so no last rebuild is done for a list about to vanish.
    if (clock()->tick_msecs() >= m_close_at) {
        hide();
        return;
    }
    m_since_refresh += delta;
    if (m_since_refresh >= REFRESH_INTERVAL) {
        m_since_refresh = 0.0;
        refresh();
    }
}

void SensorStatusList::refresh() {
    // The manager brings its states up to date first; the loop below reads them sensor by sensor.
    m_sensors->refresh_sensor_states();
    const qint64 now = clock()->unix_time();
    QVariantList entries;
    for (const std::string& uuid : m_sensors->get_registered_sensor_list()) {
        const int state = m_sensors->get_sensor_state(uuid);
        const bool low = m_sensors->has_low_battery(uuid);
        if (!listed(state, low))
            continue;
        const bool lost = state == SensorState::CONNECTION_LOST;
        // A sensor without any reading is still listed; its empty time goes on to the age text.
        const ReadingAgeText age = age_text(newest_reading_of(*m_store, uuid), now);
        entries.append(QVariantMap{{QStringLiteral("uuid"), QString::fromStdString(uuid)},
                                   {QStringLiteral("lost"), lost},
                                   {QStringLiteral("low_battery"), low},
                                   {QStringLiteral("age_count"), age.count},
                                   {QStringLiteral("age_unit"), age.unit}});
    }
    // The lost first: they say nothing at all any more.
    std::stable_partition(entries.begin(), entries.end(), [](const QVariant& entry) {
        return entry.toMap().value(QStringLiteral("lost")).toBool();
    });
    // The stable partition keeps the manager's order within the lost and the others, so an
    // unchanged situation compares equal and the view is left alone. A new age count is a
    // difference and does signal.
    if (entries == m_entries)
        return;
    m_entries = entries;
    emit entries_changed();
}
