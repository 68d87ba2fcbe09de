#pragma once

// The few MQTT 3.1.1 and 5 packets a subscriber needs, written and read without any I/O: the
// link fills a buffer from its socket and hands it over whole, so a message costs no read of
// its own (a library that reads the fixed header byte by byte makes three reads of each).

#include "Config.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bridge::mqtt {

enum Type : std::uint8_t {
    CONNACK = 2,
    PUBLISH = 3,
    PUBACK = 4,
    PUBREC = 5,
    PUBREL = 6,
    PUBCOMP = 7,
    SUBACK = 9,
    PINGRESP = 13,
    DISCONNECT = 14,
};

std::string connect_packet(const Broker& broker);
std::string subscribe_packet(std::uint16_t id, const std::vector<std::string>& filters, int qos,
                             int protocol);
// PUBACK, PUBREC or PUBCOMP for `id`.
std::string answer_packet(Type type, std::uint16_t id);
std::string ping_packet();
std::string disconnect_packet();

// Why the broker refused a connection, by the CONNACK's code.
std::string refusal(int code, int protocol);

struct Packet {
    Type type{};
    std::uint16_t id = 0;  // PUBLISH with QoS 1 or 2, SUBACK, PUBREL
    int code = 0;          // CONNACK's return or reason code, DISCONNECT's reason
    int qos = 0;           // PUBLISH
    bool retained = false; // PUBLISH
    bool duplicate = false;
    bool oversized = false;   // PUBLISH whose payload exceeded the limit and was passed over
    std::string_view topic;   // PUBLISH
    std::string_view payload; // PUBLISH; SUBACK: the granted codes, one byte each
};

class Decoder {
public:
    // A PUBLISH whose payload is longer than `max_payload` is reported without it, and its
    // bytes are passed over as they come: the buffer never holds more than `buffer_limit()`.
    Decoder(int protocol, size_t max_payload);

    // Reads the complete packets at the start of `data`, calling `on_packet` for each (the
    // views live until the call returns). Returns the bytes used, which may leave an incomplete
    // packet behind; false in `ok` with the reason in `error` when the stream is not MQTT.
    size_t feed(std::string_view data, const std::function<void(const Packet&)>& on_packet,
                bool& ok, std::string& error);
    void reset() { m_skip = 0; }

    // The largest packet held whole; longer PUBLISH packets are read in passing.
    size_t buffer_limit() const { return m_limit + 5; }

private:
    bool parse(std::uint8_t header, std::string_view body, Packet& packet,
               std::string& error) const;

    int m_protocol;
    size_t m_max_payload;
    size_t m_limit;    // the largest remaining length held whole
    size_t m_skip = 0; // bytes of an oversized message still to pass over
};

} // namespace bridge::mqtt
