/*
 * Sends queued readings to the app over UDP and holds each one in a slot until it is acknowledged
 * or its tries run out. The calls have an order: open resolves the address and creates the slots,
 * check_app may then probe the app, and watch_with follows, because check_app swaps the first
 * slot's socket without registering the new one with epoll. After that the caller's event loop
 * drives it: fill starts readings on free slots, readable and expire end them through finish, and
 * next_timeout tells how long to wait. The now_ms arguments must share one clock, since deadlines
 * set in one call are compared in another.
 */
#include "AppLink.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace bridge {

namespace {

qint64 monotonic_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The length is tested first, so a failed recv (-1) never reaches memcmp. The match is exact: an
// ACK ending in "\r\n" has 5 bytes and does not count.
bool is_ack(const char* data, ssize_t n) {
    return n == 4 && std::memcmp(data, "ACK\n", 4) == 0;
}

} // namespace

AppLink::AppLink(const App& app, ReadingQueue& queue, LogFn log)
    : m_app(app), m_queue(queue), m_log(std::move(log)) {}

AppLink::~AppLink() {
    for (Slot& s : m_slots)
        if (s.fd >= 0)
            ::close(s.fd);
}

std::string AppLink::endpoint() const {
    return m_app.host + ":" + std::to_string(m_app.port);
}

bool AppLink::open(std::string& error) {
    addrinfo hints{};
    // The address family is left open, so the host may resolve to IPv4 or IPv6. The first address
    // found is the one used.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(m_app.port);
    const int rc = ::getaddrinfo(m_app.host.c_str(), port.c_str(), &hints, &found);
    if (rc != 0 || !found) {
        error = "cannot resolve the app's host " + m_app.host + ": " + ::gai_strerror(rc);
        return false;
    }
    std::memcpy(&m_address, found->ai_addr, found->ai_addrlen);
    m_address_length = found->ai_addrlen;
    ::freeaddrinfo(found);
    m_slots.resize(size_t(m_app.in_flight));
    for (Slot& s : m_slots) {
        s.fd = open_socket();
        if (s.fd < 0) {
            error = std::string("cannot open a UDP socket: ") + std::strerror(errno);
            return false;
        }
    }
    return true;
}

int AppLink::open_socket() {
    const int fd =
        ::socket(m_address.ss_family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_UDP);
    if (fd < 0)
        return -1;
    // Connected: the kernel passes on only datagrams from the app's address and port.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&m_address), m_address_length) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool AppLink::check_app(std::string& detail) {
    if (m_slots.empty())
        return false;
    const int fd = m_slots[0].fd;
    for (int attempt = 0; attempt < m_app.tries; ++attempt) {
        if (::send(fd, "LOST\n", 5, 0) != 5) {
            detail = std::strerror(errno);
            continue;
        }
        // Each try has a full window of its own, and poll waits only for what is left of it after
        // an unrelated datagram or a refusal. With 3 tries of 500 ms, a silent app blocks the
        // caller for about 1.5 s.
        const qint64 deadline = monotonic_ms() + m_app.ack_timeout_ms;
        for (qint64 now = monotonic_ms(); now < deadline; now = monotonic_ms()) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, int(deadline - now)) <= 0)
                break;
            char buffer[64];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (is_ack(buffer, n)) {
                // The other tries may still be answered: start afresh with a new socket.
                ::close(fd);
                m_slots[0].fd = open_socket();
                return m_slots[0].fd >= 0;
            }
            if (n < 0 && errno == ECONNREFUSED)
                detail = "nothing listens on that port";
        }
    }
    if (detail.empty())
        detail = "no answer to LOST";
    ::close(fd);
    m_slots[0].fd = open_socket();
    return false;
}

void AppLink::send(Slot& slot, qint64 now_ms) {
    ++slot.tries;
    ++m_sent;
    // A refused or full send counts as a try like a lost datagram: the deadline covers both.
    (void)::send(slot.fd, slot.datagram.data(), slot.datagram.size(), MSG_NOSIGNAL);
    slot.deadline_ms = now_ms + m_app.ack_timeout_ms;
}

