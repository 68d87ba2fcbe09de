/*
 * Decides in two steps whether the screen is dimmed. check_night() looks at the hour and the room
 * about once a second and stores its finding as a word; update() runs on each frame and joins that
 * word with the machine's state and the time of the last touch. Sleep and touches therefore take
 * effect without waiting for the slower check.
 */
#include "monitor/NightDimmer.h"

#include "monitor/NightHours.h"
#include "monitor/ReadingAge.h"

#include <algorithm>
#include <cmath>

NightDimmer::NightDimmer(QObject* parent) : StoreComponent("NightDimmer", Frames::Each, parent) {}

void NightDimmer::list_missing(std::vector<const char*>& missing) const {
    StoreComponent::list_missing(missing);
    if (!clock())
        missing.push_back("clock");
    if (!m_machine)
        missing.push_back("state machine");
}

void NightDimmer::set_state_machine(EmotionStateMachine* machine) {
    if (machine == m_machine)
        return;
    m_machine = machine;
    emit state_machine_changed();
}

bool NightDimmer::dark_and_empty(const Room& room) {
    const bool dark = room.light_measured && room.brightness < room.lights_on_th;
    // Closeness needs both a low distance and recent activity. With empty_after at 600, a near
    // value last heard 300 s ago still keeps the room occupied; from 600 s on it no longer does.
    const bool somebody_close =
        room.activity < room.activity_close_th && room.activity_silence < room.empty_after;
    return dark && !somebody_close;
}

QString NightDimmer::night_reason(bool sleeping, bool night_hours, bool dark_room) {
    if (sleeping)
        return QStringLiteral("sleeping");
    if (night_hours)
        return QStringLiteral("hours");
    if (dark_room)
        return QStringLiteral("dark");
    return {};
}

bool NightDimmer::should_dim(bool night, qint64 now_msecs, qint64 awake_until_msecs) {
    // A wake at tick 10000 for 60 s sets the end at 70000: the screen is lit at 69999 and may dim
    // at 70000.
    return night && (awake_until_msecs < 0 || now_msecs >= awake_until_msecs);
}

void NightDimmer::on_start() {
    // The check must come first, since update() reads the word it stores.
    check_night();
    update();
}

void NightDimmer::wake() {
    // Before the start the clock used below may not be there yet, so an early touch is ignored.
    if (!is_started())
        return;
    // A day at most: a wild setting must not overflow the tick.
    const double msecs =
        std::isfinite(wake_duration) ? std::clamp(wake_duration, 0.0, 86400.0) * 1000.0 : 0.0;
    m_awake_until = clock()->tick_msecs() + qint64(msecs);
    // Applied now, so the touch lights the screen without waiting for the next frame.
    update();
}

void NightDimmer::process(double delta) {
    m_since_check += delta;
    if (m_since_check >= CHECK_SECONDS)
        check_night();
    update();
}

void NightDimmer::check_night() {
    m_since_check = 0.0;
    if (!m_store || !clock())
        return;
    const DataStore& store = *m_store;
    const int hour = clock()->local_time().hour;
    const bool night_hours = NightHours::is_night_hour(
        hour, NightHours::hour_of(store.settings().config_number(NightHours::FROM_KEY)),
        NightHours::hour_of(store.settings().config_number(NightHours::UNTIL_KEY)));
    Room room;
    room.light_measured =
        freshness_of(newest_reading_time(store, "brightness"), clock()->unix_time(),
                     store.settings().config_number("sensor_max_report_interval")) ==
        Freshness::Live;
    room.brightness = store.get_current("brightness");
    room.lights_on_th = store.get_threshold_value("lights_on_th");
    room.activity = store.get_current("activity");
    room.activity_close_th = store.get_threshold_value("activity_close_th");
    room.activity_silence = store.get_silence("activity");
    room.empty_after = empty_after;
    // Sleep is passed as false because update() reads the machine's state itself; stored here, it
    // could be up to a second old.
    m_outside_reason = night_reason(false, night_hours, dark_and_empty(room));
}

void NightDimmer::update() {
    if (!m_machine || !clock())
        return;
    // The stored word is taken apart into its flags again so that sleep can take precedence over
    // it. At most one of the two flags is true.
    const QString why = night_reason(m_machine->state == "sleeping", m_outside_reason == "hours",
                                     m_outside_reason == "dark");
    const bool dim = should_dim(!why.isEmpty(), clock()->tick_msecs(), m_awake_until);
    // A changed reason is signalled even when the dimming stays the same, for example when sleep
    // begins during the night hours.
    if (dim == m_dimmed && why == m_reason)
        return;
    m_dimmed = dim;
    m_reason = why;
    emit dimmed_changed();
}
