#pragma once

#include "singletons/DataStore.h"
#include "platform/FrameLoop.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

// What every logic component of a screen shares: a screen definition (or a test) sets its
// services, it starts once when the definition is complete, and it takes part in the frame loop
// from then until it ends with its screen.
class ScreenComponent : public QObject, public FrameClient, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ANONYMOUS
    Q_PROPERTY(DataStore* data_store READ data_store WRITE set_data_store NOTIFY services_changed)
    Q_PROPERTY(FrameLoop* frame_loop READ frame_loop WRITE set_frame_loop NOTIFY services_changed)
public:
    ~ScreenComponent() override;

    // Starts once; false (with an error line) while a service it needs is missing.
    bool start();
    bool is_started() const { return m_started; }

    DataStore* data_store() const { return m_store; }
    void set_data_store(DataStore* store);
    FrameLoop* frame_loop() const { return m_loop; }
    void set_frame_loop(FrameLoop* loop);

    void process(double) override {}
    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void services_changed();

protected:
    // `name` names the component in its error line; `per_frame` whether process() runs.
    ScreenComponent(const char* name, bool per_frame, QObject* parent);

    virtual bool has_services() const { return m_store && m_loop; }
    virtual const char* needed_services() const { return "frame loop or data store"; }
    // The component's own start, once the services are there.
    virtual void on_start() = 0;

    QPointer<DataStore> m_store;
    FrameLoop* m_loop = nullptr;

private:
    const char* m_name;
    bool m_per_frame;
    bool m_started = false;
};
