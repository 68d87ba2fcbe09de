/*
 * Builds the packets a subscriber sends as byte strings and cuts the received stream back into
 * packets. Each writer puts its body together with the put_ helpers and, except for the fixed
 * two-byte packets, has framed() add the header and length. Decoder::feed() finds the packet
 * borders and parse() reads the fields of one complete body; an oversized PUBLISH is reported from
 * its head alone. Between calls the decoder remembers just the bytes still to pass over, so the
 * caller must keep unused input and offer it again.
 */
#include "MqttWire.h"

#include <algorithm>

namespace bridge::mqtt {

namespace {

// Room beside the payload for the topic (at most 65,535 bytes), packet id and MQTT 5
// properties, so that only the payload decides whether a message is held whole.
constexpr size_t HEADROOM = 128 * 1024;

// High byte first, as MQTT wants it: 300 becomes 0x01 0x2c. Values must fit 16 bits, which also
// limits put_string() to 65,535 bytes.
void put_u16(std::string& out, size_t value) {
    out += char((value >> 8) & 0xff);
    out += char(value & 0xff);
}

void put_string(std::string& out, std::string_view text) {
    put_u16(out, text.size());
    out += text;
}

// Seven bits per byte, lowest first, with the top bit set while more follow: 321 is 65 + 2 * 128
// and becomes 0xc1 0x02. The loop tests at its end so that 0 still writes one byte.
void put_length(std::string& out, size_t length) {
    do {
        auto byte = std::uint8_t(length % 128);
        length /= 128;
        if (length > 0)
            byte |= 0x80;
        out += char(byte);
    } while (length > 0);
}

std::string framed(std::uint8_t header, const std::string& body) {
    std::string out;
    out.reserve(body.size() + 5);
    out += char(header);
    put_length(out, body.size());
    out += body;
    return out;
}

// The caller must have checked that both bytes are there. The casts keep bytes from 0x80 up from
// turning negative where char is signed.
std::uint16_t u16(std::string_view data, size_t at) {
    return std::uint16_t((std::uint8_t(data[at]) << 8) | std::uint8_t(data[at + 1]));
}

// A variable byte integer at `at`; false when it is cut short or longer than four bytes.
bool read_length(std::string_view data, size_t& at, size_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (at >= data.size())
            return false;
        const auto byte = std::uint8_t(data[at++]);
        value |= size_t(byte & 0x7f) << (7 * i);
        if (!(byte & 0x80))
            return true;
    }
    return false;
}

// Passes over MQTT 5 properties at `at`.
bool skip_properties(std::string_view body, size_t& at) {
    size_t length = 0;
    // After read_length() succeeds, `at` is at most body.size(), so the subtraction cannot wrap,
    // while at + length is never formed from an unchecked length.
    if (!read_length(body, at, length) || length > body.size() - at)
        return false;
    at += length;
    return true;
}

} // namespace

std::string connect_packet(const Broker& broker) {
    const bool v5 = broker.protocol == 5;
    const bool user = !broker.user.empty();
    // A password without a user name is left out, since MQTT 3.1.1 does not allow it. With both,
    // the flags byte is 0x02 + 0x80 + 0x40 = 0xc2, and the strings below must follow in the order
    // client id, user, password.
    const bool password = user && !broker.password.empty();
    std::string body;
    put_string(body, "MQTT");
    body += char(v5 ? 5 : 4);
    body += char(0x02 | (user ? 0x80 : 0) | (password ? 0x40 : 0)); // a clean session
    put_u16(body, size_t(std::clamp(broker.keepalive, 0, 65535)));
    if (v5)
        body += char(0); // no properties
    put_string(body, broker.client_id);
    if (user)
        put_string(body, broker.user);
    if (password)
        put_string(body, broker.password);
    return framed(0x10, body);
}

std::string subscribe_packet(std::uint16_t id, const std::vector<std::string>& filters, int qos,
                             int protocol) {
    std::string body;
    put_u16(body, id);
    if (protocol == 5)
        body += char(0);
    for (const std::string& filter : filters) {
        put_string(body, filter);
        body += char(std::clamp(qos, 0, 2)); // retained messages are sent at subscribe time
    }
    // The low bits 0010 of the header are fixed by MQTT for SUBSCRIBE; a broker must close the
    // connection on other values.
    return framed(0x82, body);
}

// PUBACK for id 7 is 0x40 0x02 0x00 0x07. In MQTT 5 a body of just the id means success. The low
// header bits stay 0, which PUBREL would not allow.
std::string answer_packet(Type type, std::uint16_t id) {
    std::string body;
    put_u16(body, id);
    return framed(std::uint8_t(type << 4), body);
}

std::string ping_packet() {
    // The length is given because the zero byte would otherwise end the string after one
    // character.
    return std::string("\xc0\x00", 2);
}

std::string disconnect_packet() {
    return std::string("\xe0\x00", 2);
}

std::string refusal(int code, int protocol) {
    // The two versions number their reasons differently: "not authorised" is 5 in MQTT 3.1.1 and
    // 0x87 in MQTT 5. Codes not listed are shown in decimal.
    if (protocol != 5) {
        switch (code) {
        case 1:
            return "the protocol version is not spoken";
        case 2:
            return "the client id was refused";
        case 3:
            return "the broker is unavailable";
        case 4:
            return "bad user name or password";
        case 5:
            return "not authorised";
        default:
            return "code " + std::to_string(code);
        }
    }
    switch (code) {
    case 0x80:
        return "unspecified error";
    case 0x81:
        return "malformed packet";
    case 0x82:
        return "protocol error";
    case 0x83:
        return "implementation specific error";
    case 0x84:
        return "the protocol version is not spoken";
    case 0x85:
        return "the client id was refused";
    case 0x86:
        return "bad user name or password";
    case 0x87:
        return "not authorised";
    case 0x88:
        return "the broker is unavailable";
    case 0x89:
        return "the broker is busy";
    case 0x8a:
        return "banned";
    case 0x8c:
        return "bad authentication method";
    case 0x95:
        return "packet too large";
    case 0x97:
        return "quota exceeded";
    case 0x9c:
        return "use another server";
    case 0x9d:
        return "the server moved";
    case 0x9f:
        return "connection rate exceeded";
    default:
        return "reason code " + std::to_string(code);
    }
}

