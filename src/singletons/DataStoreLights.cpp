// The store's side of the lights estimate: it hands the brightness series' latest points, the
// sensors map and the settings to the pure estimate and keeps the counts in the cache.
#include "singletons/DataStore.h"

#include "singletons/LightsEstimate.h"

double DataStore::get_current_energy_use_of_lights() {
    std::vector<LightsEstimate::LatestReading> latest;
    if (const auto* series_map = m_data.find_map("brightness")) {
        for (const auto& [key, series] : *series_map) {
            const std::optional<double> timestamp = series.last_timestamp();
            const std::optional<double> value = series.last_value();
            if (!timestamp || !value)
                continue;
            LightsEstimate::LatestReading& reading = latest.emplace_back();
            if (const json* uuid = series.member("uuid"); uuid && uuid->is_string())
                reading.uuid = uuid->get<std::string>();
            reading.timestamp = *timestamp;
            reading.value = *value;
        }
    }

    LightsEstimate::Result result;
    if (!latest.empty()) {
        const LightsEstimate::Settings numbers{
            config_number("longitude"),
            config_number("latitude"),
            config_number("sun_dampening_factor"),
            config_number("sensor_max_report_interval"),
            config_number("lights_on_power"),
            config_number("lights_full_power"),
            threshold_number("lights_on_th"),
            threshold_number("lights_full_th"),
        };
        result =
            LightsEstimate::estimate(latest, sensors_view(), numbers, double(m_clock.unix_time()));
    }

    json& entry = cache["brightness"];
    if (!entry.is_object())
        entry = json::object();
    entry["currently_active_lights_on"] = result.on;
    entry["currently_active_lights_off"] = result.off;
    return result.watts;
}

int DataStore::get_number_of_active_lights_on() const {
    if (!cache.contains("brightness") || !cache["brightness"].is_object())
        return 0;
    const json& value = cache["brightness"].value("currently_active_lights_on", json(0));
    return value.is_number() ? int(value.get<double>()) : 0;
}
