// The bridge's mapping from MQTT messages to the app's datagrams: presets, hand-written rules,
// topic filters, retained messages and bad payloads, all without a broker.

#include "Config.h"
#include "Mapping.h"
#include "ReadingQueue.h"
#include "TopicFilter.h"
#include "singletons/DatagramGrammar.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace bridge;

namespace {

// Passed as the arrival time of the messages, so that ages and expected timestamps don't depend on
// the day the tests run.
constexpr qint64 NOW = 1767100000; // 2025-12-30 13:06:40 UTC

// A config with errors is still returned after the failed expectation, so the calling test goes on
// and may report further failures of the same cause.
Config config_of(const std::string& text) {
    const ConfigResult parsed = parse_config(text);
    EXPECT_TRUE(parsed.errors.empty()) << (parsed.errors.empty() ? "" : parsed.errors.front());
    return parsed.config;
}

// Joins the datagrams of one message in the order the mapper gave them; a skipped message gives an
// empty string. The mapper comes by reference because it remembers what it has sent for a topic,
// so one call can affect the next.
std::string sent(Mapper& mapper, const std::string& topic, const std::string& payload,
                 bool retained = false, qint64 now = NOW) {
    const Outcome out = mapper.map({topic, payload, retained, false, now});
    std::string text;
    for (const Reading& r : out.readings)
        text += r.datagram();
    return text;
}

// {N} in a uuid counts the topic's levels from 0: for hub/bedroom/temp/state {0} would be hub, {1}
// is bedroom and {2} is temp. {topic} is the whole topic, slashes included. A field without a
// pointer takes the payload itself as its value. The factor of 1e10 in the last rule is there to
// push a finite number out of range.
const char* ALL_PRESETS = R"({"rules": [{"preset": "zigbee"}, {"preset": "shelly-gen2"},
    {"preset": "tasmota"},
    {"topic": "hub/+/+/state", "uuid": "hub-{1}-{2}",
     "fields": [{"type": "t", "code": 1, "factor": 0.1}]},
    {"topic": "hub/door/#", "uuid": "{topic}",
     "fields": [{"type": "entry", "code": 512, "values": {"OPEN": 1, "CLOSED": 0}}]},
    {"topic": "big/+", "uuid": "{1}", "fields": [{"type": "e", "code": 32, "factor": 1e10}]}]})";

