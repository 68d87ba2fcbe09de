#pragma once

#include <string>

class DataStore;

// The settings screen's reads and writes of settings["config"], spelled in this one place until
// the store offers typed setters for them. Numbers are written as reals, as a file reads back.
namespace SettingsRecord {
double config_value(const DataStore& store, const std::string& key);
double threshold_value(const DataStore& store, const std::string& key);
void set_config_value(DataStore& store, const std::string& key, double value);
void set_threshold_value(DataStore& store, const std::string& key, double value);
// upload_daily and upload_logs: a number counts as a flag when it is not 0.
bool config_flag(const DataStore& store, const std::string& key);
void set_config_flag(DataStore& store, const std::string& key, bool value);
// A sensor's name as the household calls it, an extra member "name" of its record; empty when
// it has none (the uuid stands in for it then). Setting an empty name removes the member.
std::string sensor_name(const DataStore& store, const std::string& uuid);
void set_sensor_name(DataStore& store, const std::string& uuid, const std::string& name);
} // namespace SettingsRecord
