#include "singletons/SensorUDPServer.h"

#include "platform/Log.h"
#include "platform/Text.h"
#include "platform/WallClockWatch.h"
#include "singletons/DatagramGrammar.h"

#include <QVariant>

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>

namespace {

constexpr char ACK[] = "ACK\n";
// A burst of a thousand small datagrams overflows the kernel's default receive buffer.
constexpr int RECEIVE_BUFFER_BYTES = 4 * 1024 * 1024;

std::string address_text(const QHostAddress& address) {
    // A dual-stack socket sees IPv4 senders as ::ffff:a.b.c.d; they are known by the plain form.
    bool is_v4 = false;
    const quint32 v4 = address.toIPv4Address(&is_v4);
    if (is_v4)
        return sformat("%u.%u.%u.%u", (v4 >> 24) & 0xff, (v4 >> 16) & 0xff, (v4 >> 8) & 0xff,
                       v4 & 0xff);
    return to_std(address.toString());
}

quint16 port_of(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    return 0;
}

bool is_ascii(const char* bytes, qint64 size) {
    for (qint64 i = 0; i < size; ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
    return true;
}

std::string_view trim_blanks_and_controls(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32)
        --end;
    return text.substr(begin, end - begin);
}

} // namespace

SensorUDPServer::SensorUDPServer(SensorManager& sensors, const Clock& clock, FrameLoop& frame_loop,
                                 quint16 port, QObject* parent)
    : QObject(parent), m_sensors(sensors), m_clock(clock), m_frame_loop(frame_loop),
      m_requested_port(port), m_buffer(size_t(READ_BATCH) * SLOT_BYTES),
      m_batch_peers(size_t(READ_BATCH)), m_batch_headers(size_t(READ_BATCH)),
      m_batch_iovecs(size_t(READ_BATCH)) {
    for (size_t i = 0; i < size_t(READ_BATCH); ++i)
        m_batch_iovecs[i] = iovec{m_buffer.data() + i * SLOT_BYTES, SLOT_BYTES};
    m_frame_loop.add(this);
}

SensorUDPServer::~SensorUDPServer() {
    m_frame_loop.remove(this);
}

bool SensorUDPServer::start() {
    m_started = true;
    return bind_port(true);
}

bool SensorUDPServer::bind_port(bool log_failure) {
    m_since_bind_attempt = 0.0;
    // No address sharing: a second receiver on the port must fail loudly, not steal datagrams.
    if (!m_socket.bind(QHostAddress::Any, m_requested_port, QAbstractSocket::DontShareAddress)) {
        m_sensors.set_receiver_state(false, m_requested_port);
        if (log_failure)
            Log::error(sformat("Error listening UDP port %u", unsigned(m_requested_port)));
        return false;
    }
    m_listening = true;
    m_socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption,
                             QVariant(RECEIVE_BUFFER_BYTES));
    Log::info(sformat("UDP server listening on port %u", unsigned(m_socket.localPort())));
    m_sensors.set_receiver_state(true, m_socket.localPort());
    return true;
}

void SensorUDPServer::set_max_datagrams_per_frame(int cap) {
    m_max_datagrams_per_frame = std::max(1, cap);
}

quint16 SensorUDPServer::port() const {
    return m_listening ? m_socket.localPort() : 0;
}

bool SensorUDPServer::has_waiting_datagrams() const {
    return m_listening && m_socket.hasPendingDatagrams();
}

