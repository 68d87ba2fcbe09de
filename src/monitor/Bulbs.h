#pragma once

#include "singletons/StoreComponent.h"

#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The bulbs icon: one, two or three bulbs for the lights that burn, none when all are off.
class Bulbs : public StoreComponent {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl icon READ icon NOTIFY icon_changed)
    Q_PROPERTY(int lights_on READ lights_on NOTIFY icon_changed)
public:
    explicit Bulbs(QObject* parent = nullptr);

    void process(double delta) override;

    // The image for a number of lights on; empty for none.
    static QUrl icon_for(int lights_on);

    QUrl icon() const { return m_icon; }
    int lights_on() const { return m_lights_on; }

signals:
    void icon_changed();

private:
    void on_start() override { update(); }
    void update();

    int m_lights_on = 0;
    QUrl m_icon;
};