TEST(BridgeMapping, PresetsAndRulesGiveTheseDatagrams) {
    const Config config = config_of(ALL_PRESETS);
    // The end of each expected datagram. These messages are live, so their timestamp is the time
    // of arrival, even where the payload holds a time of its own such as minute_ts.
    const std::string t = "," + std::to_string(NOW) + "\n";
    // The numbers show the units at work: a Zigbee energy of 1.25 kWh becomes 1250 Wh and
    // Tasmota's 12.345 becomes 12345, while Shelly's total is in watt-hours already and passes
    // unchanged. The hub rule's factor turns 205 into 20.5. A door's state is accepted both as
    // bare text and as a JSON string.
    const struct {
        const char* topic;
        const char* payload;
        std::string datagrams;
    } cases[] = {
        // A Zigbee sensor's whole state: humidity and the coin cell's voltage have no reading.
        {"zigbee2mqtt/living_room",
         R"({"temperature":21.5,"humidity":40,"battery":97,"illuminance_lux":48,"occupancy":true,"voltage":2995})",
         "temperature,1,living_room,21.5" + t + "brightness,2,living_room,48" + t +
             "activity,4,living_room,0" + t + "voltage,1024,living_room,3.6" + t},
        // Nobody there reads as far away; a battery below 20 % as the app's low voltage.
        {"zigbee2mqtt/hall", R"({"occupancy":false,"battery":12})",
         "activity,4,hall,1000" + t + "voltage,1024,hall,3.4" + t},
        // A Zigbee plug's meter, in kWh, goes as watt-hours on the absolute meter code.
        {"zigbee2mqtt/plug", R"({"power":12.5,"energy":1.25})", "energy,32,plug,1250" + t},
        {"shellyplugs-e8db84d2b1c0/status/switch:0",
         R"({"id":0,"apower":41.3,"aenergy":{"total":18275.316,"minute_ts":1767099960}})",
         "energy,32,shellyplugs-e8db84d2b1c0-switch:0,18275.316" + t},
        {"shellypro4pm-1/status/switch:3", R"({"id":3,"aenergy":{"total":0}})",
         "energy,32,shellypro4pm-1-switch:3,0" + t},
        {"tele/kitchen-plug/SENSOR",
         R"({"Time":"2025-12-30T14:00:00","ENERGY":{"Total":12.345,"Power":45}})",
         "energy,32,kitchen-plug,12345" + t},
        {"tele/sauna/SENSOR", R"({"DS18B20":{"Temperature":68.5},"TempUnit":"C"})",
         "temperature,1,sauna,68.5" + t},
        // A plain-number state topic, in tenths of a degree.
        {"hub/bedroom/temp/state", "205", "t,1,hub-bedroom-temp,20.5" + t},
        {"hub/door/front", "OPEN", "entry,512,hub/door/front,1" + t},
        {"hub/door/back/left", "\"CLOSED\"", "entry,512,hub/door/back/left,0" + t},
    };
    // One mapper serves all the cases, as one would in a running bridge; no topic comes twice, so
    // what it remembers of one case doesn't touch the next.
    Mapper mapper(config);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.topic);
        EXPECT_EQ(sent(mapper, c.topic, c.payload), c.datagrams);
    }
}

// Each datagram the bridge builds is one the app's own parser takes, with the same numbers.
TEST(BridgeMapping, DatagramsReadBackThroughTheAppsGrammar) {
    // Chosen to strain the way a number is written: a sign, very small and very large sizes that
    // may call for an exponent, and 0.1 + 0.2, which is 0.30000000000000004 and needs 17 digits.
    // The comparison below is exact, so a datagram that rounds its value fails.
    const double values[] = {21.5, -0.0001, 1e-9, 123456789.125, 1e20, -3.0, 0.1 + 0.2};
    for (const double v : values) {
        // A comma separates the fields of a datagram and a newline ends it, so either one in a
        // uuid would break the reading apart. Both must come out as underscores.
        const Reading r{"temperature", 1, "a,b\nc", v, NOW};
        const std::string text = r.datagram();
        // The parser is handed the line without its newline; this makes sure that the character
        // cut off below is that newline and not a digit of the timestamp.
        ASSERT_EQ(text.back(), '\n');
        const auto parsed =
            DatagramGrammar::parse_reading(std::string_view(text).substr(0, text.size() - 1), 0);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(parsed->value, v) << text;
        EXPECT_EQ(parsed->uuid, "a_b_c");
        EXPECT_EQ(parsed->timestamp, NOW);
    }
}