void SensorUDPServer::process(double delta) {
    if (!m_held.empty())
        release_held();
    if (!m_listening) {
        m_since_bind_attempt += delta;
        if (m_started && m_since_bind_attempt >= BIND_RETRY_SECONDS)
            bind_port(false);
        return;
    }
    const int fd = int(m_socket.socketDescriptor());
    for (int taken = 0; taken < m_max_datagrams_per_frame;) {
        const int want = std::min(READ_BATCH, m_max_datagrams_per_frame - taken);
        for (int i = 0; i < want; ++i) {
            msghdr& header = m_batch_headers[size_t(i)].msg_hdr;
            header = msghdr{};
            header.msg_name = &m_batch_peers[size_t(i)].address;
            header.msg_namelen = sizeof(sockaddr_storage);
            header.msg_iov = &m_batch_iovecs[size_t(i)];
            header.msg_iovlen = 1;
        }
        const int got =
            ::recvmmsg(fd, m_batch_headers.data(), unsigned(want), MSG_DONTWAIT, nullptr);
        if (got <= 0)
            break; // nothing waiting (or the socket failed; the next frame tries again)
        for (int i = 0; i < got; ++i) {
            Peer& peer = m_batch_peers[size_t(i)];
            peer.length = m_batch_headers[size_t(i)].msg_hdr.msg_namelen;
            take_datagram(m_buffer.data() + size_t(i) * SLOT_BYTES,
                          m_batch_headers[size_t(i)].msg_len, peer);
        }
        taken += got;
        if (got < want)
            break;
    }
    if (!received_data.empty() &&
        m_clock.tick_msecs() - last_packet_recieved_at_msecs > MAX_MSEC_BETWEEN_MESSAGE_PACKAGES) {
        while (!received_data.empty())
            flush(received_data.begin(), false);
    }
    send_queued_acks();
}

void SensorUDPServer::take_datagram(std::string_view bytes, const QHostAddress& from,
                                    quint16 port) {
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_port = htons(port);
    in.sin_addr.s_addr = htonl(from.toIPv4Address());
    Peer peer;
    std::memcpy(&peer.address, &in, sizeof in);
    peer.length = sizeof in;
    take_datagram(bytes.data(), bytes.size(), peer);
}

void SensorUDPServer::take_datagram(const char* bytes, size_t size, const Peer& peer) {
    last_packet_recieved_at_msecs = m_clock.tick_msecs();
    const std::string_view raw(bytes, size);
    const QHostAddress address(reinterpret_cast<const sockaddr*>(&peer.address));
    const std::string ip = address_text(address);
    std::string key = ip + ":" + std::to_string(port_of(peer.address));
    Log::info(sformat("Got data from client %s", key.c_str()));

    auto found = m_pending_by_key.find(key);
    PendingList::iterator entry;
    if (found == m_pending_by_key.end()) {
        if (received_data.size() >= MAX_PENDING_SENDERS)
            flush(received_data.begin(), false);
        received_data.push_back(Pending{key, ip, peer, {}});
        entry = std::prev(received_data.end());
        m_pending_by_key.emplace(std::move(key), entry);
    } else {
        entry = found->second;
    }
    // Bytes are joined as they come and decoded once the text is handled, so a character split
    // over two datagrams survives.
    entry->data.append(raw);
    m_pending_bytes += raw.size();

    if (!entry->data.empty() && entry->data.back() == '\n')
        flush(entry, true);
    else if (entry->data.size() > MAX_PENDING_TEXT_BYTES)
        flush(entry, false);
    // Over the total, the oldest texts go first, as they would at the sender cap.
    while (m_pending_bytes > m_max_total_pending && !received_data.empty())
        flush(received_data.begin(), false);
}

void SensorUDPServer::flush(PendingList::iterator entry, bool trimmed) {
    // Unlinked before handling, so nothing done while handling can see a half-dropped entry.
    Pending pending = std::move(*entry);
    m_pending_bytes -= pending.data.size();
    m_pending_by_key.erase(pending.key);
    received_data.erase(entry);
    // Invalid UTF-8 becomes replacement characters before anything reaches a record or a log.
    if (!is_ascii(pending.data.data(), qint64(pending.data.size())))
        pending.data = valid_utf8(pending.data);
    const std::string_view text =
        trimmed ? trim_blanks_and_controls(pending.data) : std::string_view(pending.data);
    handle_text(text, pending.ip, pending.peer);
}

