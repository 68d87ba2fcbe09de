#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string_view>

// JSON text from files and the network. Copying and comparing a value recurse once per nesting
// level, so a text nested deeper than MAX_DEPTH is refused while it is parsed, before a value
// that deep is ever built; print() keeps a stack of its own and never recurses.
namespace json_text {

// Objects and lists inside one another, the outermost included: "{}" is 1 deep.
inline constexpr std::size_t MAX_DEPTH = 256;

namespace detail {

// The library's own builder (it keeps an explicit stack, no recursion), stopped one level
// past the bound.
class BoundedBuilder : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
    using Builder = nlohmann::detail::json_sax_dom_parser<nlohmann::json>;

public:
    explicit BoundedBuilder(nlohmann::json& result) : Builder(result, false) {}

    bool start_object(std::size_t size) { return enter() && Builder::start_object(size); }
    bool end_object() {
        --m_depth;
        return Builder::end_object();
    }
    bool start_array(std::size_t size) { return enter() && Builder::start_array(size); }
    bool end_array() {
        --m_depth;
        return Builder::end_array();
    }

private:
    bool enter() { return ++m_depth <= MAX_DEPTH; }
    std::size_t m_depth = 0;
};

} // namespace detail

// The value of the whole text; a discarded value when the text is no JSON or nests deeper
// than MAX_DEPTH.
template <typename InputIt> nlohmann::json parse(InputIt first, InputIt last) {
    nlohmann::json result;
    detail::BoundedBuilder builder(result);
    if (!nlohmann::json::sax_parse(first, last, &builder) || builder.is_errored())
        return nlohmann::json(nlohmann::json::value_t::discarded);
    return result;
}

inline nlohmann::json parse(std::string_view text) {
    return parse(text.begin(), text.end());
}

// How deep a value nests, counted as MAX_DEPTH counts; a scalar is 0 deep.
std::size_t depth(const nlohmann::json& value);

// The bytes serializer.dump(value, pretty, false, 2, indent) writes to `out`, the serializer's
// own output, however deep the value: only scalars and keys go through the serializer.
void print(const nlohmann::json& value, nlohmann::detail::serializer<nlohmann::json>& scalars,
           nlohmann::detail::output_adapter_protocol<char>& out, bool pretty,
           std::size_t indent = 0);

} // namespace json_text
