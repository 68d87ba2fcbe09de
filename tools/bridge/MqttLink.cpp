/*
 * Keeps one subscriber connection to an MQTT broker going, driven by ready() for epoll events and
 * tick() for the clock. A connection moves from Waiting through Connecting and, with TLS,
 * Handshake to Session, where m_session_up turns true once a CONNACK accepts it. Received bytes
 * gather in m_in, m_decoder cuts them into packets, and on_packet() appends the answers to m_out
 * for flush() to write. Connection errors end in fail(), which closes the socket, returns to
 * Waiting and sets the time of the next try. start() must succeed before the first tick().
 */
#include "MqttLink.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace bridge {

namespace {

bool is_ip_address(const std::string& host) {
    in6_addr any{};
    // An in6_addr has room for both results, 4 bytes for IPv4 and 16 for IPv6; the value itself is
    // not used.
    return ::inet_pton(AF_INET, host.c_str(), &any) == 1 ||
           ::inet_pton(AF_INET6, host.c_str(), &any) == 1;
}

std::string openssl_reason() {
    std::string text;
    // Runs until the queue is empty even after the text is found, so no old entry is left to be
    // taken for the cause of a later failure.
    while (const unsigned long code = ERR_get_error()) {
        if (!text.empty())
            continue; // the first says why; the rest are where it was passed on
        if (ERR_SYSTEM_ERROR(code)) {
            text = std::strerror(int(ERR_GET_REASON(code))); // a file that cannot be read
            continue;
        }
        const char* reason = ERR_reason_error_string(code);
        text = reason ? reason : "error " + std::to_string(code);
    }
    return text;
}

} // namespace

MqttLink::MqttLink(const Broker& broker, size_t max_payload, std::vector<std::string> filters,
                   MessageFn on_message, LogFn log)
    : m_broker(broker), m_filters(std::move(filters)), m_on_message(std::move(on_message)),
      m_log(std::move(log)), m_decoder(broker.protocol, max_payload),
      m_in(std::min(READ_CHUNK, m_decoder.buffer_limit())) {}

MqttLink::~MqttLink() {
    close_socket();
    if (m_tls)
        SSL_CTX_free(m_tls);
}

std::string MqttLink::endpoint() const {
    return m_broker.host + ":" + std::to_string(m_broker.port);
}

