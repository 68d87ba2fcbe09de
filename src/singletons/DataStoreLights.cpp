// The store's side of the lights estimate: it hands the brightness series' latest points, the
// sensors map and the settings to the pure estimate and keeps the counts in the cache.
#include "singletons/DataStore.h"

#include "singletons/LightsEstimate.h"

namespace {

// A series' last point, if it has one that is usable.
std::optional<LightsEstimate::LatestReading> latest_reading(const json& series) {
    if (!series.is_object())
        return std::nullopt;
    const auto timestamps = series.find("timestamps");
    const auto values = series.find("values");
    if (timestamps == series.end() || !timestamps->is_array() || timestamps->empty() ||
        !timestamps->back().is_number())
        return std::nullopt;
    if (values == series.end() || !values->is_array() || values->empty() ||
        !values->back().is_number())
        return std::nullopt;
    LightsEstimate::LatestReading reading;
    const auto uuid = series.find("uuid");
    if (uuid != series.end() && uuid->is_string())
        reading.uuid = uuid->get<std::string>();
    reading.timestamp = timestamps->back().get<double>();
    reading.value = values->back().get<double>();
    return reading;
}

} // namespace

double DataStore::get_current_energy_use_of_lights() {
    std::vector<LightsEstimate::LatestReading> latest;
    if (data.is_object() && data.contains("brightness") && data["brightness"].is_object())
        for (const auto& [key, series] : data["brightness"].items())
            if (auto reading = latest_reading(series))
                latest.push_back(std::move(*reading));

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
        result = LightsEstimate::estimate(latest, sensors_view(), numbers,
                                          double(m_clock.unix_time()));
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