TEST(BridgeMapping, BadPayloadsAreSkippedWithTheirReason) {
    Config config = config_of(ALL_PRESETS);
    // Lowered before the mapper is built, so that the reason for an oversized message can be
    // matched with its limit. The other payloads here are all shorter than 64 bytes.
    config.max_payload = 64;
    const struct {
        const char* topic;
        std::string payload;
        // Size is told by this flag and not by the payload: the same empty payload is TooLarge
        // with the flag set and NotJson without it.
        bool oversized;
        Skip skip;
        // Some cases lie close together. 1e999 doesn't fit a double and fails as JSON, while 1e300
        // parses and fails only when multiplied by 1e10, past the largest double of about 1.8e308.
        // A null counts as a missing field, a text as a field that is not a number. AJAR without
        // quotes is not JSON, and with quotes it is JSON but none of the listed values.
        const char* why; // part of the reason or of the first problem
    } cases[] = {
        {"zigbee2mqtt/x", "{\"temperature\":", false, Skip::NotJson, "not JSON"},
        {"zigbee2mqtt/x", "", false, Skip::NotJson, "not JSON"},
        {"zigbee2mqtt/x", R"({"humidity":40})", false, Skip::NoField, "none of the rule"},
        {"zigbee2mqtt/x", R"({"temperature":"warm"})", false, Skip::NoField, "not a number"},
        {"zigbee2mqtt/x", R"({"temperature":1e999})", false, Skip::NotJson, "not JSON"},
        {"zigbee2mqtt/x", R"({"temperature":null})", false, Skip::NoField, "none of the rule"},
        {"zigbee2mqtt/x", R"([1,2,3])", false, Skip::NoField, "none of the rule"},
        {"zigbee2mqtt/x", "", true, Skip::TooLarge, "max_payload (64 bytes)"},
        {"zigbee2mqtt/x/availability", "online", false, Skip::NoRule, "no rule"},
        {"$SYS/broker/uptime", "12", false, Skip::NoRule, "no rule"},
        {"hub/a/b/state", "nan", false, Skip::NotJson, "not JSON"},
        {"big/x", "1e300", false, Skip::NoField, "times its factor is not finite"},
        {"hub/a/b/state", "{\"v\":1}", false, Skip::NoField, "is not a number"},
        {"hub/door/x", "AJAR", false, Skip::NotJson, "not JSON"},
        {"hub/door/x", "\"AJAR\"", false, Skip::NoField, "none of the field's values"},
    };
    Mapper mapper(config);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.topic + (" " + c.payload));
        const Outcome out = mapper.map({c.topic, c.payload, false, c.oversized, NOW});
        EXPECT_TRUE(out.readings.empty());
        // Compared by name, so that a failure prints the two reasons in words.
        EXPECT_EQ(skip_name(out.skip), std::string(skip_name(c.skip)));
        // The text is matched in part only, which leaves room to reword the rest of a message.
        EXPECT_NE(out.why.find(c.why), std::string::npos) << out.why;
    }
}

// The fields a payload has are sent; the missing required one is named.
TEST(BridgeMapping, AMissingRequiredFieldLeavesTheOthers) {
    // Both pointers name a plain member, and the payload below has only the second.
    const Config config = config_of(R"({"rules": [{"topic": "x/+", "uuid": "{1}", "fields": [
        {"pointer": "/a", "type": "t", "code": 1}, {"pointer": "/b", "type": "b", "code": 2}]}]})");
    Mapper mapper(config);
    const Outcome out = mapper.map({"x/y", R"({"b": 7})", false, false, NOW});
    ASSERT_EQ(out.readings.size(), 1u);
    EXPECT_EQ(out.readings[0].datagram(), "b,2,y,7," + std::to_string(NOW) + "\n");
    // A missing field is reported beside the reading that was made; it doesn't turn the whole
    // message into a skipped one.
    ASSERT_EQ(out.problems.size(), 1u);
    EXPECT_EQ(out.problems[0], "/a is missing");
}

