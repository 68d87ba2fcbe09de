/*
 * Holds a component's services and lets it start once; the frame loop is joined at that start and
 * left in the destructor.
 */
#include "qml/ScreenComponent.h"

#include "platform/Log.h"
#include "platform/Text.h"

ScreenComponent::ScreenComponent(const char* name, bool per_frame, QObject* parent)
    : QObject(parent), m_name(name), m_per_frame(per_frame) {}

ScreenComponent::~ScreenComponent() {
    if (m_loop && m_started && m_per_frame)
        m_loop->remove(this);
}

void ScreenComponent::set_data_store(DataStore* store) {
    m_store = store;
    emit services_changed();
}

void ScreenComponent::set_frame_loop(FrameLoop* loop) {
    if (loop == m_loop)
        return;
    // Once started, the component moves from the old loop to the new; before that, start() does
    // the joining.
    if (m_started && m_per_frame) {
        if (m_loop)
            m_loop->remove(this);
        if (loop)
            loop->add(this);
    }
    m_loop = loop;
    emit services_changed();
}

bool ScreenComponent::start() {
    if (m_started)
        return true;
    // A failed start leaves m_started false, so it can be tried again.
    if (!has_services()) {
        Log::error(sformat("%s started without its %s", m_name, needed_services()));
        return false;
    }
    m_started = true;
    on_start();
    // The loop is used unchecked: a per-frame subclass that overrides has_services() must still
    // require it.
    if (m_per_frame)
        m_loop->add(this);
    return true;
}
