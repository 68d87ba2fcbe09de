// The bridge's MQTT packets without a broker: what it sends byte for byte, and how it reads a
// stream that arrives in pieces, carries MQTT 5 properties, oversized or broken packets.

#include "MqttWire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace bridge;
using namespace bridge::mqtt;

namespace {

// Takes ints so that byte values above 0x7f, such as 0xc2, can stand in one list beside characters
// without a narrowing error. Bytes are appended one at a time, so a 0 in the list is kept and does
// not end the string.
std::string bytes(std::initializer_list<int> list) {
    std::string out;
    for (int b : list)
        out += char(b);
    return out;
}

// MQTT's variable-length number: seven bits a byte, lowest first, with 0x80 set on each byte that
// has another behind it. 300 gives 44 | 0x80 and then 2, so 0xac 0x02. The do-while makes 0 come
// out as one zero byte and not as nothing.
std::string length_bytes(size_t n) {
    std::string out;
    do {
        int b = int(n % 128);
        n /= 128;
        out += char(n > 0 ? b | 0x80 : b);
    } while (n > 0);
    return out;
}

// A PUBLISH as a broker writes it; `properties` only for MQTT 5.
std::string publish(const std::string& topic, const std::string& payload, int qos = 0, int id = 0,
                    bool retain = false, const std::string* properties = nullptr) {
    // The body is put together first because its size has to stand in front of it. The topic's
    // length is two bytes, high byte first.
    std::string body = bytes({int(topic.size() >> 8), int(topic.size() & 0xff)}) + topic;
    if (qos > 0)
        body += bytes({id >> 8, id & 0xff});
    // A null pointer and an empty string differ here: null writes nothing, as 3.1.1 has no
    // properties, while an empty string writes the single length byte 0 that MQTT 5 needs even
    // without properties.
    if (properties)
        body += length_bytes(properties->size()) + *properties;
    body += payload;
    // Type 3 in the upper four bits, QoS in bits 1 and 2, retain in bit 0: a retained message with
    // QoS 1 starts with 0x33.
    return char(0x30 | (qos << 1) | (retain ? 1 : 0)) + length_bytes(body.size()) + body;
}

// What the decoder reported, with the same index in all three vectors for one packet. Read topic
// and payload from the string copies; in the stored packets only the plain values, such as type,
// id and qos, still hold after the callback.
struct Seen {
    std::vector<Packet> packets;
    std::vector<std::string> topics, payloads; // the views outlive no call
};

// Feeds `stream` in pieces of `piece` bytes as a socket might hand them over, keeping what was
// not used for the next piece; `largest` is the most the buffer held.
Seen read_in_pieces(Decoder& decoder, const std::string& stream, size_t piece, bool& ok,
                    std::string& error, size_t* largest = nullptr) {
    Seen seen;
    std::string buffer;
    ok = true;
    // Stops at the first piece that clears `ok`, so a broken stream is not fed any further. The
    // last piece may be shorter, since substr() ends with the string.
    for (size_t at = 0; at < stream.size() && ok; at += piece) {
        buffer += stream.substr(at, piece);
        // Measured before feed() takes anything out, so the figure includes the piece just added.
        // The caller has to set it to a start value, as it is only ever raised here.
        if (largest)
            *largest = std::max(*largest, buffer.size());
        const size_t used = decoder.feed(
            buffer,
            [&](const Packet& p) {
                seen.packets.push_back(p);
                seen.topics.emplace_back(p.topic);
                seen.payloads.emplace_back(p.payload);
            },
            ok, error);
        // Only what the decoder used goes; the beginning of an unfinished packet stays at the
        // front and the next piece is added behind it.
        buffer.erase(0, used);
    }
    return seen;
}

TEST(BridgeMqttWire, ConnectAndSubscribeAreWhatABrokerExpects) {
    Broker b;
    b.client_id = "id";
    b.protocol = 311;
    b.keepalive = 30;
    b.user = "u";
    b.password = "pw";
    // The remaining length 21 is 10 bytes up to the keep-alive, then 4 for the id, 3 for the user
    // and 4 for the password, each with its two-byte length. The flags 0xc2 are user (0x80),
    // password (0x40) and clean session (0x02); protocol 311 goes out as level 4.
    EXPECT_EQ(connect_packet(b), bytes({0x10, 21, 0,   4,   'M', 'Q', 'T', 'T', 4, 0xc2, 0,  30,
                                        0,    2,  'i', 'd', 0,   1,   'u', 0,   2, 'p',  'w'}));
    // No user: no password either (3.1.1 allows none without a user); MQTT 5 adds empty
    // properties after the keep-alive.
    b.user.clear();
    b.protocol = 5;
    EXPECT_EQ(connect_packet(b),
              bytes({0x10, 15, 0, 4, 'M', 'Q', 'T', 'T', 5, 0x02, 0, 30, 0, 0, 2, 'i', 'd'}));

    // The low bits of 0x82 are fixed by the standard for SUBSCRIBE. Each filter is followed by its
    // own QoS byte: 2 for the id, 6 for "a/#" and 4 for "b" make 12. The MQTT 5 packet below has
    // one more 0 behind the id, for its empty properties.
    EXPECT_EQ(subscribe_packet(1, {"a/#", "b"}, 1, 311),
              bytes({0x82, 12, 0, 1, 0, 3, 'a', '/', '#', 1, 0, 1, 'b', 1}));
    EXPECT_EQ(subscribe_packet(7, {"b"}, 2, 5), bytes({0x82, 7, 0, 7, 0, 0, 1, 'b', 2}));
    EXPECT_EQ(answer_packet(PUBACK, 0x1234), bytes({0x40, 2, 0x12, 0x34}));
    EXPECT_EQ(answer_packet(PUBCOMP, 5), bytes({0x70, 2, 0, 5}));
}

TEST(BridgeMqttWire, AStreamReadsTheSameWhateverPiecesItComesIn) {
    const std::string long_payload(300, 'x'); // a two-byte remaining length
    const std::string stream = bytes({0x20, 2, 0, 0}) + bytes({0x90, 4, 0, 1, 1, 0x80}) +
                               publish("zigbee2mqtt/kitchen", R"({"temperature":21.5})") +
                               publish("t/long", long_payload, 1, 0x0102, true) +
                               publish("t/two", "7", 2, 9) + bytes({0x62, 2, 0, 9}) +
                               bytes({0xd0, 0});
    // Single bytes split every header, length and topic somewhere; the whole stream at once makes
    // one feed() call report all seven packets.
    for (size_t piece : {size_t(1), size_t(2), size_t(3), size_t(7), stream.size()}) {
        SCOPED_TRACE("pieces of " + std::to_string(piece));
        Decoder decoder(311, 1024);
        bool ok = false;
        std::string error;
        const Seen seen = read_in_pieces(decoder, stream, piece, ok, error);
        ASSERT_TRUE(ok) << error;
        ASSERT_EQ(seen.packets.size(), 7u);
        EXPECT_EQ(seen.packets[0].type, CONNACK);
        EXPECT_EQ(seen.packets[0].code, 0);
        EXPECT_EQ(seen.packets[1].type, SUBACK);
        EXPECT_EQ(seen.packets[1].id, 1);
        EXPECT_EQ(seen.payloads[1], bytes({1, 0x80})); // granted QoS 1, then a refusal
        EXPECT_EQ(seen.topics[2], "zigbee2mqtt/kitchen");
        EXPECT_EQ(seen.payloads[2], R"({"temperature":21.5})");
        EXPECT_EQ(seen.packets[2].qos, 0);
        EXPECT_FALSE(seen.packets[2].retained);
        EXPECT_EQ(seen.payloads[3], long_payload);
        EXPECT_EQ(seen.packets[3].qos, 1);
        EXPECT_EQ(seen.packets[3].id, 0x0102);
        EXPECT_TRUE(seen.packets[3].retained);
        EXPECT_EQ(seen.packets[4].qos, 2);
        EXPECT_EQ(seen.payloads[4], "7");
        EXPECT_EQ(seen.packets[5].type, PUBREL);
        EXPECT_EQ(seen.packets[5].id, 9);
        EXPECT_EQ(seen.packets[6].type, PINGRESP);
    }
}

TEST(BridgeMqttWire, Mqtt5PropertiesAreNotTakenForThePayload) {
    // Seven bytes. Were they not passed over, the payload "21.5" would come out with them and
    // their length byte in front.
    const std::string properties = bytes({0x01, 1, 0x02, 0, 0, 0, 60}); // format, expiry
    const std::string none;
    // The CONNACK ends with a property length of 0, the SUBACK has one between id and code, and
    // the DISCONNECT has a reason code but no property length at all, which MQTT 5 allows.
    const std::string stream = bytes({0x20, 3, 0, 0, 0}) +
                               publish("a", "21.5", 1, 3, false, &properties) +
                               publish("b", "", 0, 0, false, &none) + bytes({0x90, 4, 0, 1, 0, 2}) +
                               bytes({0xe0, 1, 0x8b});
    Decoder decoder(5, 1024);
    bool ok = false;
    std::string error;
    const Seen seen = read_in_pieces(decoder, stream, 1, ok, error);
    ASSERT_TRUE(ok) << error;
    ASSERT_EQ(seen.packets.size(), 5u);
    EXPECT_EQ(seen.payloads[1], "21.5");
    EXPECT_EQ(seen.packets[1].id, 3);
    EXPECT_EQ(seen.topics[2], "b");
    EXPECT_EQ(seen.payloads[2], "");
    EXPECT_EQ(seen.payloads[3], bytes({2})); // SUBACK: properties passed over
    EXPECT_EQ(seen.packets[4].type, DISCONNECT);
    EXPECT_EQ(seen.packets[4].code, 0x8b);
}

TEST(BridgeMqttWire, AnOversizedMessageIsReportedWithoutItsPayload) {
    // Just over the limit: held whole, the payload dropped. Far over: passed over as it comes,
    // the buffer never holding it; the stream goes on behind it either way.
    const size_t max_payload = 16;
    // Built only to ask for buffer_limit(), so that the huge payload is three times whatever limit
    // the decoder has for this max_payload.
    Decoder probe(311, max_payload);
    const std::string huge(probe.buffer_limit() * 3, 'h');
    const std::string stream = publish("t/a", std::string(17, 'a'), 1, 1) +
                               publish("t/b", huge, 1, 2, true) + publish("t/c", "ok");
    for (size_t piece : {size_t(1000), size_t(4096), stream.size()}) {
        SCOPED_TRACE("pieces of " + std::to_string(piece));
        Decoder decoder(311, max_payload);
        bool ok = false;
        std::string error;
        size_t largest = 0;
        const Seen seen = read_in_pieces(decoder, stream, piece, ok, error, &largest);
        ASSERT_TRUE(ok) << error;
        ASSERT_EQ(seen.packets.size(), 3u);
        EXPECT_TRUE(seen.packets[0].oversized);
        EXPECT_EQ(seen.payloads[0], "");
        EXPECT_EQ(seen.packets[0].id, 1);
        EXPECT_TRUE(seen.packets[1].oversized);
        EXPECT_EQ(seen.topics[1], "t/b");
        EXPECT_EQ(seen.packets[1].id, 2); // still answered
        EXPECT_TRUE(seen.packets[1].retained);
        EXPECT_FALSE(seen.packets[2].oversized);
        EXPECT_EQ(seen.payloads[2], "ok");
        // The whole stream in one piece is in the buffer before the decoder sees any of it, so the
        // bound says something only for smaller pieces. One piece is added to the limit because
        // the size is taken before feed().
        if (piece < stream.size()) {
            EXPECT_LE(largest, decoder.buffer_limit() + piece);
        }
    }
}

TEST(BridgeMqttWire, AStreamThatIsNotMqttIsRefused) {
    Decoder probe(311, 16);
    // Each stream breaks one rule: a length has four bytes at most, and 0x36 has both QoS bits
    // set. The SUBACK is only a header, so the announced length alone must be enough to refuse it;
    // unlike a PUBLISH, it is not passed over.
    const struct {
        const char* what;
        std::string stream;
    } cases[] = {
        {"a length of five bytes", bytes({0x30, 0xff, 0xff, 0xff, 0xff, 0x01})},
        {"QoS 3", bytes({0x36, 5, 0, 1, 't', 0, 1})},
        {"a topic longer than the packet", bytes({0x30, 3, 0, 9, 't'})},
        {"a PUBLISH too short for its packet id", bytes({0x32, 3, 0, 1, 't'})},
        {"a CONNACK without its code", bytes({0x20, 1, 0})},
        {"a SUBACK far over the limit", bytes({0x90}) + length_bytes(probe.buffer_limit() * 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Decoder decoder(311, 16);
        // Starts as true, so the false expected below can only come from feed().
        bool ok = true;
        std::string error;
        int packets = 0;
        decoder.feed(
            c.stream, [&](const Packet&) { ++packets; }, ok, error);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(packets, 0);
    }
}

} // namespace
