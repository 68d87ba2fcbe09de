#include "Bulbs.h"

#include "Log.h"
#include "Paths.h"

Bulbs::Bulbs(QObject* parent) : QObject(parent) {}

Bulbs::~Bulbs() {
    if (m_loop && m_started)
        m_loop->remove(this);
}

void Bulbs::set_data_store(DataStore* store) {
    m_store = store;
    emit services_changed();
}

void Bulbs::set_frame_loop(FrameLoop* loop) {
    m_loop = loop;
    emit services_changed();
}

QUrl Bulbs::icon_for(int lights_on) {
    if (lights_on <= 0)
        return {};
    if (lights_on == 1)
        return QUrl(Paths::asset_url(QStringLiteral("static/1bulb.png")));
    if (lights_on == 2)
        return QUrl(Paths::asset_url(QStringLiteral("static/2bulb.png")));
    return QUrl(Paths::asset_url(QStringLiteral("static/3bulb.png")));
}

void Bulbs::start() {
    if (m_started)
        return;
    if (!m_loop || !m_store) {
        Log::error("Bulbs started without its frame loop or data store");
        return;
    }
    m_started = true;
    update();
    m_loop->add(this);
}

void Bulbs::process(double) { update(); }

void Bulbs::update() {
    // Runs every frame: only a changed count builds a new icon address.
    const int lights = m_store->get_number_of_active_lights_on();
    if (lights == m_lights_on)
        return;
    m_lights_on = lights;
    m_icon = icon_for(lights);
    emit icon_changed();
}
