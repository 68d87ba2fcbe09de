// The store's side of the lights estimate: the brightness series' latest points, kept in order
// as they are recorded, counted against the settings of this moment; the counts go to the cache.
#include "singletons/DataStore.h"

#include "singletons/LightsEstimate.h"

double DataStore::get_current_energy_use_of_lights() {
    const LightsEstimate::Settings numbers{
        m_settings.config_number("longitude"),
        m_settings.config_number("latitude"),
        m_settings.config_number("sun_dampening_factor"),
        m_settings.config_number("sensor_max_report_interval"),
        m_settings.config_number("lights_on_power"),
        m_settings.config_number("lights_full_power"),
        m_settings.threshold_number("lights_on_th"),
        m_settings.threshold_number("lights_full_th"),
    };
    const LightsEstimate::Result result = m_ends.lights(
        numbers, double(m_clock.unix_time()), sensors_view(), SunPositionCalc::get_sun_position);

    m_cache.set_lights(result.on, result.off);
    return result.watts;
}

int DataStore::get_number_of_active_lights_on() const {
    return m_cache.lights_on();
}
