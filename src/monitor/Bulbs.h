#pragma once

#include "DataStore.h"
#include "FrameLoop.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The bulbs icon: one, two or three bulbs for the lights that burn, none when all are off.
class Bulbs : public QObject, public FrameClient, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(DataStore* data_store READ data_store WRITE set_data_store NOTIFY services_changed)
    Q_PROPERTY(FrameLoop* frame_loop READ frame_loop WRITE set_frame_loop NOTIFY services_changed)
    Q_PROPERTY(QUrl icon READ icon NOTIFY icon_changed)
    Q_PROPERTY(int lights_on READ lights_on NOTIFY icon_changed)
public:
    explicit Bulbs(QObject* parent = nullptr);
    ~Bulbs() override;

    void start();
    void process(double delta) override;

    // The image for a number of lights on; empty for none.
    static QUrl icon_for(int lights_on);

    QUrl icon() const { return m_icon; }
    int lights_on() const { return m_lights_on; }

    DataStore* data_store() const { return m_store; }
    void set_data_store(DataStore* store);
    FrameLoop* frame_loop() const { return m_loop; }
    void set_frame_loop(FrameLoop* loop);

    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void services_changed();
    void icon_changed();

private:
    void update();

    QPointer<DataStore> m_store;
    FrameLoop* m_loop = nullptr;
    bool m_started = false;
    int m_lights_on = 0;
    QUrl m_icon;
};
