#include "singletons/SeriesEnds.h"

#include "singletons/SensorTypes.h"
#include "singletons/SunPositionCalc.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <limits>

namespace series_ends {

// ---------------------------------------------------------------------------------------------
// ExactSum

void ExactSum::accumulate(double x, std::int64_t sign) {
    if (std::isnan(x)) {
        m_nans += sign;
        return;
    }
    if (std::isinf(x)) {
        (x > 0 ? m_positive_infinities : m_negative_infinities) += sign;
        return;
    }
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const int exponent = int((bits >> 52) & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t(1) << 52) - 1);
    // x = mantissa * 2^(position - 1074); subnormals share the lowest exponent.
    int position = 0;
    if (exponent != 0) {
        mantissa |= std::uint64_t(1) << 52;
        position = exponent - 1;
    }
    if ((bits >> 63) != 0)
        sign = -sign;
    const int digit = position / 32;
    const int shift = position % 32;
    const std::uint64_t shifted = mantissa << shift; // the low 64 of the 85 bits
    m_digits[size_t(digit)] += sign * std::int64_t(shifted & 0xffffffffu);
    m_digits[size_t(digit) + 1] += sign * std::int64_t(shifted >> 32);
    if (shift > 0)
        m_digits[size_t(digit) + 2] += sign * std::int64_t(mantissa >> (64 - shift));
    // A digit takes 2^31 changes of less than 2^32 before it could overflow.
    if (++m_since_carry == (1u << 30)) {
        carry(m_digits);
        m_since_carry = 0;
    }
}

void ExactSum::carry(Digits& digits) {
    for (size_t i = 0; i + 1 < digits.size(); ++i) {
        const std::int64_t over = digits[i] >> 32; // rounds toward minus infinity
        digits[i] -= over * (std::int64_t(1) << 32);
        digits[i + 1] += over;
    }
}

double ExactSum::value() const {
    if (m_nans != 0 || (m_positive_infinities != 0 && m_negative_infinities != 0))
        return std::numeric_limits<double>::quiet_NaN();
    if (m_positive_infinities != 0)
        return std::numeric_limits<double>::infinity();
    if (m_negative_infinities != 0)
        return -std::numeric_limits<double>::infinity();

    // Each digit in [0, 2^32) but the top one, which holds the sign.
    Digits digits = m_digits;
    carry(digits);
    const bool negative = digits.back() < 0;
    if (negative) {
        for (auto& d : digits)
            d = -d;
        carry(digits);
    }
    int top = DIGITS - 1;
    while (top >= 0 && digits[size_t(top)] == 0)
        --top;
    if (top < 0)
        return 0.0;
    const auto digit = [&](int i) {
        return i < 0 ? std::uint64_t(0) : std::uint64_t(digits[size_t(i)]);
    };
    // The top four digits, and whether anything below them is set: enough to round once.
    const std::uint64_t high = (digit(top) << 32) | digit(top - 1);
    const std::uint64_t low = (digit(top - 2) << 32) | digit(top - 3);
    bool sticky = false;
    for (int i = 0; i < top - 3; ++i)
        sticky = sticky || digits[size_t(i)] != 0;
    const int lead = std::countl_zero(high); // fewer than 32: the top digit is not 0
    std::uint64_t mantissa = high << lead;
    if (lead > 0)
        mantissa |= low >> (64 - lead);
    sticky = sticky || (low << lead) != 0;
    // The sticky bit lies ten places below the last bit a double keeps: rounding stays exact.
    if (sticky)
        mantissa |= 1;
    const double magnitude = std::ldexp(double(mantissa), 64 - lead + 32 * (top - 3) - 1074);
    return negative ? -magnitude : magnitude;
}

// ---------------------------------------------------------------------------------------------
// RankedValues: a treap, its nodes in one array.

void RankedValues::resize(std::int32_t node) {
    Node& n = m_nodes[size_t(node)];
    n.size = std::uint32_t(1 + size_of(n.left) + size_of(n.right));
}

