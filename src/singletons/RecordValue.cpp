#include "singletons/RecordValue.h"

#include <cmath>

namespace record_value {

std::optional<double> number(const nlohmann::json* value) {
    if (!value)
        return std::nullopt;
    if (value->is_boolean())
        return value->get<bool>() ? 1.0 : 0.0;
    if (!value->is_number())
        return std::nullopt;
    const double number = value->get<double>();
    return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

std::optional<bool> flag(const nlohmann::json* value) {
    const std::optional<double> as_number = number(value);
    return as_number ? std::optional<bool>(*as_number != 0.0) : std::nullopt;
}

const nlohmann::json* member(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

} // namespace record_value
