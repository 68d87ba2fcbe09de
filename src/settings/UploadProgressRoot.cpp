/*
 * Estimates an upload's progress from its start time, size and an assumed speed, and publishes it
 * as a bar value while shown. It measures nothing itself: process feeds the store's progress
 * record and the clock into estimate.
 */
#include "settings/UploadProgressRoot.h"

#include <algorithm>
#include <cmath>

UploadProgressRoot::UploadProgressRoot(QObject* parent)
    : StoreComponent("UploadProgressRoot", Frames::Each, parent) {}

void UploadProgressRoot::list_missing(std::vector<const char*>& missing) const {
    StoreComponent::list_missing(missing);
    if (!clock())
        missing.push_back("clock");
}

double UploadProgressRoot::estimate(const json& progress, qint64 now_ms) {
    // A record that is no object, or a member that is missing or no number, gives the fallback.
    auto number = [&](const char* key, double fallback) {
        if (!progress.is_object())
            return fallback;
        const auto it = progress.find(key);
        return it != progress.end() && it->is_number() ? it->get<double>() : fallback;
    };
    const double started = number("started_at_ms", 0.0);
    if (started == 0.0)
        return 0.0;
    const double elapsed = double(now_ms - qint64(started)) / 1000.0;
    const double size_kb = number("bytes_total", 0.0) / 1024.0;
    const double speed = number("observed_speed", 150.0);
    // With no size the bar is full; returning here also keeps a zero out of the division below.
    if (size_kb <= 0.0)
        return 100.0;
    // 307200 bytes are 300 KiB; at 150 KiB per second, one second gives 150 / 300 * 1 = 0.5, so
    // 50. A start later than now gives a negative share, shown as 0.
    const double share = std::min(1.0, speed / size_kb * elapsed);
    return std::isfinite(share) ? std::max(0.0, share) * 100.0 : 0.0;
}

void UploadProgressRoot::set_shown(bool shown) {
    if (shown == m_shown)
        return;
    m_shown = shown;
    if (shown)
        set_value(0.0);
    emit shown_changed();
}

void UploadProgressRoot::set_value(double value) {
    if (value == m_value)
        return;
    m_value = value;
    emit value_changed();
}

void UploadProgressRoot::process(double) {
    if (m_shown && m_store && clock())
        set_value(estimate(m_store->upload_progress, clock()->tick_msecs()));
}