// connected_tcp() chooses TLS by m_tls and not by m_broker.tls, so the caller must not go on to
// tick() after a false return. A context left by a failed start is freed by the destructor.
bool MqttLink::start(std::string& error) {
    if (m_broker.tls) {
        m_tls = SSL_CTX_new(TLS_client_method());
        if (!m_tls) {
            error = "cannot set up TLS: " + openssl_reason();
            return false;
        }
        SSL_CTX_set_min_proto_version(m_tls, TLS1_2_VERSION);
        if (SSL_CTX_load_verify_locations(m_tls, m_broker.ca_file.c_str(), nullptr) != 1) {
            error = "cannot use the CA file " + m_broker.ca_file + ": " + openssl_reason();
            return false;
        }
        SSL_CTX_set_verify(m_tls, SSL_VERIFY_PEER, nullptr);
        // flush() erases what was sent from the front of m_out and send() may make it grow, so a
        // write that has to be repeated can come from another address. Without the moving-buffer
        // mode OpenSSL rejects such a retry.
        SSL_CTX_set_mode(m_tls,
                         SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    }
    m_state = State::Waiting;
    m_retry_at = 0;
    return true;
}

void MqttLink::watch_with(int epoll_fd, quint64 tag) {
    m_epoll = epoll_fd;
    m_tag = tag;
    update_interest();
}

// Must run after whatever changes m_state, m_want_write or m_out. Epoll is level-triggered here,
// so EPOLLOUT is asked for just while something waits to be written; otherwise an idle, writable
// socket would wake the loop again and again.
void MqttLink::update_interest() {
    if (m_fd < 0 || m_epoll < 0)
        return;
    std::uint32_t wanted = EPOLLIN;
    if (m_state == State::Connecting || m_want_write || !m_out.empty())
        wanted |= EPOLLOUT;
    if (wanted == m_interest)
        return;
    epoll_event e{};
    e.events = wanted;
    // m_interest is 0 for a socket not yet in the epoll set, which is why closing a watched socket
    // must reset it: the next one needs ADD, not MOD.
    e.data.u64 = m_tag;
    ::epoll_ctl(m_epoll, m_interest == 0 ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, m_fd, &e);
    m_interest = wanted;
}

void MqttLink::connect_now(qint64 now_ms) {
    m_addresses.clear();
    m_address_lengths.clear();
    m_next_address = 0;
    m_last_error.clear();
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_family = AF_UNSPEC;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(m_broker.port);
    const int rc = ::getaddrinfo(m_broker.host.c_str(), port.c_str(), &hints, &found);
    if (rc != 0 || !found) {
        fail(std::string("cannot resolve the host: ") + ::gai_strerror(rc), now_ms);
        return;
    }
    for (addrinfo* a = found; a; a = a->ai_next) {
        sockaddr_storage address{};
        std::memcpy(&address, a->ai_addr, a->ai_addrlen);
        m_addresses.push_back(address);
        m_address_lengths.push_back(a->ai_addrlen);
    }
    ::freeaddrinfo(found);
    // One deadline covers all the addresses, the TLS handshake and the wait for CONNACK: 10 s
    // together, not 10 s for each step.
    m_connect_deadline = now_ms + CONNECT_TIMEOUT_MS;
    if (!try_next_address(now_ms))
        fail(m_last_error, now_ms);
}

// Each address the name has, in turn ("localhost" may be ::1 first and the broker on 127.0.0.1).
bool MqttLink::try_next_address(qint64 now_ms) {
    // The index moves on before the attempt, so a later call from ready() goes on with the address
    // after the one that failed. True means that an attempt is under way or was dealt with, even
    // if connected_tcp() has already called fail(); the callers call fail() on false alone, so the
    // retry delay doubles once per round.
    while (m_next_address < m_addresses.size()) {
        const size_t i = m_next_address++;
        const auto* address = reinterpret_cast<const sockaddr*>(&m_addresses[i]);
        m_fd = ::socket(address->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (m_fd < 0) {
            m_last_error = std::strerror(errno);
            continue;
        }
        const int one = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (::connect(m_fd, address, m_address_lengths[i]) == 0) {
            connected_tcp(now_ms);
            return true;
        }
        if (errno == EINPROGRESS) {
            m_state = State::Connecting;
            update_interest();
            return true;
        }
        m_last_error = std::strerror(errno);
        ::close(m_fd);
        m_fd = -1;
    }
    return false;
}

void MqttLink::connected_tcp(qint64 now_ms) {
    if (!m_tls) {
        start_session();
        return;
    }
    m_ssl = SSL_new(m_tls);
    if (!m_ssl) {
        fail("TLS: " + openssl_reason(), now_ms);
        return;
    }
    SSL_set_fd(m_ssl, m_fd);
    // The name to check must be set before the handshake starts. An address is matched against the
    // certificate's IP entries and is not sent as the server name, since that TLS extension takes
    // host names and no address literals.
    if (is_ip_address(m_broker.host)) {
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(m_ssl), m_broker.host.c_str());
    } else {
        SSL_set_tlsext_host_name(m_ssl, m_broker.host.c_str());
        SSL_set1_host(m_ssl, m_broker.host.c_str());
    }
    SSL_set_connect_state(m_ssl);
    m_state = State::Handshake;
    handshake(now_ms);
}

void MqttLink::handshake(qint64 now_ms) {
    // SSL_get_error() also looks at the thread's error queue, so a leftover entry could turn a
    // plain "want read" into a failure. The reads and writes clear it for the same reason.
    ERR_clear_error();
    // Goes on where the last call stopped; ready() comes back here on each event until the
    // handshake is done or fails.
    const int r = SSL_connect(m_ssl);
    if (r == 1) {
        m_want_write = false;
        start_session();
        return;
    }
    const int e = SSL_get_error(m_ssl, r);
    if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) {
        m_want_write = e == SSL_ERROR_WANT_WRITE;
        update_interest();
        return;
    }
    fail("TLS: " + tls_error(r), now_ms);
}

// State::Session means that MQTT may flow, not that the broker has agreed: m_session_up stays
// false until CONNACK, and the connect deadline still applies. If flush() fails the socket is
// gone, and update_interest() then returns at once.
void MqttLink::start_session() {
    m_state = State::Session;
    m_last_out = m_now;
    m_last_in = m_now;
    send(mqtt::connect_packet(m_broker));
    flush();
    update_interest();
}