// A retained message may have lain at the broker for any length of time, so it counts only when
// its payload tells when it was measured and that moment is at most max_age, here 900 s, before
// now. The reading then carries that time and not the time of arrival.
TEST(BridgeMapping, RetainedMessagesCountOnlyWithAFreshTimeOfTheirOwn) {
    const Config config = config_of(ALL_PRESETS);
    // Times in milliseconds, as last_seen gives them: 100 s old is well within the limit, and 901
    // s is the first whole second beyond it.
    const std::string fresh = std::to_string((NOW - 100) * 1000);
    const std::string stale = std::to_string((NOW - 901) * 1000);
    const struct {
        const char* what;
        std::string topic;
        std::string payload;
        Skip skip;
        // Looked at only where a reading is expected; the 0 in the skipped cases is a filler.
        qint64 timestamp;
    } cases[] = {
        {"milliseconds, 100 s old", "zigbee2mqtt/a",
         R"({"temperature":20,"last_seen":)" + fresh + "}", Skip::None, NOW - 100},
        {"900 s old still counts", "zigbee2mqtt/b",
         R"({"temperature":20,"last_seen":)" + std::to_string((NOW - 900) * 1000) + "}", Skip::None,
         NOW - 900},
        {"901 s old", "zigbee2mqtt/c", R"({"temperature":20,"last_seen":)" + stale + "}",
         Skip::Stale, 0},
        {"ISO with offset", "zigbee2mqtt/d",
         R"({"temperature":20,"last_seen":"2025-12-30T15:05:00+02:00"})", Skip::None, NOW - 100},
        {"ISO in UTC", "zigbee2mqtt/e",
         R"({"temperature":20,"last_seen":"2025-12-30T13:05:00.123Z"})", Skip::None, NOW - 100},
        {"no time", "zigbee2mqtt/f", R"({"temperature":20})", Skip::NoTime, 0},
        {"an unreadable time", "zigbee2mqtt/g", R"({"temperature":20,"last_seen":"soon"})",
         Skip::NoTime, 0},
        {"from the future", "zigbee2mqtt/h",
         R"({"temperature":20,"last_seen":)" + std::to_string((NOW + 3600) * 1000) + "}",
         Skip::Stale, 0},
        {"seconds", "shelly1/status/switch:0",
         R"({"aenergy":{"total":5,"minute_ts":)" + std::to_string(NOW - 60) + "}}", Skip::None,
         NOW - 60},
        {"a rule without a time", "hub/x/y/state", "200", Skip::NoTime, 0},
    };
    // Each case has a topic of its own. The mapper remembers the times it has sent for a topic,
    // and a second case on the same one could come out as Repeated instead of the result it is
    // meant to show.
    Mapper mapper(config);
    // Both ISO cases mean the same moment: 15:05:00 at +02:00 is 13:05:00 UTC, which is NOW - 100,
    // and the fraction .123 is dropped. A time an hour ahead is refused as Stale, just like one
    // that is too old.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome out = mapper.map({c.topic, c.payload, true, false, NOW});
        EXPECT_EQ(skip_name(out.skip), std::string(skip_name(c.skip))) << out.why;
        if (c.skip == Skip::None) {
            ASSERT_EQ(out.readings.size(), 1u);
            EXPECT_EQ(out.readings[0].timestamp, c.timestamp);
        }
    }
    // A live message is timed on arrival, whatever it says of itself.
    const Outcome live = mapper.map(
        {"zigbee2mqtt/c", R"({"temperature":20,"last_seen":)" + stale + "}", false, false, NOW});
    // The very payload that was skipped above as 901 s old gives a reading here, since only the
    // retained flag brings its own time into play.
    ASSERT_EQ(live.readings.size(), 1u);
    EXPECT_EQ(live.readings[0].timestamp, NOW);
}

// The broker hands retained messages over again at every subscribe; each is sent once.
TEST(BridgeMapping, ARetainedMessageHandedOverAgainIsNotSentTwice) {
    const Config config = config_of(ALL_PRESETS);
    Mapper mapper(config);
    const std::string payload =
        R"({"temperature":20,"last_seen":)" + std::to_string((NOW - 10) * 1000) + "}";
    // The first handing over is sent with the time NOW - 10. At the second the message is 15 s old
    // and still fresh, so it is the memory of the topic, not the age, that stops it.
    EXPECT_EQ(mapper.map({"zigbee2mqtt/a", payload, true, false, NOW}).readings.size(), 1u);
    EXPECT_EQ(mapper.map({"zigbee2mqtt/a", payload, true, false, NOW + 5}).skip, Skip::Repeated);
    // Neither after a live message that came later than the retained one's time.
    const std::string older =
        R"({"temperature":20,"last_seen":)" + std::to_string((NOW - 5) * 1000) + "}";
    // The live reading is remembered with its arrival time, NOW. The retained message that follows
    // was measured at NOW - 5: only 6 s old when it arrives at NOW + 1, but earlier than what has
    // been sent already.
    EXPECT_EQ(
        mapper.map({"zigbee2mqtt/b", R"({"temperature":21})", false, false, NOW}).readings.size(),
        1u);
    EXPECT_EQ(mapper.map({"zigbee2mqtt/b", older, true, false, NOW + 1}).skip, Skip::Repeated);
}

