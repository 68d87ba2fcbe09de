#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

// How a member of a record counts as a number or a flag, for every reader of the records. A
// file may hold either as a real, a whole number or a boolean, whatever form the app wrote: a
// number reads as its value and a boolean as 1 or 0; a flag is a boolean, or a number that is
// not 0. Anything else (text, null, a list, a map, a missing member, a non-finite value code
// put there) reads as no value, and the reader takes its default.
namespace record_value {

std::optional<double> number(const nlohmann::json* value);
std::optional<bool> flag(const nlohmann::json* value);

// `object`'s member `key`; null when `object` is not a map or lacks the member.
const nlohmann::json* member(const nlohmann::json& object, std::string_view key);

} // namespace record_value
