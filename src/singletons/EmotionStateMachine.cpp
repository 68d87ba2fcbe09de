#include "singletons/EmotionStateMachine.h"

#include "platform/Log.h"

#include <algorithm>
#include <vector>

namespace {

// (value - low) / divisor within [0, 1]. Thresholds edited by hand can make the divisor zero;
// then the level is a step at `low` rather than a division by zero.
double clamped_level(double value, double low, double divisor) {
    if (divisor == 0.0)
        return value <= low ? 0.0 : 1.0;
    return std::clamp((value - low) / divisor, 0.0, 1.0);
}

} // namespace

EmotionStateMachine::EmotionStateMachine(QObject* parent)
    : StoreComponent("EmotionStateMachine", Frames::Each, parent) {}

EmotionStateMachine::~EmotionStateMachine() = default;

void EmotionStateMachine::on_start() {
    const DataStore& store = *m_store;
    m_th.cold_th = store.get_threshold_value("cold_th");
    m_th.hot_th = store.get_threshold_value("hot_th");
    m_th.energyc_high_th = store.get_threshold_value("energyc_high_th");
    m_th.energyc_very_high_th = store.get_threshold_value("energyc_very_high_th");
    m_th.lights_on_th = store.get_threshold_value("lights_on_th");
    m_th.trash_high_th = store.get_threshold_value("trash_high_th");
    m_th.trash_very_high_th = store.get_threshold_value("trash_very_high_th");
    m_th.water_high_th = store.get_threshold_value("water_high_th");
    m_th.water_very_high_th = store.get_threshold_value("water_very_high_th");
    m_th.activity_close_th = store.get_threshold_value("activity_close_th");
    m_th.activity_recent_th = store.get_threshold_value("activity_recent_th");
    make_timer();
}

void EmotionStateMachine::on_frame_loop_changed() {
    // Keep evaluating on the loop that now drives the screen.
    make_timer();
}

void EmotionStateMachine::make_timer() {
    m_timer.reset();
    if (!frame_loop() || !(update_interval > 0.0))
        return;
    m_timer = std::make_unique<FrameTimer>(*frame_loop(), update_interval, true, this);
    connect(m_timer.get(), &FrameTimer::timeout, this,
            &EmotionStateMachine::_on_update_timer_timeout);
    m_timer->start();
}

void EmotionStateMachine::_on_update_timer_timeout() {
    if (m_store)
        update_state(*m_store);
}

void EmotionStateMachine::process(double delta) {
    _duration += delta;
}

bool EmotionStateMachine::is_not_fine() const {
    return state != "fine" && state != "happy";
}

double EmotionStateMachine::get_water_usage_level() const {
    if (!is_started() || !m_store)
        return 0.0;
    return clamped_level(m_store->get_current("water"), m_th.water_high_th,
                         m_th.water_very_high_th * 1.2 - m_th.water_high_th);
}

double EmotionStateMachine::get_trash_level() const {
    if (!is_started() || !m_store)
        return 0.0;
    return clamped_level(m_store->get_current("trash"), m_th.trash_high_th,
                         m_th.trash_very_high_th * 1.5 - m_th.trash_high_th);
}

void EmotionStateMachine::_set_state(const std::string& new_state) {
    state = new_state;
    _duration = 0.0;
}

void EmotionStateMachine::_update_state(const MeasurementSource& source) {
    // Without thresholds there is nothing to judge by.
    if (!is_started())
        return;
    if (_duration <= min_duration)
        return;
    const std::string before = state;

    _state_changes_if_human_activity_ended(source);

    // All four judge the state left by the end of an interaction, before any alert is taken.
    const std::string proposals[] = {_state_for_energy_use(source), _state_for_trash(source),
                                     _state_for_temperature(source), _state_for_water_use(source)};
    std::vector<std::string> alerts;
    for (const std::string& proposal : proposals)
        if (proposal != "fine")
            alerts.push_back(proposal);

    if (!alerts.empty()) {
        if (state == "fine" || _duration >= state_cycle_interval) {
            const int count = int(alerts.size());
            _active_alert_state = _active_alert_state + 1 >= count ? 0 : _active_alert_state + 1;
            if (alerts[size_t(_active_alert_state)] != state)
                _set_state(alerts[size_t(_active_alert_state)]);
        }
    } else if (!_is_interaction_state()) {
        // Also when already "fine": the gate then lets only every second or third tick through.
        _set_state("fine");
    }

    _state_changes_if_human_interacts(source);

    if (state != before)
        emit state_changed();
}

void EmotionStateMachine::_state_changes_if_human_activity_ended(const MeasurementSource& source) {
    if (_is_interaction_state() && source.get_silence("activity") >= interaction_emotion_duration)
        _set_state("fine");
}

std::string EmotionStateMachine::_state_for_energy_use(const MeasurementSource& source) const {
    const double energy = source.get_current("energy");
    const double brightness = source.get_current("brightness");
    if (state == "sleeping") {
        if (_duration <= min_sleeping_duration)
            return "sleeping";
        if (energy <= m_th.energyc_high_th)
            return "fine";
        const bool woken = source.get_silence("activity") < m_th.activity_recent_th ||
                           brightness >= m_th.lights_on_th;
        if (woken && energy > m_th.energyc_very_high_th)
            return "sleepy";
        if (woken && energy > m_th.energyc_high_th)
            return "exhausted";
        return "sleeping";
    }
    if (_is_interaction_state())
        return "fine";
    if (state == "sleepy" && brightness <= m_th.lights_on_th && energy <= m_th.energyc_very_high_th)
        return "sleeping";
    if (energy > m_th.energyc_very_high_th)
        return "sleepy";
    if (energy > m_th.energyc_high_th)
        return "exhausted";
    return "fine";
}

std::string EmotionStateMachine::_state_for_trash(const MeasurementSource& source) const {
    if (_is_interaction_state())
        return "fine";
    const double trash = source.get_current("trash");
    if (trash > m_th.trash_very_high_th)
        return "angry";
    if (trash > m_th.trash_high_th)
        return "wondering";
    return "fine";
}

std::string EmotionStateMachine::_state_for_temperature(const MeasurementSource& source) const {
    if (_is_interaction_state())
        return "fine";
    const double temperature = source.get_current("temperature");
    if (temperature < m_th.cold_th)
        return "cold";
    if (temperature > m_th.hot_th)
        return "hot";
    return "fine";
}

std::string EmotionStateMachine::_state_for_water_use(const MeasurementSource& source) const {
    if (_is_interaction_state())
        return "fine";
    const double water = source.get_current("water");
    if (water > m_th.water_very_high_th)
        return "suffocating";
    if (water > m_th.water_high_th)
        return "wondering";
    return "fine";
}

void EmotionStateMachine::_state_changes_if_human_interacts(const MeasurementSource& source) {
    const double silence = source.get_silence("activity");
    if (silence >= inactive_after_duration) {
        _previous_interaction_ended = true;
        return;
    }
    if (!_previous_interaction_ended)
        return;
    std::string proposal = state;
    if (silence < m_th.activity_recent_th &&
        source.get_current("activity") < m_th.activity_close_th)
        proposal = state == "fine" || state == "happy" ? "happy" : "sad";
    if (proposal != state) {
        _set_state(proposal);
        _previous_interaction_ended = false;
    }
}