// Empty levels count as levels. a//c has an empty one in the middle, which + matches, and a single
// slash is two empty levels, so +/+ matches it and + doesn't; a/b/ has a third level that a/b
// lacks. # also matches the level above it, so a/# takes a itself. A filter that begins with a
// wildcard leaves out topics that begin with $, which have to be named as in $SYS/#.
TEST(BridgeMapping, TopicFilters) {
    const struct {
        const char* filter;
        const char* topic;
        bool matches;
    } cases[] = {
        {"a/+/c", "a/b/c", true},   {"a/+/c", "a/b/d", false}, {"a/+/c", "a//c", true},
        {"a/+", "a/b/c", false},    {"a/#", "a", true},        {"a/#", "a/b/c", true},
        {"#", "x/y", true},         {"#", "$SYS/x", false},    {"+/x", "$SYS/x", false},
        {"$SYS/#", "$SYS/x", true}, {"a/b", "a/b", true},      {"a/b", "a/b/", false},
        {"+", "/", false},          {"+/+", "/", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(topic_matches(split_topic(c.filter), split_topic(c.topic)), c.matches)
            << c.filter << " " << c.topic;
}

// An error begins with the path of the member at fault, list places counted from 0, so that the
// writer of a config can find it. In the case of {2} the topic a/+ has two levels, numbered 0 and
// 1, which puts 2 just beyond them. A misspelt member such as brokr is refused too and not passed
// over in silence.
TEST(BridgeConfig, RefusedConfigsNameTheMember) {
    const struct {
        const char* config;
        const char* error;
    } cases[] = {
        {"[]", "(top): needs an object"},
        {"{", "the file is not JSON"},
        {R"({})", "rules: needs a list of at least one rule"},
        {R"({"rules": [{"preset": "zwave"}]})",
         "rules[0].preset: unknown preset 'zwave' (zigbee, shelly-gen2, tasmota)"},
        {R"({"rules": [{"preset": "zigbee", "base": "z/+"}]})", "rules[0].base: needs topic"},
        {R"({"rules": [{"topic": "a/b+", "uuid": "x", "fields": [{"type": "t", "code": 1}]}]})",
         "rules[0].topic: 'b+': + and # stand alone"},
        {R"({"rules": [{"topic": "a/#/b", "uuid": "x", "fields": [{"type": "t", "code": 1}]}]})",
         "rules[0].topic: '#'"},
        {R"({"rules": [{"topic": "a/+", "uuid": "{2}", "fields": [{"type": "t", "code": 1}]}]})",
         "rules[0].uuid: {2} is beyond the 2 levels"},
        {R"({"rules": [{"topic": "a/+", "uuid": "{x", "fields": [{"type": "t", "code": 1}]}]})",
         "rules[0].uuid: '{x': write {N}"},
        {R"({"rules": [{"topic": "a/+", "uuid": "a,{1}", "fields": [{"type": "t", "code": 1}]}]})",
         "rules[0].uuid: holds a comma"},
        {R"({"rules": [{"topic": "a/+", "uuid": "{1}", "fields": [{"type": "heat", "code": 1}]}]})",
         "rules[0].fields[0].type: needs a measurement type"},
        {R"({"rules": [{"topic": "a/+", "uuid": "{1}", "fields": [{"type": "t", "code": 3}]}]})",
         "rules[0].fields[0].code: needs one of the sensor codes"},
        {R"({"rules": [{"topic": "a/+", "uuid": "{1}", "fields": [{"type": "t", "code": 1,
             "pointer": "temperature"}]}]})",
         "rules[0].fields[0].pointer: is not a JSON pointer"},
        {R"({"rules": [{"topic": "a/+", "uuid": "{1}", "fields": []}]})",
         "rules[0].fields: needs a list"},
        {R"({"brokr": {}, "rules": [{"preset": "zigbee"}]})", "brokr: unknown member"},
        {R"({"broker": {"port": 70000}, "rules": [{"preset": "zigbee"}]})",
         "broker.port: needs a whole number from 1 to 65535"},
        {R"({"broker": {"password": "secret"}, "rules": [{"preset": "zigbee"}]})",
         "broker.password: needs a user beside it"},
        {R"({"broker": {"protocol": "4"}, "rules": [{"preset": "zigbee"}]})",
         "broker.protocol: needs \"5\" or \"3.1.1\""},
        {R"({"app": {"tries": 0}, "rules": [{"preset": "zigbee"}]})",
         "app.tries: needs a whole number from 1 to 10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config);
        const ConfigResult parsed = parse_config(std::string(c.config));
        // Has to stop the test here, as front() below needs at least one error.
        ASSERT_FALSE(parsed.errors.empty());
        // The expected text may stand in whichever of the errors, since one bad member can bring
        // others after it.
        bool found = false;
        for (const auto& e : parsed.errors)
            found = found || e.find(c.error) != std::string::npos;
        EXPECT_TRUE(found) << parsed.errors.front();
    }
}

