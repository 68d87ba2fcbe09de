#pragma once

#include "singletons/LightsEstimate.h"
#include "singletons/SeriesStore.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace series_ends {

// A sum of reals held exactly, so that taking a number out again leaves no trace of it: a
// running double sum would drift over millions of readings, and its result would depend on the
// order in which the series were added. Constant work per change.
class ExactSum {
public:
    void add(double x) { accumulate(x, 1); }
    void subtract(double x) { accumulate(x, -1); }
    // The exact sum rounded to the nearest double (an infinity past the range of doubles).
    double value() const;

private:
    // 32-bit digits from 2^-1074 up, each held in 64 bits so that carries can wait: room for
    // every double and for 2^64 of them added up.
    static constexpr int DIGITS = 70;
    using Digits = std::array<std::int64_t, DIGITS>;
    void accumulate(double x, std::int64_t sign);
    static void carry(Digits& digits);

    Digits m_digits{};
    std::uint32_t m_since_carry = 0;
    // Infinities and NaN, which no digit can hold; counted so that they can leave again.
    std::int64_t m_positive_infinities = 0;
    std::int64_t m_negative_infinities = 0;
    std::int64_t m_nans = 0;
};

// Numbers (made distinct by an id) in order, counting in O(log n) how many of them a test
// holds for, when the test fails for the smaller ones and holds for the larger ones.
class RankedValues {
public:
    void insert(double value, std::uint64_t id);
    void erase(double value, std::uint64_t id);
    size_t size() const { return size_of(m_root); }

    template <typename Test> size_t count_holding(const Test& holds) const {
        size_t count = 0;
        for (std::int32_t node = m_root; node >= 0;) {
            const Node& n = m_nodes[size_t(node)];
            if (holds(n.value)) {
                count += 1 + size_of(n.right);
                node = n.left;
            } else {
                node = n.right;
            }
        }
        return count;
    }

private:
    struct Node {
        double value;
        std::uint64_t id;
        std::uint32_t priority;
        std::uint32_t size;
        std::int32_t left;
        std::int32_t right;
    };
    bool before(const Node& n, double value, std::uint64_t id) const {
        return n.value < value || (n.value == value && n.id < id);
    }
    size_t size_of(std::int32_t node) const { return node < 0 ? 0 : m_nodes[size_t(node)].size; }
    void resize(std::int32_t node);
    // Splits a tree into the nodes before (value, id) and the rest, or with `through`, into
    // those up to and including it and the rest.
    std::pair<std::int32_t, std::int32_t> split(std::int32_t node, double value, std::uint64_t id,
                                                bool through);
    std::int32_t merge(std::int32_t left, std::int32_t right);

    std::vector<Node> m_nodes;
    std::vector<std::int32_t> m_free;
    std::int32_t m_root = -1;
    std::uint32_t m_random = 0x9e3779b9u;
};

} // namespace series_ends

// The recent end of every series of the data record, kept up to date as readings arrive, so
// that the current values and the lights estimate cost the same however many series there are:
// per type the last points ordered by time, and for the series whose last point lies in a
// window (the recency window of the current values, the freshness of the lights estimate) the
// aggregates over them. A window follows the clock and the settings when it is asked; each
// series crosses its edge once per reading, at O(log n).
//
// The answers are those of a visit of every series: the same series count, and the numbers they
// give are aggregated exactly (a sum is the exact sum rounded once).
class SeriesEnds {
public:
    using Series = series_storage::Series;

    // Forgets everything and reads every series of the record.
    void rebuild(const SeriesStore& data, const json& sensors);
    // One series was added or changed (`series`), or removed (null). `sensors` is the settings'
    // sensors map, for the rooms of brightness series.
    void update(const std::string& type, const std::string& key, const Series* series,
                const json& sensors);

    // What the series of a type give whose last point lies at or after `window_start`: the
    // moving average of a series that has one, else its last value.
    struct Recent {
        size_t count = 0;
        double sum = 0.0;
        double smallest = 0.0;
        double largest = 0.0;
    };
    Recent recent(const std::string& type, double window_start);

    // The newest last timestamp among the type's series that hold points; none without any.
    std::optional<double> newest_timestamp(const std::string& type) const;

    // The lights estimate over the brightness series at Unix time `now`, with `sensors` as the
    // settings' sensors map. The same result as LightsEstimate::estimate over every series.
    LightsEstimate::Result lights(const LightsEstimate::Settings& settings, double now,
                                  const json& sensors, const LightsEstimate::SunAt& sun_at);
    // Any sensor record may have changed: the rooms are read again at the next estimate.
    void sensors_changed() { m_rooms_stale = true; }
    // One sensor's record changed, was added or removed.
    void sensor_changed(const std::string& uuid, const json& sensors);

private:
    // A room by its window count and, with one window, the window's direction.
    using Room = std::pair<int, int>;

    struct Entry;
    struct TimeOrder {
        bool operator()(const std::pair<double, Entry*>& a,
                        const std::pair<double, Entry*>& b) const;
    };
    using ByTime = std::set<std::pair<double, Entry*>, TimeOrder>;

    struct Entry {
        std::uint64_t id = 0;
        // The last point, by the loose rules for a member that is no readable series.
        std::optional<double> timestamp;
        std::optional<double> last_value;
        // What the series gives to its type's current value.
        std::optional<double> number;
        bool has_points = false;
        // Brightness only: the sensor and its room.
        std::optional<std::string> uuid;
        Room room{2, -1};
        ByTime::iterator at;
        bool in_recent = false;
        bool in_lights = false;
    };

    struct TypeEnds {
        bool brightness = false;
        std::unordered_map<std::string, Entry> entries;
        std::unordered_multimap<std::string, Entry*> by_uuid;
        ByTime by_time;
        std::multiset<double> newest;

        // The recency window: entries at or after `window_start`.
        double window_start = 0.0;
        ByTime::iterator recent_first;
        size_t recent_count = 0;
        series_ends::ExactSum recent_sum;
        std::multiset<double> recent_numbers;

        // The lights' freshness: entries no more than `lights_interval` before `lights_now`.
        double lights_now = 0.0;
        double lights_interval = 0.0;
        ByTime::iterator lights_first;
        std::map<Room, series_ends::RankedValues> rooms;
    };

    static Room room_of(const std::optional<std::string>& uuid, const json& sensors);
    TypeEnds& type_ends(const std::string& type);
    void read(Entry& entry, const Series& series, bool brightness, const json& sensors);
    void attach(TypeEnds& ends, Entry& entry);
    void detach(TypeEnds& ends, Entry& entry);
    void enter_recent(TypeEnds& ends, Entry& entry);
    void leave_recent(TypeEnds& ends, Entry& entry);
    void enter_lights(TypeEnds& ends, Entry& entry);
    void leave_lights(TypeEnds& ends, Entry& entry);
    void move_room(TypeEnds& ends, Entry& entry, const json& sensors);

    std::map<std::string, TypeEnds, std::less<>> m_types;
    std::uint64_t m_next_id = 0;
    bool m_rooms_stale = false;
};