std::pair<std::int32_t, std::int32_t> RankedValues::split(std::int32_t node, double value,
                                                          std::uint64_t id, bool through) {
    if (node < 0)
        return {-1, -1};
    Node& n = m_nodes[size_t(node)];
    const bool goes_left = before(n, value, id) || (through && n.value == value && n.id == id);
    if (goes_left) {
        const auto [left, right] = split(n.right, value, id, through);
        m_nodes[size_t(node)].right = left;
        resize(node);
        return {node, right};
    }
    const auto [left, right] = split(n.left, value, id, through);
    m_nodes[size_t(node)].left = right;
    resize(node);
    return {left, node};
}

std::int32_t RankedValues::merge(std::int32_t left, std::int32_t right) {
    if (left < 0)
        return right;
    if (right < 0)
        return left;
    if (m_nodes[size_t(left)].priority > m_nodes[size_t(right)].priority) {
        const std::int32_t merged = merge(m_nodes[size_t(left)].right, right);
        m_nodes[size_t(left)].right = merged;
        resize(left);
        return left;
    }
    const std::int32_t merged = merge(left, m_nodes[size_t(right)].left);
    m_nodes[size_t(right)].left = merged;
    resize(right);
    return right;
}

void RankedValues::insert(double value, std::uint64_t id) {
    // xorshift: priorities need only look random, and the same on every run.
    m_random ^= m_random << 13;
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    const Node fresh{value, id, m_random, 1, -1, -1};
    std::int32_t node;
    if (!m_free.empty()) {
        node = m_free.back();
        m_free.pop_back();
        m_nodes[size_t(node)] = fresh;
    } else {
        node = std::int32_t(m_nodes.size());
        m_nodes.push_back(fresh);
    }
    const auto [left, right] = split(m_root, value, id, false);
    m_root = merge(merge(left, node), right);
}

void RankedValues::erase(double value, std::uint64_t id) {
    const auto [left, rest] = split(m_root, value, id, false);
    const auto [found, right] = split(rest, value, id, true);
    if (found >= 0)
        m_free.push_back(found);
    m_root = merge(left, right);
}

} // namespace series_ends

// ---------------------------------------------------------------------------------------------
// SeriesEnds

namespace {

constexpr const char* BRIGHTNESS = "brightness";

// Moves a window's edge to where `inside` puts it, taking the entries that cross it out of or
// into the window. The window is a tail of the time order, since `inside` fails for earlier
// times and holds for later ones.
template <typename Set, typename Inside, typename Leave, typename Enter>
void move_edge(Set& set, typename Set::iterator& first, const Inside& inside, const Leave& leave,
               const Enter& enter) {
    while (first != set.end() && !inside(first->first)) {
        leave(*first->second);
        ++first;
    }
    while (first != set.begin()) {
        const auto previous = std::prev(first);
        if (!inside(previous->first))
            break;
        first = previous;
        enter(*first->second);
    }
}

} // namespace

// A series that names no sensor counts as a room with two windows.
SeriesEnds::Room SeriesEnds::room_of(const std::optional<std::string>& uuid, const json& sensors) {
    if (!uuid)
        return {2, CompassDirection::UNKNOWN};
    const int windows = LightsEstimate::room_window_count(sensors, *uuid);
    return {windows, windows == 1 ? LightsEstimate::window_direction(sensors, *uuid)
                                  : int(CompassDirection::UNKNOWN)};
}

bool SeriesEnds::TimeOrder::operator()(const std::pair<double, Entry*>& a,
                                       const std::pair<double, Entry*>& b) const {
    return a.first < b.first || (a.first == b.first && a.second->id < b.second->id);
}

SeriesEnds::TypeEnds& SeriesEnds::type_ends(const std::string& type) {
    auto it = m_types.find(type);
    if (it == m_types.end()) {
        it = m_types.try_emplace(type).first;
        TypeEnds& ends = it->second;
        ends.brightness = type == BRIGHTNESS;
        // Nothing is inside a window until it is first asked.
        ends.window_start = std::numeric_limits<double>::infinity();
        ends.lights_now = std::numeric_limits<double>::infinity();
        ends.recent_first = ends.by_time.end();
        ends.lights_first = ends.by_time.end();
    }
    return it->second;
}

