// The lights estimate: which rooms' lamps burn, judged from each brightness sensor's latest
// reading with the daylight that reaches its room taken out, and how much power they draw.
#include "singletons/DataStore.h"

#include "singletons/SensorManager.h"
#include "singletons/SunPositionCalc.h"

#include <optional>

namespace {

struct LatestReading {
    double timestamp = 0;
    double value = 0;
};

// A series' last point, if it has one that is usable.
std::optional<LatestReading> latest_reading(const json& series) {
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
    return LatestReading{timestamps->back().get<double>(), values->back().get<double>()};
}

} // namespace

double DataStore::get_current_energy_use_of_lights() {
    const double now = double(m_clock.unix_time());
    const double max_age = config_number("sensor_max_report_interval");
    // Every energy and brightness reading runs this: the sun and the settings are looked up
    // only once a fresh brightness series needs them.
    struct Judging {
        SunPosition sun;
        double alpha, on_power, full_power, on_th, full_th;
    };
    std::optional<Judging> judging;
    auto judge = [&]() -> const Judging& {
        if (!judging)
            judging = Judging{
                SunPositionCalc::get_sun_position(now, config_number("longitude"),
                                                  config_number("latitude")),
                config_number("sun_dampening_factor"), config_number("lights_on_power"),
                config_number("lights_full_power"),
                // Brightness is per room, not per person: the thresholds apply as stored.
                threshold_number("lights_on_th"), threshold_number("lights_full_th")};
        return *judging;
    };

    double watts = 0.0;
    int on = 0;
    int off = 0;
    if (data.is_object() && data.contains("brightness") && data["brightness"].is_object()) {
        const json& sensor_map = sensors_view();
        for (const auto& [key, series] : data["brightness"].items()) {
            const auto reading = latest_reading(series);
            if (!reading || now - reading->timestamp > max_age)
                continue;
            const auto uuid = series.find("uuid");
            int window_count = 2;
            int window_az = CompassDirection::UNKNOWN;
            if (uuid != series.end() && uuid->is_string()) {
                window_count =
                    SensorManager::room_window_count(sensor_map, uuid->get<std::string>());
                if (window_count == 1)
                    window_az =
                        SensorManager::window_direction(sensor_map, uuid->get<std::string>());
            }
            const Judging& j = judge();
            const double corrected =
                reading->value * SunPositionCalc::calculate_brightness_multiplier(
                                     window_count, window_az, j.sun.el, j.sun.az, j.alpha);
            if (corrected > j.full_th) {
                watts += j.full_power;
                ++on;
            } else if (corrected > j.on_th) {
                watts += j.on_power;
                ++on;
            } else {
                ++off;
            }
        }
    }

    json& entry = cache["brightness"];
    if (!entry.is_object())
        entry = json::object();
    entry["currently_active_lights_on"] = on;
    entry["currently_active_lights_off"] = off;
    return watts;
}

int DataStore::get_number_of_active_lights_on() const {
    if (!cache.contains("brightness") || !cache["brightness"].is_object())
        return 0;
    const json& value = cache["brightness"].value("currently_active_lights_on", json(0));
    return value.is_number() ? int(value.get<double>()) : 0;
}
