#include "monitor/NightDimmer.h"

#include <algorithm>
#include <cmath>

NightDimmer::NightDimmer(QObject* parent) : LogicComponent("NightDimmer", Frames::Each, parent) {}

void NightDimmer::list_missing(std::vector<const char*>& missing) const {
    LogicComponent::list_missing(missing);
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

bool NightDimmer::should_dim(bool sleeping, qint64 now_msecs, qint64 awake_until_msecs) {
    return sleeping && (awake_until_msecs < 0 || now_msecs >= awake_until_msecs);
}

void NightDimmer::wake() {
    if (!is_started())
        return;
    // A day at most: a wild setting must not overflow the tick.
    const double msecs =
        std::isfinite(wake_duration) ? std::clamp(wake_duration, 0.0, 86400.0) * 1000.0 : 0.0;
    m_awake_until = clock()->tick_msecs() + qint64(msecs);
    update();
}

void NightDimmer::process(double) {
    update();
}

void NightDimmer::update() {
    if (!m_machine || !clock())
        return;
    const bool dim =
        should_dim(m_machine->state == "sleeping", clock()->tick_msecs(), m_awake_until);
    if (dim == m_dimmed)
        return;
    m_dimmed = dim;
    emit dimmed_changed();
}
