#include "platform/JsonText.h"

#include <gtest/gtest.h>

#include <string>

using nlohmann::json;

namespace {

std::string nested(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// What print() writes, through the same kind of adapter the serializer writes its scalars to.
using StringOutput = nlohmann::detail::output_string_adapter<char>;

std::string printed(const json& value, bool pretty, size_t indent = 0) {
    std::string text;
    const auto output = std::make_shared<StringOutput>(text);
    nlohmann::detail::serializer<json> scalars(output, ' ', json::error_handler_t::replace);
    json_text::print(value, scalars, *output, pretty, indent);
    return text;
}

std::string dumped(const json& value, bool pretty, size_t indent = 0) {
    std::string text;
    nlohmann::detail::serializer<json> serializer(std::make_shared<StringOutput>(text), ' ',
                                                  json::error_handler_t::replace);
    serializer.dump(value, pretty, false, 2, unsigned(indent));
    return text;
}

} // namespace

TEST(JsonText, ParseRefusesNestingPastTheBoundAndReadsTheRestAsTheLibraryDoes) {
    struct Case {
        std::string text;
        bool parses;
    } cases[] = {
        {"{}", true},
        {"42", true},
        {R"({"a": [1, {"b": null}], "a": "last wins"})", true},
        {nested(json_text::MAX_DEPTH), true},
        {"{\"k\": " + nested(json_text::MAX_DEPTH - 1) + "}", true},
        {nested(json_text::MAX_DEPTH + 1), false},
        {"{\"k\": " + nested(json_text::MAX_DEPTH) + "}", false},
        // Only the depth counts, not how many containers there are.
        {[] {
             std::string wide = "[[]";
             for (int i = 0; i < 10000; ++i)
                 wide += ",[]";
             return wide + "]";
         }(),
         true},
        {nested(100000), false},
        {"[1,", false},
        {"{} {}", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        const json parsed = json_text::parse(c.text);
        EXPECT_EQ(!parsed.is_discarded(), c.parses);
        if (c.parses) {
            EXPECT_EQ(parsed, json::parse(c.text));
        }
    }
}

TEST(JsonText, DepthCountsAsTheBoundDoes) {
    EXPECT_EQ(json_text::depth(json::parse("42")), 0u);
    EXPECT_EQ(json_text::depth(json::parse("{}")), 1u);
    EXPECT_EQ(json_text::depth(json::parse(R"([1, {"a": [[]], "b": 2}, []])")), 4u);
    EXPECT_EQ(json_text::depth(json::parse(nested(json_text::MAX_DEPTH + 1))),
              json_text::MAX_DEPTH + 1);
}

TEST(JsonText, PrintWritesTheSerializersBytes) {
    const json values[] = {
        json::parse(R"({"b": [1, 2.5, -3, 1e300, true, null, "x\u0001\"\\"], "a": {},)"
                    R"( "c": [], "d": {"e": {"f": [[], [{}], [[1]]]}}, "": ""})"),
        json::parse("[]"),
        json::parse("\"only a string\""),
        json::parse("12345678901234567890"),
        // Invalid UTF-8 in a key and in a value is replaced, as the serializer does.
        json{{std::string("k\xff"), std::string("v\xc3")}},
        json::parse(nested(200)),
    };
    for (const json& value : values) {
        SCOPED_TRACE(value.dump(-1, ' ', false, json::error_handler_t::replace).substr(0, 60));
        for (const bool pretty : {false, true})
            for (const size_t indent : {size_t(0), size_t(6)})
                EXPECT_EQ(printed(value, pretty, indent), dumped(value, pretty, indent));
    }
}

namespace {

// Built by hand: no text this deep would parse.
json lists_around_an_object(size_t depth) {
    json value = json::object();
    for (size_t i = 0; i < depth; ++i) {
        json outer = json::array();
        outer.push_back(std::move(value));
        value = std::move(outer);
    }
    return value;
}

} // namespace

TEST(JsonText, PrintHasNoBoundOnDepth) {
    const size_t depth = 200000;
    EXPECT_EQ(printed(lists_around_an_object(depth), false),
              std::string(depth, '[') + "{}" + std::string(depth, ']'));

    // Pretty lines grow with the depth: a smaller one, line by line.
    const size_t shallower = 2000;
    std::string expected;
    for (size_t level = 0; level < shallower; ++level)
        expected += (level == 0 ? "" : "\n" + std::string(2 * level, ' ')) + "[";
    expected += "\n" + std::string(2 * shallower, ' ') + "{}";
    for (size_t level = shallower; level-- > 0;)
        expected += "\n" + std::string(2 * level, ' ') + "]";
    EXPECT_EQ(printed(lists_around_an_object(shallower), true), expected);
}