void SeriesEnds::rebuild(const SeriesStore& data, const json& sensors) {
    m_types.clear();
    m_rooms_stale = false;
    for (const auto& [type, series_map] : data.maps)
        for (const auto& [key, series] : series_map)
            update(type, key, &series, sensors);
}

void SeriesEnds::read(Entry& entry, const Series& series, bool brightness, const json& sensors) {
    entry.timestamp = series.last_timestamp();
    entry.last_value = series.last_value();
    entry.has_points = !series.raw && !series.points.empty();
    entry.number.reset();
    if (entry.timestamp) {
        const json* average = series.member("moving_average");
        if (average && average->is_number())
            entry.number = average->get<double>();
        else
            entry.number = entry.last_value;
    }
    entry.uuid.reset();
    if (brightness) {
        if (const json* uuid = series.member("uuid"); uuid && uuid->is_string())
            entry.uuid = uuid->get<std::string>();
        entry.room = room_of(entry.uuid, sensors);
    }
}

void SeriesEnds::update(const std::string& type, const std::string& key, const Series* series,
                        const json& sensors) {
    TypeEnds& ends = type_ends(type);
    auto it = ends.entries.find(key);
    if (it != ends.entries.end()) {
        detach(ends, it->second);
        if (!series) {
            ends.entries.erase(it);
            return;
        }
    } else {
        if (!series)
            return;
        it = ends.entries.try_emplace(key).first;
        it->second.id = m_next_id++;
    }
    read(it->second, *series, ends.brightness, sensors);
    attach(ends, it->second);
}

void SeriesEnds::attach(TypeEnds& ends, Entry& entry) {
    if (entry.uuid)
        ends.by_uuid.emplace(*entry.uuid, &entry);
    if (!entry.timestamp)
        return;
    if (entry.has_points)
        ends.newest.insert(*entry.timestamp);
    const double t = *entry.timestamp;
    entry.at = ends.by_time.emplace(t, &entry).first;
    const TimeOrder order;
    // An entry that a window takes lies after every entry the window leaves out.
    if (!(t < ends.window_start)) {
        enter_recent(ends, entry);
        if (ends.recent_first == ends.by_time.end() || order(*entry.at, *ends.recent_first))
            ends.recent_first = entry.at;
    }
    if (ends.brightness && !(ends.lights_now - t > ends.lights_interval)) {
        enter_lights(ends, entry);
        if (ends.lights_first == ends.by_time.end() || order(*entry.at, *ends.lights_first))
            ends.lights_first = entry.at;
    }
}

void SeriesEnds::detach(TypeEnds& ends, Entry& entry) {
    if (entry.uuid) {
        const auto [begin, end] = ends.by_uuid.equal_range(*entry.uuid);
        for (auto it = begin; it != end; ++it)
            if (it->second == &entry) {
                ends.by_uuid.erase(it);
                break;
            }
    }
    if (!entry.timestamp)
        return;
    if (entry.has_points)
        ends.newest.erase(ends.newest.find(*entry.timestamp));
    if (ends.recent_first == entry.at)
        ++ends.recent_first;
    if (ends.lights_first == entry.at)
        ++ends.lights_first;
    if (entry.in_recent)
        leave_recent(ends, entry);
    if (entry.in_lights)
        leave_lights(ends, entry);
    ends.by_time.erase(entry.at);
}

void SeriesEnds::enter_recent(TypeEnds& ends, Entry& entry) {
    entry.in_recent = true;
    if (!entry.number)
        return;
    ++ends.recent_count;
    ends.recent_sum.add(*entry.number);
    ends.recent_numbers.insert(*entry.number);
}

void SeriesEnds::leave_recent(TypeEnds& ends, Entry& entry) {
    entry.in_recent = false;
    if (!entry.number)
        return;
    --ends.recent_count;
    ends.recent_sum.subtract(*entry.number);
    ends.recent_numbers.erase(ends.recent_numbers.find(*entry.number));
}

void SeriesEnds::enter_lights(TypeEnds& ends, Entry& entry) {
    entry.in_lights = true;
    if (entry.last_value)
        ends.rooms[entry.room].insert(*entry.last_value, entry.id);
}

