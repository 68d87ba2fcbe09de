#pragma once

// The app side: readings go out as UDP datagrams, each on a socket of its own until the app's
// "ACK\n" for it comes back on that socket, so an answer always belongs to one reading. A reading
// is sent again after ack_timeout_ms, up to `tries` times in all, and then dropped. A socket
// that sent a reading more than once is replaced afterwards, so a late answer to an earlier try
// cannot be taken for the answer to the next reading.

#include "Config.h"
#include "ReadingQueue.h"

#include <netinet/in.h>

#include <functional>
#include <string>
#include <vector>

namespace bridge {

class AppLink {
public:
    using LogFn = std::function<void(const char* level, const std::string& line)>;

    AppLink(const App& app, ReadingQueue& queue, LogFn log);
    ~AppLink();
    AppLink(const AppLink&) = delete;
    AppLink& operator=(const AppLink&) = delete;

    // Resolves the app's address and opens the sockets; false with the reason.
    bool open(std::string& error);
    // Sends "LOST\n" and waits for the "ACK\n" (all tries): whether the app is there.
    bool check_app(std::string& detail);

    // Sends queued readings on idle sockets.
    void fill(qint64 now_ms);
    // The sockets are watched by `epoll_fd`, each event's data being its index plus `tag_base`;
    // `readable` takes the answers on one of them.
    void watch_with(int epoll_fd, quint64 tag_base);
    void readable(size_t index);
    // Resends or gives up the readings whose answer is late.
    void expire(qint64 now_ms, qint64 wall_now);
    // Milliseconds until the next resend is due, or -1 when nothing waits for an answer.
    int next_timeout(qint64 now_ms) const;
    bool idle() const;

    long long sent() const { return m_sent; }
    long long acked() const { return m_acked; }
    long long dropped() const { return m_dropped; }
    std::string endpoint() const;

private:
    struct Slot {
        int fd = -1;
        bool busy = false;
        Reading reading;
        ReadingQueue::Ticket ticket;
        std::string datagram;
        int tries = 0;
        qint64 deadline_ms = 0;
    };
    int open_socket();
    void replace_socket(size_t index);
    void send(Slot& slot, qint64 now_ms);
    void finish(size_t index);

    App m_app;
    ReadingQueue& m_queue;
    LogFn m_log;
    sockaddr_storage m_address{};
    socklen_t m_address_length = 0;
    std::vector<Slot> m_slots;
    int m_epoll = -1;
    quint64 m_tag_base = 0;
    LogLimiter m_drop_lines{60};
    long long m_sent = 0;
    long long m_acked = 0;
    long long m_dropped = 0;
};

} // namespace bridge