Decoder::Decoder(int protocol, size_t max_payload)
    : m_protocol(protocol), m_max_payload(max_payload), m_limit(max_payload + HEADROOM) {}

size_t Decoder::feed(std::string_view data, const std::function<void(const Packet&)>& on_packet,
                     bool& ok, std::string& error) {
    ok = true;
    size_t used = 0;
    for (;;) {
        // With 1000 bytes to pass over and 400 at hand, all 400 count as used and 600 remain for
        // the next call.
        if (m_skip > 0) {
            const size_t n = std::min(m_skip, data.size() - used);
            used += n;
            m_skip -= n;
            if (m_skip > 0)
                return used;
        }
        const std::string_view rest = data.substr(used);
        if (rest.size() < 2)
            return used;
        const auto header = std::uint8_t(rest[0]);
        size_t at = 1;
        size_t length = 0;
        if (!read_length(rest, at, length)) {
            // Five bytes hold the header and the longest legal length, so a failure with that many
            // at hand is an error and not a short read.
            if (rest.size() < 5)
                return used; // the length may still be coming
            ok = false;
            error = "a packet length longer than four bytes";
            return used;
        }
        Packet packet;
        packet.type = Type(header >> 4);
        if (length > m_limit) {
            if (packet.type != PUBLISH) {
                ok = false;
                error = "a packet of " + std::to_string(length) + " bytes";
                return used;
            }
            // Only the topic and packet id are kept; the rest is passed over as it comes.
            if (rest.size() < at + 2)
                return used;
            packet.qos = (header >> 1) & 3;
            // The head is the topic's length field, the topic and, above QoS 0, the packet id:
            // "a/b" at QoS 1 gives 2 + 3 + 2 = 7. The check against length keeps m_skip below from
            // wrapping.
            const size_t head = 2 + u16(rest, at) + (packet.qos > 0 ? 2 : 0);
            if (packet.qos == 3 || head > length) {
                ok = false;
                error = "a malformed PUBLISH";
                return used;
            }
            // A head is at most 65,539 bytes, well below HEADROOM, so the caller's buffer can hold
            // it while the rest arrives.
            if (rest.size() < at + head)
                return used;
            packet.topic = rest.substr(at + 2, head - 2 - (packet.qos > 0 ? 2 : 0));
            if (packet.qos > 0)
                packet.id = u16(rest, at + head - 2);
            packet.retained = header & 1;
            packet.duplicate = header & 8;
            packet.oversized = true;
            // Reported before the payload has passed, so the message is answered and delivered
            // without waiting for it.
            on_packet(packet);
            used += at + head;
            m_skip = length - head;
            continue;
        }
        // Nothing of an incomplete packet counts as used; the next call reads it again from its
        // header.
        if (rest.size() < at + length)
            return used;
        if (!parse(header, rest.substr(at, length), packet, error)) {
            ok = false;
            return used;
        }
        on_packet(packet);
        used += at + length;
    }
}

// A `break` in the switch leads to the error at the end, a return means the packet is good. The
// views in `packet` point into `body`.
bool Decoder::parse(std::uint8_t header, std::string_view body, Packet& packet,
                    std::string& error) const {
    const bool v5 = m_protocol == 5;
    size_t at = 0;
    switch (packet.type) {
    case CONNACK:
        if (body.size() < 2)
            break;
        // The first byte holds the session flags; the code is the second in both versions.
        packet.code = std::uint8_t(body[1]);
        return true;
    case PUBLISH: {
        packet.qos = (header >> 1) & 3;
        packet.retained = header & 1;
        packet.duplicate = header & 8;
        if (packet.qos == 3 || body.size() < 2)
            break;
        const size_t topic_length = u16(body, 0);
        at = 2 + topic_length;
        if (at + (packet.qos > 0 ? 2 : 0) > body.size())
            break;
        packet.topic = body.substr(2, topic_length);
        if (packet.qos > 0) {
            packet.id = u16(body, at);
            at += 2;
        }
        if (v5 && !skip_properties(body, at))
            break;
        packet.payload = body.substr(at);
        // The headroom lets a body through whose payload is still too long: with a limit of 1000,
        // a payload of 1100 is held whole but reported like one passed over.
        if (packet.payload.size() > m_max_payload) {
            packet.payload = {};
            packet.oversized = true;
        }
        return true;
    }
    case SUBACK:
        if (body.size() < 2)
            break;
        packet.id = u16(body, 0);
        at = 2;
        if (v5 && !skip_properties(body, at))
            break;
        packet.payload = body.substr(at);
        return true;
    case PUBACK:
    case PUBREC:
    case PUBREL:
    case PUBCOMP:
        if (body.size() < 2)
            break;
        packet.id = u16(body, 0);
        return true;
    case DISCONNECT:
        // MQTT 5 lets the reason be left out when it is 0.
        packet.code = body.empty() ? 0 : std::uint8_t(body[0]);
        return true;
    default:
        return true; // PINGRESP, and what a subscriber has no use for
    }
    error = "a malformed packet of type " + std::to_string(int(packet.type));
    return false;
}

} // namespace bridge::mqtt