void SeriesEnds::leave_lights(TypeEnds& ends, Entry& entry) {
    entry.in_lights = false;
    if (!entry.last_value)
        return;
    const auto room = ends.rooms.find(entry.room);
    room->second.erase(*entry.last_value, entry.id);
    if (room->second.size() == 0)
        ends.rooms.erase(room);
}

SeriesEnds::Recent SeriesEnds::recent(const std::string& type, double window_start) {
    const auto it = m_types.find(type);
    if (it == m_types.end())
        return {};
    TypeEnds& ends = it->second;
    ends.window_start = window_start;
    move_edge(
        ends.by_time, ends.recent_first, [&](double t) { return !(t < window_start); },
        [&](Entry& entry) { leave_recent(ends, entry); },
        [&](Entry& entry) { enter_recent(ends, entry); });
    Recent result;
    result.count = ends.recent_count;
    if (result.count > 0) {
        result.sum = ends.recent_sum.value();
        result.smallest = *ends.recent_numbers.begin();
        result.largest = *ends.recent_numbers.rbegin();
    }
    return result;
}

std::optional<double> SeriesEnds::newest_timestamp(const std::string& type) const {
    const auto it = m_types.find(type);
    if (it == m_types.end() || it->second.newest.empty())
        return std::nullopt;
    return *it->second.newest.rbegin();
}

void SeriesEnds::move_room(TypeEnds& ends, Entry& entry, const json& sensors) {
    const Room room = room_of(entry.uuid, sensors);
    if (room == entry.room)
        return;
    const bool inside = entry.in_lights;
    if (inside)
        leave_lights(ends, entry);
    entry.room = room;
    if (inside)
        enter_lights(ends, entry);
}

void SeriesEnds::sensor_changed(const std::string& uuid, const json& sensors) {
    const auto it = m_types.find(BRIGHTNESS);
    if (it == m_types.end())
        return;
    TypeEnds& ends = it->second;
    const auto [begin, end] = ends.by_uuid.equal_range(uuid);
    for (auto entry = begin; entry != end; ++entry)
        move_room(ends, *entry->second, sensors);
}

LightsEstimate::Result SeriesEnds::lights(const LightsEstimate::Settings& settings, double now,
                                          const json& sensors,
                                          const LightsEstimate::SunAt& sun_at) {
    const auto it = m_types.find(BRIGHTNESS);
    if (it == m_types.end())
        return {};
    TypeEnds& ends = it->second;
    if (m_rooms_stale) {
        for (auto& [key, entry] : ends.entries)
            move_room(ends, entry, sensors);
        m_rooms_stale = false;
    }
    const double interval = settings.sensor_max_report_interval;
    ends.lights_now = now;
    ends.lights_interval = interval;
    move_edge(
        ends.by_time, ends.lights_first, [&](double t) { return !(now - t > interval); },
        [&](Entry& entry) { leave_lights(ends, entry); },
        [&](Entry& entry) { enter_lights(ends, entry); });
    if (ends.rooms.empty())
        return {};

    // One multiplier per kind of room; a corrected value only grows with the reading, so the
    // rooms over a threshold are a tail of the readings in order.
    const SunPosition sun = sun_at(now, settings.longitude, settings.latitude);
    size_t full = 0;
    size_t on = 0;
    size_t off = 0;
    for (const auto& [room, values] : ends.rooms) {
        const double multiplier = SunPositionCalc::calculate_brightness_multiplier(
            room.first, room.second, sun.el, sun.az, settings.sun_dampening_factor);
        const size_t over_full = values.count_holding(
            [&](double value) { return value * multiplier > settings.lights_full_th; });
        const size_t over_on = values.count_holding(
            [&](double value) { return value * multiplier > settings.lights_on_th; });
        // Over both thresholds counts as full; the two sets are one inside the other.
        const size_t on_only = over_on - std::min(over_on, over_full);
        full += over_full;
        on += on_only;
        off += values.size() - over_full - on_only;
    }
    LightsEstimate::Result result;
    result.on = int(full + on);
    result.off = int(off);
    result.watts = LightsEstimate::watts(full, on, settings);
    return result;
}
