#pragma once

// The readings on their way to the app. The app turns meter readings into differences from the
// previous one, so the readings of one uuid must arrive in order: at most one of them is in
// flight at a time, while other uuids' readings go out beside it. Bounded: a full queue refuses
// new readings rather than grow.

#include "Mapping.h"

#include <deque>
#include <optional>
#include <string>
#include <unordered_map>

namespace bridge {

class ReadingQueue {
    struct PerUuid;

public:
    // A taken reading's place, which done() then needs no look-up to find.
    class Ticket {
        friend class ReadingQueue;
        PerUuid* m_entry = nullptr;
    };

    explicit ReadingQueue(size_t capacity) : m_capacity(capacity) {}

    // False (and the reading dropped) when the queue holds its capacity.
    bool push(Reading reading);
    // The oldest waiting reading whose uuid has none in flight; its uuid is in flight from now.
    std::optional<Reading> take(Ticket* ticket = nullptr);
    // The reading in flight for `uuid` was answered or given up.
    void done(const std::string& uuid);
    void done(Ticket& ticket, const std::string& uuid);

    size_t waiting() const { return m_waiting; }

private:
    struct PerUuid {
        std::deque<Reading> waiting;
        bool in_flight = false;
    };
    void finish(PerUuid& entry, const std::string& uuid);

    static constexpr size_t MAX_IDLE_UUIDS = 4096;
    size_t m_capacity;
    size_t m_waiting = 0;
    std::unordered_map<std::string, PerUuid> m_uuids; // its entries stay where they are
    std::deque<PerUuid*> m_ready; // entries with a reading waiting and none in flight
};

// At most one log line per key per period; bounded in the keys it remembers.
class LogLimiter {
public:
    LogLimiter(qint64 period_seconds, size_t max_keys = 10000)
        : m_period(period_seconds), m_max_keys(max_keys) {}

    // True when a line about `key` may be written at `now`; counts the lines held back.
    bool allow(const std::string& key, qint64 now);
    // Lines held back for `key` since its last allowed one (read before allow()).
    long long held_back(const std::string& key) const;

private:
    struct Entry {
        qint64 last = 0;
        long long held_back = 0;
    };
    qint64 m_period;
    size_t m_max_keys;
    std::unordered_map<std::string, Entry> m_entries;
};

} // namespace bridge
