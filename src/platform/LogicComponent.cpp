#include "platform/LogicComponent.h"

#include "platform/Log.h"

LogicComponent::LogicComponent(const char* name, Frames frames, QObject* parent)
    : QObject(parent), m_name(name), m_frames(frames) {}

LogicComponent::~LogicComponent() {
    if (m_joined)
        m_joined->remove(this);
}

void LogicComponent::list_missing(std::vector<const char*>& missing) const {
    if (!m_loop)
        missing.push_back("frame loop");
}

void LogicComponent::set_frame_loop(FrameLoop* loop) {
    if (loop == m_loop)
        return;
    m_loop = loop;
    if (m_started) {
        if (m_joined)
            m_joined->remove(this);
        m_joined = nullptr;
        if (loop && m_frames == Frames::Each) {
            loop->add(this);
            m_joined = loop;
        }
        on_frame_loop_changed();
    }
    emit services_changed();
}

void LogicComponent::set_clock(Clock* clock) {
    if (clock == m_clock)
        return;
    m_clock = clock;
    emit services_changed();
}

void LogicComponent::set_random(Random* random) {
    if (random == m_random)
        return;
    m_random = random;
    emit services_changed();
}

bool LogicComponent::start() {
    if (m_started)
        return true;
    std::vector<const char*> missing;
    list_missing(missing);
    if (!missing.empty()) {
        std::string names;
        for (size_t i = 0; i < missing.size(); ++i) {
            if (i > 0)
                names += i + 1 == missing.size() ? " and " : ", ";
            names += missing[i];
        }
        Log::error(std::string(m_name) + " started without its " + names);
        return false;
    }
    m_started = true;
    on_start();
    if (m_frames == Frames::Each && m_loop) {
        m_loop->add(this);
        m_joined = m_loop;
    }
    return true;
}
