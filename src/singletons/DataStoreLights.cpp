#include "DataStore.h"

// Interim: the lights estimate adds 0 W and counts no lights until the daylight correction
// replaces this file.
double DataStore::get_current_energy_use_of_lights() {
    if (cache.contains("brightness") && cache["brightness"].is_object()) {
        cache["brightness"]["currently_active_lights_on"] = 0;
        cache["brightness"]["currently_active_lights_off"] = 0;
    }
    return 0.0;
}

int DataStore::get_number_of_active_lights_on() const {
    if (!cache.contains("brightness") || !cache["brightness"].is_object())
        return 0;
    const json& value = cache["brightness"].value("currently_active_lights_on", json(0));
    return value.is_number() ? int(value.get<double>()) : 0;
}