void AppLink::watch_with(int epoll_fd, quint64 tag_base) {
    m_epoll = epoll_fd;
    m_tag_base = tag_base;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        epoll_event e{};
        e.events = EPOLLIN;
        // With a tag_base of 100, slot 2 reports its events as 102. The index stays valid when the
        // slot's socket is replaced.
        e.data.u64 = m_tag_base + i;
        ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_slots[i].fd, &e);
    }
}

void AppLink::replace_socket(size_t index) {
    Slot& slot = m_slots[index];
    ::close(slot.fd); // also leaves the epoll set
    slot.fd = open_socket();
    if (slot.fd < 0) {
        // The slot keeps fd at -1, and fill passes over it from then on.
        m_log("error", std::string("cannot open a UDP socket: ") + std::strerror(errno));
        return;
    }
    if (m_epoll >= 0) {
        epoll_event e{};
        e.events = EPOLLIN;
        e.data.u64 = m_tag_base + index;
        ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, slot.fd, &e);
    }
}

// Ends a reading whether it was acknowledged or dropped, so the queue gets the ticket back in both
// cases. The try count is cleared last because it decides whether the socket is replaced.
void AppLink::finish(size_t index) {
    Slot& slot = m_slots[index];
    m_queue.done(slot.ticket, slot.reading.uuid);
    slot.busy = false;
    if (slot.tries > 1)
        replace_socket(index);
    slot.tries = 0;
}

void AppLink::fill(qint64 now_ms) {
    for (Slot& s : m_slots) {
        if (s.busy || s.fd < 0)
            continue;
        // The ticket written here is the one finish hands back to the queue. When there is nothing
        // to take, the remaining slots are not tried.
        auto reading = m_queue.take(&s.ticket);
        if (!reading)
            return;
        s.reading = std::move(*reading);
        s.datagram = s.reading.datagram();
        s.busy = true;
        s.tries = 0;
        send(s, now_ms);
    }
}

void AppLink::readable(size_t index) {
    if (index >= m_slots.size())
        return;
    Slot& s = m_slots[index];
    char buffer[64];
    for (;;) {
        const ssize_t n = ::recv(s.fd, buffer, sizeof buffer, 0);
        if (n < 0)
            return; // EAGAIN, or ECONNREFUSED while the app is away: the deadline decides
        // An ACK on an idle slot is read and discarded. After finish the loop must end, as the
        // socket may have been replaced; epoll is level-triggered here, so datagrams still waiting
        // are reported again.
        if (is_ack(buffer, n) && s.busy) {
            ++m_acked;
            finish(index);
            return;
        }
    }
}

void AppLink::expire(qint64 now_ms, qint64 wall_now) {
    for (size_t i = 0; i < m_slots.size(); ++i) {
        Slot& s = m_slots[i];
        if (!s.busy || now_ms < s.deadline_ms)
            continue;
        // The send from fill is try 1. With a limit of 3, two resends follow here and the third
        // missed deadline drops the reading.
        if (s.tries < m_app.tries) {
            send(s, now_ms);
            continue;
        }
        ++m_dropped;
        // The log limit is kept per uuid and runs on wall_now, while the deadlines run on now_ms.
        const std::string key = "drop " + s.reading.uuid;
        const long long before = m_drop_lines.held_back(key);
        if (m_drop_lines.allow(key, wall_now)) {
            std::string line = "no ACK from the app at " + endpoint() + " after " +
                               std::to_string(s.tries) + " tries: dropped " +
                               s.datagram.substr(0, s.datagram.size() - 1);
            if (before > 0)
                line += " (and " + std::to_string(before) + " more of " + s.reading.uuid +
                        " in the last minute)";
            m_log("warning", line);
        }
        finish(i);
    }
}

int AppLink::next_timeout(qint64 now_ms) const {
    qint64 next = -1;
    for (const Slot& s : m_slots)
        if (s.busy && (next < 0 || s.deadline_ms < next))
            next = s.deadline_ms;
    if (next < 0)
        return -1;
    // A deadline of 1200 at time 1000 gives 200. At time 1300 it gives 0 and not -100, since a
    // negative timeout would make epoll_wait block without end.
    return int(std::max<qint64>(0, next - now_ms));
}

bool AppLink::idle() const {
    for (const Slot& s : m_slots)
        if (s.busy)
            return false;
    return true;
}

} // namespace bridge