std::string MqttLink::tls_error(int result) const {
    // Must come before openssl_reason(), which empties the queue that SSL_get_error() consults.
    const int e = SSL_get_error(m_ssl, result);
    std::string text = openssl_reason();
    // A failed certificate check is added to the general reason, so that the log tells, for
    // example, an expired certificate from an unknown issuer.
    const long verify = SSL_get_verify_result(m_ssl);
    if (verify != X509_V_OK)
        text += std::string(text.empty() ? "" : ": ") + X509_verify_cert_error_string(verify);
    if (!text.empty())
        return text;
    if (e == SSL_ERROR_ZERO_RETURN || (e == SSL_ERROR_SYSCALL && errno == 0))
        return "the broker closed the connection";
    if (e == SSL_ERROR_SYSCALL)
        return std::strerror(errno);
    return "error " + std::to_string(e);
}

void MqttLink::ready(std::uint32_t events, qint64 now_ms) {
    m_now = now_ms;
    switch (m_state) {
    case State::Waiting:
        return;
    case State::Connecting: {
        int error = 0;
        socklen_t length = sizeof error;
        ::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &length);
        if (error == 0 && !(events & (EPOLLERR | EPOLLHUP))) {
            connected_tcp(now_ms);
            return;
        }
        m_last_error = std::strerror(error ? error : ECONNREFUSED);
        ::close(m_fd);
        m_fd = -1;
        m_interest = 0;
        if (!try_next_address(now_ms))
            fail(m_last_error, now_ms);
        return;
    }
    case State::Handshake:
        handshake(now_ms);
        return;
    case State::Session:
        // TLS may need to write before it can go on reading, so with m_want_write set a writable
        // socket also resumes the read. The state is checked again after each step because
        // read_all() and flush() can close the connection.
        if ((events & (EPOLLIN | EPOLLERR | EPOLLHUP)) || m_want_write)
            read_all(now_ms);
        if (m_state == State::Session && (events & EPOLLOUT))
            flush();
        if (m_state == State::Session)
            update_interest();
        return;
    }
}

void MqttLink::read_all(qint64 now_ms) {
    const qint64 wall_now = std::time(nullptr);
    size_t total = 0;
    // Stopping at the limit loses nothing: epoll reports a plain socket again while it holds data,
    // and bytes already decrypted are picked up by tick() through tls_holds_input().
    while (total < MAX_READ_PER_WAKE) {
        // Grows from 65,536 to 131,072 bytes and on, up to buffer_limit(). A buffer of that size
        // holds a whole packet or the head of an oversized one, so feed() frees some of it and the
        // room never stays 0, which recv() would answer with 0 as if the broker had closed.
        if (m_in_length == m_in.size())
            m_in.resize(std::min(m_in.size() * 2, m_decoder.buffer_limit()));
        char* at = m_in.data() + m_in_length;
        const size_t room = m_in.size() - m_in_length;
        ssize_t n;
        if (m_ssl) {
            ERR_clear_error();
            n = SSL_read(m_ssl, at, int(std::min<size_t>(room, 1 << 30)));
            if (n <= 0) {
                const int e = SSL_get_error(m_ssl, int(n));
                if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) {
                    m_want_write = e == SSL_ERROR_WANT_WRITE;
                    break;
                }
                fail(tls_error(int(n)), now_ms);
                return;
            }
        } else {
            n = ::recv(m_fd, at, room, 0);
            if (n == 0) {
                fail("the broker closed the connection", now_ms);
                return;
            }
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK)
                    break;
                fail(std::strerror(errno), now_ms);
                return;
            }
        }
        m_in_length += size_t(n);
        total += size_t(n);
        m_last_in = now_ms;
        bool ok = true;
        std::string error;
        // The packets' views point into m_in, so nothing may move or close the buffer during this
        // call. For that reason on_packet() queues answers and notes trouble in m_failure instead
        // of calling flush() or fail().
        const size_t used = m_decoder.feed(
            std::string_view(m_in.data(), m_in_length),
            [&](const mqtt::Packet& p) { on_packet(p, now_ms, wall_now); }, ok, error);
        if (!ok) {
            fail("the broker sent " + error, now_ms);
            return;
        }
        if (!m_failure.empty()) {
            // Taken out and cleared before fail(), because on_packet() ignores packets while
            // m_failure is set and would do so in the next session too.
            const std::string why = std::move(m_failure);
            m_failure.clear();
            fail(why, now_ms);
            return;
        }
        // Moves an incomplete packet to the front, where the next feed() expects its first byte.
        std::memmove(m_in.data(), m_in.data() + used, m_in_length - used);
        m_in_length -= used;
    }
    // Sends the answers to everything read in this wake together.
    flush();
}

