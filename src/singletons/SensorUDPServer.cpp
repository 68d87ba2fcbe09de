#include "singletons/SensorUDPServer.h"

#include "platform/Log.h"
#include "platform/Text.h"

#include <QVariant>

#include <charconv>
#include <algorithm>
#include <arpa/inet.h>
#include <cmath>

namespace {

constexpr qint64 MIN_TIMESTAMP = 1588933916;
constexpr qint64 TIMESTAMP_LIMIT = 4294967295; // first value out of range
constexpr char ACK[] = "ACK\n";
// A burst of a thousand small datagrams overflows the kernel's default receive buffer.
constexpr int RECEIVE_BUFFER_BYTES = 4 * 1024 * 1024;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A whole number: optional sign, then decimal digits only. Digit strings no 64-bit integer can
// hold are not whole numbers here.
std::optional<qint64> parse_whole(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        if (!is_digit(text[i]))
            return std::nullopt;
        const int digit = text[i] - '0';
        if (__builtin_mul_overflow(value, 10, &value) ||
            __builtin_sub_overflow(value, digit, &value)) // negative side holds one more
            return std::nullopt;
    }
    if (!negative) {
        if (value == std::numeric_limits<qint64>::min())
            return std::nullopt;
        value = -value;
    }
    return value;
}

// A decimal number: optional sign, digits with at most one decimal point among or after them
// (".5" and "5." are numbers, "." is not), then optionally "e", an optional sign and digits.
// The exponent marker is the lower-case "e" the sensors write; "E", blanks around the number,
// "nan", "inf", hexadecimal and values beyond the range of a real (1e999) are refused. A value
// too small for a real reads as the nearest one it can hold (1e-400 is 0).
std::optional<double> parse_real(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (is_digit(text[i]))
            ++digits;
        else if (text[i] == '.' && !point)
            point = true;
        else
            break;
    }
    if (digits == 0)
        return std::nullopt;
    if (i < text.size()) {
        if (text[i] != 'e')
            return std::nullopt;
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        const size_t exponent_begin = i;
        while (i < text.size() && is_digit(text[i]))
            ++i;
        if (i == exponent_begin || i != text.size())
            return std::nullopt;
    }
    // from_chars takes no '+' and never reads the locale's decimal separator.
    const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
    const char* end = text.data() + text.size();
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec == std::errc::result_out_of_range) {
        // Either overflow or underflow; a wider real tells them apart.
        long double wide = 0.0L;
        auto [wide_ptr, wide_ec] = std::from_chars(begin, end, wide);
        if (wide_ec != std::errc() || wide_ptr != end ||
            !(std::fabs(wide) <= std::numeric_limits<double>::max()))
            return std::nullopt;
        value = double(wide);
    } else if (ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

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

SensorUDPServer::~SensorUDPServer() { m_frame_loop.remove(this); }

bool SensorUDPServer::start() {
    // No address sharing: a second receiver on the port must fail loudly, not steal datagrams.
    m_listening = m_socket.bind(QHostAddress::Any, m_requested_port,
                                QAbstractSocket::DontShareAddress);
    if (!m_listening) {
        Log::error(sformat("Error listening UDP port %u", unsigned(m_requested_port)));
        return false;
    }
    m_socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption,
                             QVariant(RECEIVE_BUFFER_BYTES));
    Log::info(sformat("UDP server listening on port %u", unsigned(m_socket.localPort())));
    return true;
}

quint16 SensorUDPServer::port() const { return m_listening ? m_socket.localPort() : 0; }

bool SensorUDPServer::has_waiting_datagrams() const {
    return m_listening && m_socket.hasPendingDatagrams();
}

void SensorUDPServer::process(double) {
    if (!m_listening)
        return;
    const int fd = int(m_socket.socketDescriptor());
    for (int taken = 0; taken < MAX_DATAGRAMS_PER_FRAME;) {
        const int want = std::min(READ_BATCH, MAX_DATAGRAMS_PER_FRAME - taken);
        for (int i = 0; i < want; ++i) {
            msghdr& header = m_batch_headers[size_t(i)].msg_hdr;
            header = msghdr{};
            header.msg_name = &m_batch_peers[size_t(i)].address;
            header.msg_namelen = sizeof(sockaddr_storage);
            header.msg_iov = &m_batch_iovecs[size_t(i)];
            header.msg_iovlen = 1;
        }
        const int got = ::recvmmsg(fd, m_batch_headers.data(), unsigned(want), MSG_DONTWAIT, nullptr);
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

    if (!entry->data.empty() && entry->data.back() == '\n')
        flush(entry, true);
    else if (entry->data.size() > MAX_PENDING_TEXT_BYTES)
        flush(entry, false);
}

void SensorUDPServer::flush(PendingList::iterator entry, bool trimmed) {
    // Unlinked before handling, so nothing done while handling can see a half-dropped entry.
    Pending pending = std::move(*entry);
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
    if (auto reading = parse_reading(text, m_clock.unix_time()))
        m_sensors.record_measurement_value(ip, reading->type, reading->uuid, reading->code,
                                           reading->value, reading->timestamp);
    send_ack(peer);
}

void SensorUDPServer::send_ack(const Peer& peer) { m_ack_queue.push_back(peer); }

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

std::optional<SensorUDPServer::Reading> SensorUDPServer::parse_reading(std::string_view text,
                                                                       qint64 default_timestamp) {
    std::string_view fields[5];
    size_t count = 0;
    for (size_t begin = 0;;) {
        const size_t comma = text.find(',', begin);
        const std::string_view field =
            text.substr(begin, comma == std::string_view::npos ? std::string_view::npos
                                                               : comma - begin);
        if (count < 5)
            fields[count] = field;
        ++count;
        if (comma == std::string_view::npos)
            break;
        begin = comma + 1;
    }
    if (count != 4 && count != 5) {
        Log::warning(sformat("Recieved invalid sensor data with %zu fields", count));
        return std::nullopt;
    }
    if (!measurement_type_for(fields[0])) {
        Log::warning(sformat("Recieved invalid sensor data with unknown sensor type '%s'",
                             std::string(fields[0]).c_str()));
        return std::nullopt;
    }
    const auto code = parse_whole(fields[1]);
    if (!code || !SensorCodeFlags::is_valid(*code)) {
        Log::warning(sformat("Recieved invalid sensor data with unknown sensor code '%s'",
                             std::string(fields[1]).c_str()));
        return std::nullopt;
    }
    const auto value = parse_real(fields[3]);
    if (!value) {
        Log::warning(
            sformat("Recieved invalid sensor data with invalid reading '%s' (needs to be float)",
                    std::string(fields[3]).c_str()));
        return std::nullopt;
    }
    qint64 timestamp = default_timestamp;
    if (count == 5) {
        const auto stamp = parse_whole(fields[4]);
        if (!stamp) {
            Log::warning(sformat("Recieved invalid sensor data with unknown timestamp format '%s' "
                                 "(needs to be UNIX timestamp)",
                                 std::string(fields[4]).c_str()));
            return std::nullopt;
        }
        if (*stamp < MIN_TIMESTAMP || *stamp >= TIMESTAMP_LIMIT) {
            Log::warning(
                sformat("Recieved invalid sensor data with a timestamp (%s) out of valid range",
                        std::string(fields[4]).c_str()));
            return std::nullopt;
        }
        timestamp = *stamp;
    }
    return Reading{std::string(fields[0]), *code, std::string(fields[2]), *value, timestamp};
}
