/*
 * Keeps the readings of one uuid in order by handing them out one at a time, and holds back
 * repeated log lines. push() stores a reading under its uuid, take() puts the front uuid in
 * flight, and done() has to follow, since until then that uuid's later readings stay back. An
 * entry is listed in m_ready exactly when it has a reading waiting and none in flight, and push(),
 * take() and finish() keep that true together.
 */
#include "ReadingQueue.h"

namespace bridge {

bool ReadingQueue::push(Reading reading) {
    if (m_waiting >= m_capacity)
        return false;
    PerUuid& entry = m_uuids[reading.uuid];
    // Tested before the reading is added: afterwards the entry would no longer look idle and would
    // not be listed.
    if (!entry.in_flight && entry.waiting.empty())
        m_ready.push_back(&entry);
    entry.waiting.push_back(std::move(reading));
    ++m_waiting;
    return true;
}

std::optional<Reading> ReadingQueue::take(Ticket* ticket) {
    if (m_ready.empty())
        return std::nullopt;
    PerUuid& entry = *m_ready.front();
    m_ready.pop_front();
    Reading reading = std::move(entry.waiting.front());
    entry.waiting.pop_front();
    entry.in_flight = true;
    --m_waiting;
    if (ticket)
        ticket->m_entry = &entry;
    return reading;
}

void ReadingQueue::done(const std::string& uuid) {
    const auto it = m_uuids.find(uuid);
    if (it != m_uuids.end())
        finish(it->second, uuid);
}

void ReadingQueue::done(Ticket& ticket, const std::string& uuid) {
    if (ticket.m_entry)
        finish(*ticket.m_entry, uuid);
    ticket.m_entry = nullptr;
}

void ReadingQueue::finish(PerUuid& entry, const std::string& uuid) {
    if (!entry.in_flight)
        return;
    entry.in_flight = false;
    // Goes to the back, so a busy uuid lets the others go first.
    if (!entry.waiting.empty())
        m_ready.push_back(&entry);
    else if (m_uuids.size() > MAX_IDLE_UUIDS)
        m_uuids.erase(uuid); // idle, so neither among m_ready nor held by a ticket
}

bool LogLimiter::allow(const std::string& key, qint64 now) {
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        if (m_entries.size() >= m_max_keys) {
            for (auto e = m_entries.begin(); e != m_entries.end();)
                e = now - e->second.last >= m_period ? m_entries.erase(e) : std::next(e);
            if (m_entries.size() >= m_max_keys)
                return false; // a flood of new keys: what is remembered already speaks for it
        }
        m_entries[key] = Entry{now, 0};
        return true;
    }
    if (now - it->second.last >= m_period) {
        it->second = Entry{now, 0};
        return true;
    }
    ++it->second.held_back;
    return false;
}

long long LogLimiter::held_back(const std::string& key) const {
    const auto it = m_entries.find(key);
    return it == m_entries.end() ? 0 : it->second.held_back;
}

} // namespace bridge
