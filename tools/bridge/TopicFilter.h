#pragma once

// MQTT topic filters ("+" one level, "#" the rest) and the uuid templates built from a topic's
// levels ("{1}" the second level, "{topic}" the whole topic).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bridge {

// The levels between the slashes; an empty text has none, "a//b" has an empty middle level.
std::vector<std::string> split_topic(std::string_view topic);
// The same into `levels`, reusing what it holds.
void split_topic(std::string_view topic, std::vector<std::string>& levels);

// What is wrong with a topic filter, or nothing when it is a valid one.
std::optional<std::string> filter_problem(std::string_view filter);

// Whether a topic matches a filter given by its levels. As the protocol says, wildcards at the
// first level do not match topics that begin with "$" (the broker's own).
bool topic_matches(const std::vector<std::string>& filter_levels,
                   const std::vector<std::string>& topic_levels);

// What is wrong with a uuid template for topics matching the filter, or nothing.
std::optional<std::string> template_problem(std::string_view uuid_template,
                                            const std::vector<std::string>& filter_levels);

// The uuid for a topic, or nothing when the template names a level the topic lacks.
std::optional<std::string> expand_template(std::string_view uuid_template, std::string_view topic,
                                           const std::vector<std::string>& topic_levels);

} // namespace bridge
