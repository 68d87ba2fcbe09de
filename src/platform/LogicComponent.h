#pragma once

#include "platform/Clock.h"
#include "platform/FrameLoop.h"
#include "platform/Random.h"

#include <QObject>
#include <QPointer>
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
// Its FrameTimers are made with the component as their parent: a replaced screen is stopped at
// once by walking its children, so a timer outside that tree would keep firing.
class LogicComponent : public QObject, public FrameClient, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ANONYMOUS
    Q_PROPERTY(
        FrameLoop* frame_loop READ frame_loop WRITE set_frame_loop NOTIFY services_changed REQUIRED)
    Q_PROPERTY(Clock* clock READ clock WRITE set_clock NOTIFY services_changed)
    Q_PROPERTY(Random* random READ random WRITE set_random NOTIFY services_changed)
public:
    enum class Frames { Each, None };

    ~LogicComponent() override;

    // Starts once; false (with an error line) while a service it needs is missing.
    bool start();
    bool is_started() const { return m_started; }

    FrameLoop* frame_loop() const { return m_loop; }
    void set_frame_loop(FrameLoop* loop);
    Clock* clock() const { return m_clock; }
    void set_clock(Clock* clock);
    Random* random() const { return m_random; }
    void set_random(Random* random);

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

private:
    const char* m_name;
    Frames m_frames;
    bool m_started = false;
    QPointer<FrameLoop> m_loop;
    QPointer<Clock> m_clock;
    QPointer<Random> m_random;
    // The loop this component is a client of, so it leaves the same one it joined.
    QPointer<FrameLoop> m_joined;
};
