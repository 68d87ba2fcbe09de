#include "platform/JsonText.h"

#include <algorithm>
#include <utility>
#include <vector>

using nlohmann::json;

namespace json_text {

namespace {

constexpr std::size_t INDENT_STEP = 2;

void spaces(nlohmann::detail::output_adapter_protocol<char>& out, std::size_t count) {
    static constexpr char BLANK[] =
        "                                                                ";
    constexpr std::size_t CHUNK = sizeof BLANK - 1;
    for (; count > CHUNK; count -= CHUNK)
        out.write_characters(BLANK, CHUNK);
    out.write_characters(BLANK, count);
}

} // namespace

std::size_t depth(const json& value) {
    std::size_t deepest = 0;
    std::vector<std::pair<const json*, std::size_t>> open = {{&value, 1}};
    while (!open.empty()) {
        const auto [at, level] = open.back();
        open.pop_back();
        if (!at->is_structured())
            continue;
        deepest = std::max(deepest, level);
        for (const json& member : *at)
            open.emplace_back(&member, level + 1);
    }
    return deepest;
}

void print(const json& value, nlohmann::detail::serializer<json>& scalars,
           nlohmann::detail::output_adapter_protocol<char>& out, bool pretty, std::size_t indent) {
    // An open list or object: the next member to print and the indent of its closing line.
    struct Open {
        const json* container;
        json::const_iterator next;
        std::size_t indent;
    };
    std::vector<Open> open;
    // One string value for every key: its text is reassigned, not allocated anew.
    json key = json::string_t();
    json::string_t& key_text = *key.get_ptr<json::string_t*>();

    // Prints a scalar or an empty container whole; opens any other container.
    auto begin = [&](const json& item, std::size_t at) {
        if (!item.is_structured() || item.empty()) {
            scalars.dump(item, pretty, false, INDENT_STEP, unsigned(at));
            return;
        }
        out.write_character(item.is_object() ? '{' : '[');
        open.push_back({&item, item.cbegin(), at});
    };

    begin(value, indent);
    while (!open.empty()) {
        Open& top = open.back();
        const bool is_object = top.container->is_object();
        if (top.next == top.container->cend()) {
            if (pretty) {
                out.write_character('\n');
                spaces(out, top.indent);
            }
            out.write_character(is_object ? '}' : ']');
            open.pop_back();
            continue;
        }
        if (top.next != top.container->cbegin())
            out.write_character(',');
        const std::size_t inner = top.indent + INDENT_STEP;
        if (pretty) {
            out.write_character('\n');
            spaces(out, inner);
        }
        if (is_object) {
            // A key prints as the JSON string it is, escapes and replaced bytes alike.
            key_text = top.next.key();
            scalars.dump(key, false, false, 0);
            if (pretty)
                out.write_characters(": ", 2);
            else
                out.write_character(':');
        }
        // Stepped past before `top` can move with a push.
        const json& item = *top.next;
        ++top.next;
        begin(item, inner);
    }
}

} // namespace json_text