// The config leaves out the ports, the tries and the age limit, so the values below are the
// defaults.
TEST(BridgeConfig, DefaultsAndThreeLinesOfPresets) {
    const ConfigResult parsed = parse_config(std::string(
        R"({"broker": {"ca_file": "/etc/ssl/ca.pem", "user": "zelvo", "password": "pw"},
            "rules": [{"preset": "zigbee", "base": "home/z2m"}, {"preset": "tasmota"}]})"));
    ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front();
    const Config& c = parsed.config;
    // The config names a ca_file and says nothing of TLS: the file alone turns it on, and the port
    // becomes 8883 to go with it.
    EXPECT_TRUE(c.broker.tls);
    EXPECT_EQ(c.broker.port, 8883);
    EXPECT_EQ(c.app.port, 9085);
    EXPECT_EQ(c.app.tries, 3);
    EXPECT_EQ(c.max_age, 900);
    // One filter for each rule, in the order of the rules. The base given for the zigbee preset
    // takes the place of zigbee2mqtt, and the mapping below has to follow it in the same way.
    EXPECT_EQ(subscriptions(c), (std::vector<std::string>{"home/z2m/+", "tele/+/SENSOR"}));
    Mapper mapper(c);
    EXPECT_EQ(sent(mapper, "home/z2m/porch", R"({"temperature":-4.5})"),
              "temperature,1,porch,-4.5," + std::to_string(NOW) + "\n");
}

// Readings of one uuid leave in order, one at a time; other uuids pass beside them.
TEST(BridgeQueue, OneInFlightPerUuidInOrderAndBounded) {
    // Room for four waiting readings: a1, a2, b1 and a3 fill it, and the fifth is refused even
    // though its uuid is new.
    ReadingQueue queue(4);
    const auto reading = [](const char* uuid, double v) { return Reading{"e", 32, uuid, v, NOW}; };
    EXPECT_TRUE(queue.push(reading("a", 1)));
    EXPECT_TRUE(queue.push(reading("a", 2)));
    EXPECT_TRUE(queue.push(reading("b", 1)));
    EXPECT_TRUE(queue.push(reading("a", 3)));
    EXPECT_FALSE(queue.push(reading("c", 1))); // full
    // The first take gives a1, which leaves uuid a in flight. The second passes over a2, though it
    // is older, and gives b1, so a slow answer for one uuid doesn't hold up the others.
    auto first = queue.take();
    auto second = queue.take();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->uuid + std::to_string(int(first->value)), "a1");
    EXPECT_EQ(second->uuid + std::to_string(int(second->value)), "b1");
    EXPECT_FALSE(queue.take()); // a2 waits for a1's answer
    // The answer for a frees that uuid, and its oldest waiting reading, a2, may leave.
    queue.done("a");
    auto third = queue.take();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->value, 2);
    queue.done("b");
    // a3 could not leave before this, as a2 was still in flight; freeing b alone would have
    // released nothing, because b has no more readings.
    queue.done("a");
    EXPECT_EQ(queue.take()->value, 3);
    EXPECT_FALSE(queue.take());
    EXPECT_EQ(queue.waiting(), 0u);
}

