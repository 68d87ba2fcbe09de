/*
 * Carries a component through a one-way life: services are set, start() checks them and joins the
 * frame loop, and leave_screen() ends it for good. m_started and m_left record the stage, while
 * m_joined holds the loop to leave and is updated by set_frame_loop() when the loop changes in
 * between. The static list functions at the end manage m_stopped_with_screen, whose objects
 * leave_screen() stops.
 */
#include "platform/LogicComponent.h"

#include "platform/FrameTimer.h"
#include "platform/Log.h"
#include "platform/Text.h"

#include <QQmlProperty>

// The name is kept as a bare pointer, so its text must outlive the component, as a string literal
// does.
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
    // Before the start the loop is only stored, because start() joins it. After leave_screen()
    // joining again would bring frames back to a stopped component.
    if (m_started && !m_left) {
        if (m_joined)
            m_joined->remove(this);
        m_joined = nullptr;
        if (loop && m_frames == Frames::Each) {
            loop->add(this);
            m_joined = loop;
        }
        // Called after the switch, so an override finds the new loop in place; that loop may be
        // null.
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
    if (m_left)
        return false;
    std::vector<const char*> missing;
    list_missing(missing);
    if (!missing.empty()) {
        std::string names;
        for (size_t i = 0; i < missing.size(); ++i) {
            // Three missing names read "a, b and c": the last one, where i + 1 is 3, gets " and "
            // before it.
            if (i > 0)
                names += i + 1 == missing.size() ? " and " : ", ";
            names += missing[i];
        }
        Log::error(std::string(m_name) + " started without its " + names);
        return false;
    }
    m_started = true;
    // on_start() runs before the component joins the loop, so process() gets no frame from it too
    // early.
    on_start();
    if (m_frames == Frames::Each && m_loop) {
        m_loop->add(this);
        m_joined = m_loop;
    }
    return true;
}

void LogicComponent::leave_screen() {
    if (m_left)
        return;
    // Set before anything is stopped, so a call back into leave_screen() from the steps below
    // returns at once.
    m_left = true;
    if (m_joined)
        m_joined->remove(this);
    m_joined = nullptr;
    for (FrameTimer* timer : findChildren<FrameTimer*>())
        timer->stop();
    // An object deleted in the meantime has left a null pointer in the list and is skipped.
    for (const QPointer<QObject>& object : std::as_const(m_stopped_with_screen))
        if (object)
            QQmlProperty::write(object, QStringLiteral("running"), false);
    on_leave_screen();
}

QQmlListProperty<QObject> LogicComponent::stops_with_screen() {
    return {this, nullptr, &append_stopped, &count_stopped, &stopped_at, &clear_stopped};
}

void LogicComponent::append_stopped(QQmlListProperty<QObject>* list, QObject* object) {
    auto* self = static_cast<LogicComponent*>(list->object);
    if (!object)
        return;
    // An object refused here is not listed, so leave_screen() can write the property without
    // testing for it.
    const QQmlProperty running(object, QStringLiteral("running"));
    if (!running.isValid() || !running.isWritable()) {
        const QString name = object->objectName().isEmpty()
                                 ? QString::fromLatin1(object->metaObject()->className())
                                 : object->objectName();
        Log::warning(sformat("%s cannot stop %s with its screen: it has no running property",
                             self->m_name, to_std(name).c_str()));
        return;
    }
    self->m_stopped_with_screen.append(object);
}

qsizetype LogicComponent::count_stopped(QQmlListProperty<QObject>* list) {
    return static_cast<LogicComponent*>(list->object)->m_stopped_with_screen.size();
}

QObject* LogicComponent::stopped_at(QQmlListProperty<QObject>* list, qsizetype index) {
    return static_cast<LogicComponent*>(list->object)->m_stopped_with_screen.value(index);
}

void LogicComponent::clear_stopped(QQmlListProperty<QObject>* list) {
    static_cast<LogicComponent*>(list->object)->m_stopped_with_screen.clear();
}
