#pragma once

#include "platform/Clock.h"
#include "platform/FrameLoop.h"
#include "platform/Random.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlListProperty>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <string>
#include <vector>

// The life of every logic class a screen definition hosts: its services are injected as
// properties, it starts once when the definition is complete (or when a C++ owner calls
// start()), and it takes part in the frame loop from then until it is destroyed. A missing
// service is named in one error line and the component stays off.
//
// A new component derives from this (or from StoreComponent when it reads the store), lists
// what it cannot do without in list_missing(), and does its own start in on_start().
//
// A replaced screen lingers, hidden, until its deferred delete; the switcher makes each of its
// components leave_screen() at once, which stops what the component registered: its frames,
// its FrameTimers (made with the component as their parent, so a timer outside that tree would
// keep firing) and the QML animations the screen lists beside it:
//   AnimatedMascot { ...; stops_with_screen: [frameAnimation, waveAnimation] }
// A list names root animations only; a group's members stop with it. A screen's own timers are
// ScreenTimers, which are components themselves.
class LogicComponent : public QObject, public FrameClient, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ANONYMOUS
    Q_PROPERTY(
        FrameLoop* frame_loop READ frame_loop WRITE set_frame_loop NOTIFY services_changed REQUIRED)
    Q_PROPERTY(Clock* clock READ clock WRITE set_clock NOTIFY services_changed)
    Q_PROPERTY(Random* random READ random WRITE set_random NOTIFY services_changed)
    // QML Timers and animations (anything with a `running` property) of the screen.
    Q_PROPERTY(QQmlListProperty<QObject> stops_with_screen READ stops_with_screen)
public:
    enum class Frames { Each, None };

    ~LogicComponent() override;

    // Starts once; false (with an error line) while a service it needs is missing.
    bool start();
    bool is_started() const { return m_started; }
    // Its screen was replaced or is being destroyed: stops for good, at once (nothing runs until
    // the delete). The switcher calls it; a screen torn down without a switch may too.
    Q_INVOKABLE void leave_screen();
    bool has_left_screen() const { return m_left; }

    FrameLoop* frame_loop() const { return m_loop; }
    void set_frame_loop(FrameLoop* loop);
    Clock* clock() const { return m_clock; }
    void set_clock(Clock* clock);
    Random* random() const { return m_random; }
    void set_random(Random* random);
    QQmlListProperty<QObject> stops_with_screen();

    void process(double) override {}
    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void services_changed();

protected:
    // `name` names the component in its error line; `frames` whether process() runs.
    LogicComponent(const char* name, Frames frames, QObject* parent);

    // Appends the services this component cannot start without. The base needs the frame loop;
    // an override calls it first.
    virtual void list_missing(std::vector<const char*>& missing) const;
    // The component's own start, once its services are there.
    virtual void on_start() = 0;
    // The loop changed after the start: timers made on the old loop are made again here.
    virtual void on_frame_loop_changed() {}
    // Its screen was replaced; what the base stops is stopped already.
    virtual void on_leave_screen() {}

private:
    static void append_stopped(QQmlListProperty<QObject>* list, QObject* object);
    static qsizetype count_stopped(QQmlListProperty<QObject>* list);
    static QObject* stopped_at(QQmlListProperty<QObject>* list, qsizetype index);
    static void clear_stopped(QQmlListProperty<QObject>* list);

    const char* m_name;
    Frames m_frames;
    bool m_started = false;
    bool m_left = false;
    QList<QPointer<QObject>> m_stopped_with_screen;
    QPointer<FrameLoop> m_loop;
    QPointer<Clock> m_clock;
    QPointer<Random> m_random;
    // The loop this component is a client of, so it leaves the same one it joined.
    QPointer<FrameLoop> m_joined;
};