// A taken reading's ticket finds its uuid again while thousands of other uuids come, grow the
// table and are forgotten beside it.
TEST(BridgeQueue, TicketsHoldTheirPlaceWhileAFloodOfUuidsComesAndGoes) {
    // Well above the 6,002 readings pushed here, so that no push is refused for lack of room.
    ReadingQueue queue(20000);
    const auto reading = [](const std::string& uuid, double v) {
        return Reading{"e", 32, uuid, v, NOW};
    };
    ASSERT_TRUE(queue.push(reading("kept", 1)));
    ASSERT_TRUE(queue.push(reading("kept", 2)));
    // Filled in by take and handed back to done, together with the uuid, to name the reading that
    // was answered.
    ReadingQueue::Ticket kept;
    ASSERT_EQ(queue.take(&kept)->value, 1);
    std::vector<ReadingQueue::Ticket> tickets(6000);
    for (int i = 0; i < 6000; ++i)
        ASSERT_TRUE(queue.push(reading("flood" + std::to_string(i), i)));
    // The second reading of kept stands ahead of the whole flood in the queue but must be passed
    // over each time, while the flood leaves in the order it came.
    for (int i = 0; i < 6000; ++i)
        ASSERT_EQ(queue.take(&tickets[size_t(i)])->uuid, "flood" + std::to_string(i));
    // With nothing waiting and nothing in flight these uuids can be forgotten. The ticket taken
    // before them must still lead to its own uuid afterwards.
    for (int i = 0; i < 6000; ++i)
        queue.done(tickets[size_t(i)], "flood" + std::to_string(i));
    EXPECT_FALSE(queue.take()); // kept's second reading waits for the first's answer
    queue.done(kept, "kept");
    queue.done(kept, "kept"); // once only: the ticket is spent
    // The same variable is filled anew, so from here it stands for the second reading and can be
    // used for one more done.
    auto second = queue.take(&kept);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->value, 2);
    EXPECT_FALSE(queue.take());
    queue.done(kept, "kept");
    ASSERT_TRUE(queue.push(reading("flood1", 7))); // a forgotten uuid starts afresh
    EXPECT_EQ(queue.take()->value, 7);
}

TEST(BridgeQueue, LogLinesOncePerKeyPerPeriod) {
    // A period of 3,600 s and room for two keys. The period is counted from the line that was let
    // through: 3,599 s later a line is still held back, and at exactly 3,600 s the next one
    // passes.
    LogLimiter limiter(3600, 2);
    EXPECT_TRUE(limiter.allow("t/a", NOW));
    EXPECT_FALSE(limiter.allow("t/a", NOW + 3599));
    // Counts the lines refused since the last one that passed, here the single one at NOW + 3599.
    EXPECT_EQ(limiter.held_back("t/a"), 1);
    EXPECT_TRUE(limiter.allow("t/b", NOW));
    EXPECT_FALSE(limiter.allow("t/c", NOW + 10)); // remembers two keys only
    EXPECT_TRUE(limiter.allow("t/a", NOW + 3600));
    EXPECT_TRUE(limiter.allow("t/c", NOW + 3600)); // t/b's hour is over: its place is free
}

} // namespace
