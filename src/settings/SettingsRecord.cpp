/*
 * Reads and writes single values under "config" in the store's settings JSON, and the "name"
 * member of a sensor's record. The setters for config values, thresholds and flags reach the
 * object through one helper that repairs missing levels, while config_flag checks the levels
 * itself because its store is const. Sensor names go through the store's own view and edit calls.
 */
#include "settings/SettingsRecord.h"

#include "singletons/DataStore.h"

namespace {

// A level that is missing or not an object is replaced by an empty one, so callers can index the
// result at once.
json& config_of(DataStore& store) {
    if (!store.settings.is_object())
        store.settings = json::object();
    json& config = store.settings["config"];
    if (!config.is_object())
        config = json::object();
    return config;
}

} // namespace

namespace SettingsRecord {

double config_value(const DataStore& store, const std::string& key) {
    return store.config_number(key.c_str());
}

double threshold_value(const DataStore& store, const std::string& key) {
    return store.threshold_number(key.c_str());
}

void set_config_value(DataStore& store, const std::string& key, double value) {
    config_of(store)[key] = value;
}

void set_threshold_value(DataStore& store, const std::string& key, double value) {
    // A missing key is added as null here, and the check below turns it into an object.
    json& thresholds = config_of(store)["thresholds"];
    if (!thresholds.is_object())
        thresholds = json::object();
    thresholds[key] = value;
}

bool config_flag(const DataStore& store, const std::string& key) {
    const json& settings = store.settings;
    // On a const json, operator[] with a missing key is undefined, so contains() has to come
    // first.
    if (settings.is_object() && settings.contains("config") && settings["config"].is_object()) {
        const json& config = settings["config"];
        const auto it = config.find(key);
        if (it != config.end()) {
            // A stored 1 reads as true and 0.0 as false; a string such as "true" falls through to
            // false.
            if (it->is_boolean())
                return it->get<bool>();
            if (it->is_number())
                return it->get<double>() != 0.0;
        }
    }
    return false;
}

void set_config_flag(DataStore& store, const std::string& key, bool value) {
    config_of(store)[key] = value;
}

std::string sensor_name(const DataStore& store, const std::string& uuid) {
    const json& sensors = store.sensors_view();
    const auto record = sensors.find(uuid);
    if (record == sensors.end() || !record->is_object())
        return {};
    const auto name = record->find("name");
    return name != record->end() && name->is_string() ? name->get<std::string>() : std::string();
}

void set_sensor_name(DataStore& store, const std::string& uuid, const std::string& name) {
    store.edit_sensor_record(uuid, [&name](json& record) {
        if (!record.is_object())
            return;
        if (name.empty())
            record.erase("name");
        else
            record["name"] = name;
    });
}

} // namespace SettingsRecord
