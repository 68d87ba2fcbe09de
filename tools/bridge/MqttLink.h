#pragma once

// The broker side, on the main loop's epoll set beside the sockets toward the app: one wake-up
// serves both, and a read takes every message the socket holds. Connects, reconnects with a
// growing delay (0.25 s doubling up to 30 s), subscribes again after each connect, answers
// QoS 1 and 2, pings when idle, and speaks TLS with a CA file (the peer and its host name are
// always checked).

#include "Config.h"
#include "Mapping.h"
#include "MqttWire.h"

#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <sys/socket.h>

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

namespace bridge {

class MqttLink {
public:
    using MessageFn = std::function<void(const Message&)>;
    using LogFn = std::function<void(const char* level, const std::string& line)>;

    MqttLink(const Broker& broker, size_t max_payload, std::vector<std::string> filters,
             MessageFn on_message, LogFn log);
    ~MqttLink();
    MqttLink(const MqttLink&) = delete;
    MqttLink& operator=(const MqttLink&) = delete;

    // Sets up TLS; false with the reason. The first connect is due at once.
    bool start(std::string& error);
    // The socket, whichever it is at the time, is watched by `epoll_fd` with the data `tag`.
    void watch_with(int epoll_fd, quint64 tag);
    // The socket is ready (`events` from epoll).
    void ready(std::uint32_t events, qint64 now_ms);
    // Connects when due, pings, notices a broker that went quiet.
    void tick(qint64 now_ms);
    // Milliseconds until tick() has something to do.
    int next_timeout(qint64 now_ms) const;
    // Says goodbye to the broker and closes.
    void stop();

private:
    enum class State { Waiting, Connecting, Handshake, Session };

    void connect_now(qint64 now_ms);
    bool try_next_address(qint64 now_ms);
    void connected_tcp(qint64 now_ms);
    void handshake(qint64 now_ms);
    void start_session();
    void read_all(qint64 now_ms);
    void on_packet(const mqtt::Packet& packet, qint64 now_ms, qint64 wall_now);
    void send(const std::string& bytes);
    void flush();
    void fail(const std::string& why, qint64 now_ms);
    void close_socket();
    void update_interest();
    bool tls_holds_input() const;
    std::string tls_error(int result) const;
    std::string endpoint() const;

    static constexpr qint64 MIN_RETRY_MS = 250;
    static constexpr qint64 MAX_RETRY_MS = 30000;
    static constexpr qint64 CONNECT_TIMEOUT_MS = 10000;
    static constexpr size_t READ_CHUNK = 64 * 1024;
    static constexpr size_t MAX_READ_PER_WAKE = 1024 * 1024; // then the app's side gets a turn

    Broker m_broker;
    std::vector<std::string> m_filters;
    MessageFn m_on_message;
    LogFn m_log;
    mqtt::Decoder m_decoder;

    SSL_CTX* m_tls = nullptr;
    SSL* m_ssl = nullptr;
    int m_fd = -1;
    int m_epoll = -1;
    quint64 m_tag = 0;
    std::uint32_t m_interest = 0;
    bool m_want_write = false; // TLS needs the socket writable to go on

    State m_state = State::Waiting;
    bool m_session_up = false; // the broker accepted the connection
    std::vector<sockaddr_storage> m_addresses;
    std::vector<socklen_t> m_address_lengths;
    size_t m_next_address = 0;
    std::string m_last_error;
    qint64 m_retry_at = 0;
    qint64 m_retry_delay = MIN_RETRY_MS;
    qint64 m_connect_deadline = 0;
    qint64 m_last_out = 0;
    qint64 m_last_in = 0;
    qint64 m_ping_sent = -1;
    qint64 m_now = 0;
    std::string m_failure;                      // set while packets are read; "-" when already said
    std::set<std::uint16_t> m_awaiting_release; // QoS 2 messages delivered, PUBREL to come

    std::vector<char> m_in;
    size_t m_in_length = 0;
    std::string m_out;
};

} // namespace bridge
