/*
 * Splits topics at their slashes, matches them against MQTT filters level by level and fills uuid
 * templates from the levels. filter_problem() and template_problem() return a message for the
 * user, or nothing when the text is usable; topic_matches() does not repeat the filter check. The
 * template check and the expansion both read braces through walk_template(), so they agree on what
 * a placeholder is. No state is kept between calls.
 */
#include "TopicFilter.h"

#include <charconv>

namespace bridge {

std::vector<std::string> split_topic(std::string_view topic) {
    std::vector<std::string> levels;
    split_topic(topic, levels);
    return levels;
}

// Overwrites the strings already in levels and drops the surplus at the end, so splitting topic
// after topic can reuse their buffers. "a/b" into three old levels rewrites two, and resize()
// removes the third.
void split_topic(std::string_view topic, std::vector<std::string>& levels) {
    size_t count = 0;
    const auto add = [&](std::string_view level) {
        if (count < levels.size())
            levels[count].assign(level);
        else
            levels.emplace_back(level);
        ++count;
    };
    // An empty topic skips the loop, but a trailing slash still gives a last, empty level: for
    // "a/" begin becomes 2, find() returns npos and substr(2) is empty.
    for (size_t begin = 0; !topic.empty();) {
        const size_t slash = topic.find('/', begin);
        if (slash == std::string_view::npos) {
            add(topic.substr(begin));
            break;
        }
        add(topic.substr(begin, slash - begin));
        begin = slash + 1;
    }
    levels.resize(count);
}

std::optional<std::string> filter_problem(std::string_view filter) {
    if (filter.empty())
        return "needs a topic filter such as \"home/+/temperature\"";
    if (filter.size() > 65535)
        return "is longer than a topic may be";
    if (filter.find('\0') != std::string_view::npos)
        return "holds a NUL character";
    const auto levels = split_topic(filter);
    for (size_t i = 0; i < levels.size(); ++i) {
        const std::string& level = levels[i];
        if (level.find_first_of("+#") == std::string::npos)
            continue;
        if (level == "+")
            continue;
        // "home/#" passes with i = 1 of 2 levels; in "home/#/x" the "#" is not last and is
        // reported.
        if (level == "#" && i + 1 == levels.size())
            continue;
        return "'" + level + "': + and # stand alone in their level, and # only last";
    }
    return std::nullopt;
}

bool topic_matches(const std::vector<std::string>& filter_levels,
                   const std::vector<std::string>& topic_levels) {
    if (!topic_levels.empty() && !filter_levels.empty() && !topic_levels[0].empty() &&
        topic_levels[0][0] == '$' && (filter_levels[0] == "+" || filter_levels[0] == "#"))
        return false;
    size_t i = 0;
    for (; i < filter_levels.size(); ++i) {
        if (filter_levels[i] == "#")
            return true; // also the parent: "a/#" matches "a"
        if (i >= topic_levels.size())
            return false;
        if (filter_levels[i] != "+" && filter_levels[i] != topic_levels[i])
            return false;
    }
    // The filter ran out without a "#", so the topic must end here too: "a/+" matches "a/b" but
    // not "a/b/c".
    return i == topic_levels.size();
}

namespace {

// Calls `level(index)` for each "{N}" and `text(part)` for the rest; false on a bad brace.
template <typename Level, typename Text>
bool walk_template(std::string_view t, Level level, Text text) {
    size_t i = 0;
    while (i < t.size()) {
        const size_t open = t.find('{', i);
        const size_t close_stray = t.find('}', i);
        // npos is the largest size_t, so this also catches a "}" with no "{" after it, and is
        // false when neither brace is left.
        if (close_stray < open)
            return false;
        if (open == std::string_view::npos) {
            text(t.substr(i));
            return true;
        }
        text(t.substr(i, open - i));
        const size_t close = t.find('}', open);
        if (close == std::string_view::npos)
            return false;
        const std::string_view inside = t.substr(open + 1, close - open - 1);
        if (inside == "topic") {
            if (!level(-1))
                return false;
        } else {
            int index = 0;
            const auto [end, ec] =
                std::from_chars(inside.data(), inside.data() + inside.size(), index);
            // The number must use up the whole text, so "{1x}" is refused. "{-1}" parses but is
            // refused too, because -1 stands for {topic}.
            if (inside.empty() || ec != std::errc() || end != inside.data() + inside.size() ||
                index < 0)
                return false;
            if (!level(index))
                return false;
        }
        i = close + 1;
    }
    return true;
}

} // namespace

std::optional<std::string> template_problem(std::string_view uuid_template,
                                            const std::vector<std::string>& filter_levels) {
    const bool open_ended = !filter_levels.empty() && filter_levels.back() == "#";
    int beyond = -1;
    const bool ok = walk_template(
        uuid_template,
        [&](int index) {
            // "a/#" may end at "a", so only the levels before the "#" are sure to exist.
            const int sure = int(filter_levels.size()) - (open_ended ? 1 : 0);
            // For "home/+" there are two levels, so {2} is reported. A filter ending in "#" sets
            // no upper bound, and expand_template() finds a missing level for each topic instead.
            if (index >= sure && !open_ended)
                beyond = index;
            return true;
        },
        [](std::string_view) {});
    if (!ok)
        return "'" + std::string(uuid_template) +
               "': write {N} for the topic's level N (the first is {0}) or {topic}";
    if (beyond >= 0)
        return "{" + std::to_string(beyond) + "} is beyond the " +
               std::to_string(filter_levels.size()) + " levels of the topic filter";
    if (uuid_template.find(',') != std::string_view::npos)
        return "holds a comma, which the app's datagrams cannot carry in a uuid";
    return std::nullopt;
}

std::optional<std::string> expand_template(std::string_view uuid_template, std::string_view topic,
                                           const std::vector<std::string>& topic_levels) {
    std::string out;
    const bool ok = walk_template(
        uuid_template,
        [&](int index) {
            if (index < 0) {
                out.append(topic);
                return true;
            }
            // False ends the walk and makes the whole result empty, so a half-built uuid does not
            // get out.
            if (size_t(index) >= topic_levels.size())
                return false;
            out.append(topic_levels[size_t(index)]);
            return true;
        },
        [&](std::string_view part) { out.append(part); });
    if (!ok)
        return std::nullopt;
    return out;
}

} // namespace bridge