void SensorUDPServer::handle_text(std::string_view text, const std::string& ip, const Peer& peer) {
    if (text == "LOST") {
        Log::info(sformat("Responded to LOST message coming from a sensor with IP %s", ip.c_str()));
        send_ack(peer);
        return;
    }
    if (text == "ACK")
        return;
    const qint64 now = m_clock.unix_time();
    const bool clock_set = WallClockWatch::is_valid_time(now);
    if (clock_set && !m_held.empty())
        release_held();
    // Unset, the clock stamps nothing: a stamp of 0 is one the reading did not bring, as every
    // stamp a datagram may carry is a valid time.
    if (auto reading = DatagramGrammar::parse_reading(text, clock_set ? now : 0)) {
        if (reading->timestamp == 0)
            hold(std::move(*reading), ip);
        else
            m_sensors.record_measurement_value(ip, reading->type, reading->uuid, reading->code,
                                               reading->value, reading->timestamp);
    }
    send_ack(peer);
}

void SensorUDPServer::hold(DatagramGrammar::Reading reading, const std::string& ip) {
    if (m_held.empty() && !m_dropped_held)
        Log::warning(sformat("The wall clock reads %lld, before %lld: readings without a "
                             "timestamp are held until it is set",
                             static_cast<long long>(m_clock.unix_time()),
                             static_cast<long long>(WallClockWatch::EARLIEST_VALID_TIME)));
    m_held.push_back(Held{std::move(reading), ip, m_clock.tick_msecs()});
    release_held();
}

void SensorUDPServer::release_held() {
    const qint64 tick = m_clock.tick_msecs();
    const qint64 wall = m_clock.unix_time_msecs();
    if (WallClockWatch::is_valid_time(m_clock.unix_time())) {
        const size_t count = m_held.size();
        // Taken off the queue first: recording may log, and nothing may see it half released.
        std::deque<Held> held = std::move(m_held);
        m_held.clear();
        m_dropped_held = false;
        Log::info(sformat("The wall clock is set (%lld): %zu held readings are recorded, each "
                          "stamped by its age",
                          static_cast<long long>(wall / 1000), count));
        for (Held& h : held) {
            const qint64 stamp = std::max(WallClockWatch::EARLIEST_VALID_TIME,
                                          (wall - (tick - h.tick_msecs)) / 1000);
            m_sensors.record_measurement_value(h.ip, h.reading.type, h.reading.uuid, h.reading.code,
                                               h.reading.value, stamp);
        }
        return;
    }
    size_t dropped = 0;
    while (!m_held.empty() && (m_held.size() > MAX_HELD_READINGS ||
                               tick - m_held.front().tick_msecs > MAX_HELD_MSECS)) {
        m_held.pop_front();
        ++dropped;
    }
    if (dropped > 0 && !m_dropped_held) {
        m_dropped_held = true;
        Log::warning(sformat("The wall clock is still not set: readings held for more than %lld s "
                             "are dropped until it is",
                             static_cast<long long>(MAX_HELD_MSECS / 1000)));
    }
}

void SensorUDPServer::send_ack(const Peer& peer) {
    m_ack_queue.push_back(peer);
}

void SensorUDPServer::send_queued_acks() {
    if (m_ack_queue.empty())
        return;
    // sendmmsg only reads the bytes; iovec merely lacks the const.
    iovec ack{const_cast<char*>(ACK), sizeof ACK - 1};
    const int fd = int(m_socket.socketDescriptor());
    std::vector<mmsghdr> headers(std::min<size_t>(m_ack_queue.size(), 64));
    for (size_t sent = 0; sent < m_ack_queue.size();) {
        const size_t count = std::min(headers.size(), m_ack_queue.size() - sent);
        for (size_t i = 0; i < count; ++i) {
            msghdr& header = headers[i].msg_hdr;
            header = msghdr{};
            header.msg_name = &m_ack_queue[sent + i].address;
            header.msg_namelen = m_ack_queue[sent + i].length;
            header.msg_iov = &ack;
            header.msg_iovlen = 1;
        }
        const int done = ::sendmmsg(fd, headers.data(), unsigned(count), MSG_DONTWAIT);
        // A failed answer is not reported; skip the one that failed and go on.
        sent += done > 0 ? size_t(done) : 1;
    }
    m_ack_queue.clear();
}
