#pragma once

// Helpers shared by the files of DataStore; not part of its interface.
#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace datastore_detail {

using json = nlohmann::json;

// Key of each type's template series.
inline constexpr const char* TEMPLATE_KEY = "DUMMY0";

// The current value of a type that has no recent reading.
const std::map<std::string, double>& defaults_by_type();

// A stored number (or flag) as a real; `fallback` for anything else.
double as_number(const json& value, double fallback);

} // namespace datastore_detail