void MqttLink::on_packet(const mqtt::Packet& p, qint64 now_ms, qint64 wall_now) {
    if (!m_failure.empty())
        return;       // the connection ends with what came before
    m_ping_sent = -1; // whatever the broker says shows it is there
    if (!m_session_up) {
        if (p.type != mqtt::CONNACK) {
            m_failure = "the broker spoke before accepting the connection";
            return;
        }
        if (p.code != 0) {
            // Wrong user or password, client id taken, protocol not spoken: tried again after
            // the delay, which a changed broker setting may need.
            m_log("error", "the broker at " + endpoint() + " refused the connection: " +
                               mqtt::refusal(p.code, m_broker.protocol));
            // The refusal is logged already; "-" keeps fail() from logging it a second time while
            // the delay still grows.
            m_failure = "-";
            return;
        }
        m_session_up = true;
        m_retry_delay = MIN_RETRY_MS; // a connection that held starts the delays afresh
        m_log("info", "connected to the broker at " + endpoint() + (m_tls ? " (TLS)" : "") +
                          (m_broker.protocol == 5 ? ", MQTT 5" : ", MQTT 3.1.1"));
        // One request for all filters, so one answer says they all hold again.
        if (!m_filters.empty())
            send(mqtt::subscribe_packet(1, m_filters, m_broker.qos, m_broker.protocol));
        return;
    }
    switch (p.type) {
    case mqtt::PUBLISH: {
        if (p.qos == 1) {
            send(mqtt::answer_packet(mqtt::PUBACK, p.id));
        } else if (p.qos == 2) {
            send(mqtt::answer_packet(mqtt::PUBREC, p.id));
            // If id 7 comes twice before its PUBREL, both copies get a PUBREC but m_on_message
            // runs once. PUBREL removes the id, so the broker may use it again for a new message.
            if (!m_awaiting_release.insert(p.id).second)
                return; // sent again before our PUBREC arrived: taken already
        }
        m_on_message({p.topic, p.payload, p.retained, p.oversized, wall_now});
        return;
    }
    case mqtt::PUBREL:
        m_awaiting_release.erase(p.id);
        send(mqtt::answer_packet(mqtt::PUBCOMP, p.id));
        return;
    case mqtt::SUBACK:
        // The codes come in the order of the filters in the request, so code i belongs to
        // m_filters[i]; 0x80 and above mean refusal.
        for (size_t i = 0; i < p.payload.size(); ++i)
            if (std::uint8_t(p.payload[i]) >= 0x80)
                m_log("error", "the broker refused the subscription to " +
                                   (i < m_filters.size() ? m_filters[i] : std::string("?")));
        m_log("info", "subscribed to " + std::to_string(m_filters.size()) + " topic filters");
        return;
    case mqtt::DISCONNECT:
        m_failure = "the broker ended the session: " +
                    (p.code == 0 ? std::string("no reason given")
                                 : mqtt::refusal(p.code, m_broker.protocol));
        return;
    default:
        (void)now_ms;
        return;
    }
}

void MqttLink::send(const std::string& bytes) {
    m_out += bytes;
}

void MqttLink::flush() {
    size_t done = 0;
    while (done < m_out.size()) {
        const size_t left = m_out.size() - done;
        if (m_ssl) {
            ERR_clear_error();
            const int n =
                SSL_write(m_ssl, m_out.data() + done, int(std::min<size_t>(left, 1 << 30)));
            if (n <= 0) {
                const int e = SSL_get_error(m_ssl, n);
                if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE)
                    break;
                m_out.clear();
                fail(tls_error(n), m_now);
                return;
            }
            done += size_t(n);
        } else {
            // MSG_NOSIGNAL makes a write to a closed connection return EPIPE instead of raising
            // SIGPIPE, which would end the process by default.
            const ssize_t n = ::send(m_fd, m_out.data() + done, left, MSG_NOSIGNAL);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK)
                    break;
                m_out.clear();
                fail(std::strerror(errno), m_now);
                return;
            }
            done += size_t(n);
        }
        m_last_out = m_now;
    }
    // What the socket did not take stays at the front for the next flush(), and update_interest()
    // asks for EPOLLOUT as long as it is there.
    m_out.erase(0, done);
}

