/*
 * Maps the store's count of burning lights to an icon address, at start and again each frame. The
 * stored count begins at 0 with an empty icon, a matching pair, so starting with all lights off
 * signals nothing.
 */
#include "monitor/Bulbs.h"

#include "platform/Paths.h"

Bulbs::Bulbs(QObject* parent) : StoreComponent("Bulbs", Frames::Each, parent) {}

QUrl Bulbs::icon_for(int lights_on) {
    if (lights_on <= 0)
        return {};
    if (lights_on == 1)
        return QUrl(Paths::asset_url(QStringLiteral("static/1bulb.png")));
    if (lights_on == 2)
        return QUrl(Paths::asset_url(QStringLiteral("static/2bulb.png")));
    // Three or more share this image.
    return QUrl(Paths::asset_url(QStringLiteral("static/3bulb.png")));
}

void Bulbs::process(double) {
    update();
}

void Bulbs::update() {
    // Runs every frame: only a changed count builds a new icon address.
    const int lights = m_store->get_number_of_active_lights_on();
    if (lights == m_lights_on)
        return;
    m_lights_on = lights;
    m_icon = icon_for(lights);
    emit icon_changed();
}