// m_session_up tells a lost connection from a failed attempt; close_socket() leaves it alone so
// that it can be read here. Repeated failures wait 250, 500, 1000 and so on to 16000 ms, then
// 30000 ms, as 32000 is cut to the maximum. A lost session starts again at 250 ms.
void MqttLink::fail(const std::string& why, qint64 now_ms) {
    close_socket();
    if (m_session_up) {
        m_session_up = false;
        m_retry_delay = MIN_RETRY_MS;
        m_log("warning", "lost the broker at " + endpoint() + " (" + why + "); reconnecting");
    } else if (why != "-") {
        m_log("warning", "cannot reach the broker at " + endpoint() + " (" + why +
                             "); trying again in " + std::to_string(m_retry_delay) + " ms");
    }
    m_retry_at = now_ms + m_retry_delay;
    m_retry_delay = std::min(m_retry_delay * 2, MAX_RETRY_MS);
}

void MqttLink::close_socket() {
    if (m_ssl) {
        SSL_free(m_ssl);
        m_ssl = nullptr;
    }
    if (m_fd >= 0)
        ::close(m_fd); // also leaves the epoll set
    m_fd = -1;
    m_interest = 0;
    m_want_write = false;
    m_state = State::Waiting;
    m_in_length = 0;
    m_out.clear();
    // Drops the count of oversized bytes still to pass over, which would otherwise swallow the
    // start of the next connection.
    m_decoder.reset();
    m_awaiting_release.clear();
    m_ping_sent = -1;
}

// TLS may hold decrypted bytes the socket no longer signals when a read stopped at its share.
bool MqttLink::tls_holds_input() const {
    return m_state == State::Session && m_ssl && SSL_pending(m_ssl) > 0;
}

void MqttLink::tick(qint64 now_ms) {
    m_now = now_ms;
    if (tls_holds_input()) {
        read_all(now_ms);
        if (m_state == State::Session)
            update_interest();
    }
    if (m_state == State::Waiting) {
        if (now_ms >= m_retry_at)
            connect_now(now_ms);
        return;
    }
    if (!m_session_up) {
        if (now_ms >= m_connect_deadline)
            fail("no answer in " + std::to_string(CONNECT_TIMEOUT_MS / 1000) + " s", now_ms);
        return;
    }
    if (m_broker.keepalive <= 0)
        return;
    const qint64 period = qint64(m_broker.keepalive) * 1000;
    // With a keepalive of 60 and the last write at 0 ms, the ping goes out at 60000 and the
    // connection is given up at 120000, unless a packet of any type arrives and on_packet() sets
    // m_ping_sent back to -1.
    if (m_ping_sent >= 0 && now_ms - m_ping_sent >= period) {
        fail("no answer to a ping in " + std::to_string(m_broker.keepalive) + " s", now_ms);
        return;
    }
    if (m_ping_sent < 0 && now_ms - m_last_out >= period) {
        send(mqtt::ping_packet());
        // Set before flush(), so that the reset in close_socket() stands if the write fails.
        m_ping_sent = now_ms;
        flush();
        if (m_state == State::Session)
            update_interest();
    }
}

// Mirrors the deadlines of tick() and must change with it. -1 means that nothing is due, as
// epoll_wait() understands it. A deadline already past gives 0, and the cap of 60000 keeps the
// result within an int.
int MqttLink::next_timeout(qint64 now_ms) const {
    if (tls_holds_input())
        return 0;
    qint64 due = -1;
    if (m_state == State::Waiting) {
        due = m_retry_at;
    } else if (!m_session_up) {
        due = m_connect_deadline;
    } else if (m_broker.keepalive > 0) {
        const qint64 period = qint64(m_broker.keepalive) * 1000;
        due = m_ping_sent >= 0 ? m_ping_sent + period : m_last_out + period;
    }
    if (due < 0)
        return -1;
    return int(std::clamp<qint64>(due - now_ms, 0, 60000));
}

// DISCONNECT is sent just when the broker had accepted the session, with one attempt to write it.
// The state ends as Waiting, so a later tick() would connect again; the caller must stop calling
// it.
void MqttLink::stop() {
    if (m_session_up && m_fd >= 0) {
        m_session_up = false;
        m_out = mqtt::disconnect_packet();
        flush();
        if (m_ssl && m_fd >= 0)
            SSL_shutdown(m_ssl);
    }
    m_session_up = false;
    close_socket();
}

} // namespace bridge
