// The built bridge between a real broker (Debian's mosquitto on loopback) and a UDP peer that
// stands in for the app, or the real app: what arrives, byte for byte, and how the bridge
// behaves when the app does not answer, the broker goes away, or a message is old or bad.

#include "support/AppRun.h"
#include "support/MqttBroker.h"
#include "support/UdpPeer.h"
#include "support/Waits.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace {

// `rules` is a whole JSON array. The extras are pasted in as they are: `broker_extra` goes behind
// the port and has to begin with a comma, `top_extra` goes in front of "rules" and has to end with
// one.
std::string bridge_config(quint16 broker_port, quint16 app_port, const std::string& rules,
                          const std::string& broker_extra = "", const std::string& top_extra = "",
                          int ack_timeout_ms = 1000) {
    return R"({"broker": {"host": "127.0.0.1", "port": )" + std::to_string(broker_port) +
           broker_extra + R"(}, "app": {"host": "127.0.0.1", "port": )" + std::to_string(app_port) +
           R"(, "ack_timeout_ms": )" + std::to_string(ack_timeout_ms) + R"(}, )" + top_extra +
           R"("rules": )" + rules + "}";
}

// The number in braces picks a level of the topic, counted from 0: "hub/sensor/sauna/state" has
// "sauna" at 2 and gives the uuid "hub-sauna".
const char* PRESETS = R"([{"preset": "zigbee"}, {"preset": "shelly-gen2"}, {"preset": "tasmota"},
    {"topic": "hub/sensor/+/state", "uuid": "hub-{2}", "fields": [{"type": "t", "code": 1}]}])";

// Copies of the datagrams in the order the peer lists them. Some tests call this twice in one
// expression and so rely on the list staying as it is until clear().
std::vector<std::string> texts(UdpPeer& peer) {
    std::vector<std::string> out;
    for (const auto& d : peer.received())
        out.push_back(d.data.toStdString());
    return out;
}

// The datagram with its timestamp checked to lie in [from, to] and then written as "T".
std::string with_time_checked(const std::string& datagram, qint64 from, qint64 to) {
    // The time is the last field, so the last comma finds it whatever the fields before it hold;
    // stoll() stops at the newline. A datagram that fails the check comes back as a text saying
    // why, which then shows up in the caller's comparison.
    const size_t comma = datagram.rfind(',');
    if (comma == std::string::npos || datagram.back() != '\n')
        return "malformed: " + datagram;
    const qint64 t = std::stoll(datagram.substr(comma + 1));
    if (t < from || t > to)
        return "time " + std::to_string(t) + " outside [" + std::to_string(from) + ", " +
               std::to_string(to) + "]: " + datagram;
    return datagram.substr(0, comma) + ",T\n";
}

// A broker and an app peer of its own for each test. The bridge is a local of the test body and so
// is gone before these two are destroyed.
class BridgeNet : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so the tests can take a running
        // broker for granted.
        ASSERT_TRUE(broker.start()) << broker.output().toStdString();
        app.answer_with([](const UdpPeer::Datagram&) { return QByteArray("ACK\n"); });
    }

    // Starts the bridge and waits until it holds its subscriptions; forgets the LOST check.
    std::unique_ptr<BridgeRun> start(const std::string& config) {
        auto run = std::make_unique<BridgeRun>(config);
        // EXPECT and not ASSERT, because a function that returns a value cannot use ASSERT. After
        // a timeout the run is still handed back and the test goes on with a failure noted.
        EXPECT_TRUE(run->wait_for("subscribed to")) << run->output().toStdString();
        // From here the peer's count starts at 0, so a test's wait_for(7) means seven readings.
        // Tests that build a BridgeRun themselves and do not clear have to count the LOST datagram
        // too.
        app.received();
        app.clear();
        return run;
    }

    MqttBroker broker;
    UdpPeer app;
};

TEST_F(BridgeNet, EachPresetAndAHandWrittenRuleArriveByteForByte) {
    for (const char* protocol : {"5", "3.1.1"}) {
        SCOPED_TRACE(protocol);
        auto bridge = start(bridge_config(broker.port(), app.port(), PRESETS,
                                          std::string(R"(, "protocol": ")") + protocol + "\""));
        MqttPublisher gateway(broker.port());
        ASSERT_TRUE(gateway.connected());
        // Taken before the first publish, and `to` after the last arrival: these are live
        // messages, so their readings must carry a time in between and not the "Time" or
        // "minute_ts" found in the payloads.
        const qint64 from = QDateTime::currentSecsSinceEpoch();
        const std::pair<const char*, const char*> messages[] = {
            {"zigbee2mqtt/living_room",
             R"({"temperature":21.5,"humidity":40,"battery":97,"illuminance_lux":48,"occupancy":true,"voltage":2995})"},
            {"shellyplugs-e8db84d2b1c0/status/switch:0",
             R"({"id":0,"apower":41.3,"aenergy":{"total":18275.316,"minute_ts":1767093600}})"},
            {"tele/kitchen-plug/SENSOR",
             R"({"Time":"2026-12-30T18:00:00","ENERGY":{"Total":12.345,"Power":45}})"},
            {"hub/sensor/sauna/state", "68.5"},
        };
        for (const auto& [topic, payload] : messages)
            ASSERT_TRUE(gateway.publish(topic, payload));
        ASSERT_TRUE(app.wait_for(7)) << bridge->output().toStdString();
        const qint64 to = QDateTime::currentSecsSinceEpoch();
        std::vector<std::string> got;
        for (const std::string& d : texts(app))
            got.push_back(with_time_checked(d, from, to));
        // Four messages make seven datagrams: four from living_room, whose humidity is not sent,
        // and one from each other message. The Shelly total goes out as it came, while the Tasmota
        // total of 12.345 becomes 12345. Keep the living_room lines first and in sending order, as
        // the order check below takes the first four.
        const std::vector<std::string> expected = {
            "temperature,1,living_room,21.5,T\n",
            "brightness,2,living_room,48,T\n",
            "activity,4,living_room,0,T\n",
            "voltage,1024,living_room,3.6,T\n",
            "energy,32,shellyplugs-e8db84d2b1c0-switch:0,18275.316,T\n",
            "energy,32,kitchen-plug,12345,T\n",
            "t,1,hub-sauna,68.5,T\n",
        };
        // Readings of different sensors may pass each other; those of one sensor may not.
        std::vector<std::string> sorted_got = got, sorted_expected = expected;
        std::sort(sorted_got.begin(), sorted_got.end());
        std::sort(sorted_expected.begin(), sorted_expected.end());
        EXPECT_EQ(sorted_got, sorted_expected);
        std::vector<std::string> living_room;
        for (const auto& d : got)
            if (d.find(",living_room,") != std::string::npos)
                living_room.push_back(d);
        EXPECT_EQ(living_room, std::vector<std::string>(expected.begin(), expected.begin() + 4));
        app.clear();
    }
}

// The broker holds at most 20 QoS 1 messages unanswered toward a client (mosquitto's
// max_inflight_messages): three times as many arrive only when the bridge answers each.
TEST_F(BridgeNet, QosOneMessagesAreAnsweredSoTheBrokerGoesOnSending) {
    for (const char* protocol : {"5", "3.1.1"}) {
        SCOPED_TRACE(protocol);
        auto bridge = start(bridge_config(broker.port(), app.port(), PRESETS,
                                          std::string(R"(, "protocol": ")") + protocol + "\""));
        MqttPublisher gateway(broker.port());
        std::vector<std::string> expected;
        // The number is in both the uuid and the value, so all 60 readings differ and a lost,
        // doubled or mixed-up one shows in the comparison.
        for (int i = 0; i < 60; ++i) {
            ASSERT_TRUE(
                gateway.publish("hub/sensor/s" + std::to_string(i) + "/state", std::to_string(i)));
            expected.push_back("t,1,hub-s" + std::to_string(i) + "," + std::to_string(i));
        }
        ASSERT_TRUE(app.wait_for(60)) << app.received().size() << " came\n"
                                      << bridge->output().toStdString();
        std::vector<std::string> got;
        for (const std::string& d : texts(app))
            got.push_back(d.substr(0, d.rfind(',')));
        // Sorted as text on both sides, with s10 before s2; only the set of readings matters here,
        // not their order.
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected);
        app.clear();
    }
}

// The app's answer is late twice: the third try counts. Then it never answers: three tries,
// a warning, and the next reading goes as if nothing happened.
TEST_F(BridgeNet, ResendsUntilTheAckAndGivesUpAfterThreeTries) {
    int copies = 0;
    bool answering = true;
    // `copies` counts every datagram except LOST, and every third one is answered, so a reading
    // sent from a multiple of three gets its ACK on the third try. An empty QByteArray means no
    // answer.
    app.answer_with([&](const UdpPeer::Datagram& d) {
        if (d.data == "LOST\n")
            return QByteArray(); // the app seems away at the start
        ++copies;
        return answering && copies % 3 == 0 ? QByteArray("ACK\n") : QByteArray();
    });
    // The short ACK timeout of 150 ms, in place of the default 1000, keeps the unanswered tries
    // from taking seconds.
    auto bridge =
        std::make_unique<BridgeRun>(bridge_config(broker.port(), app.port(), PRESETS, "", "", 150));
    ASSERT_TRUE(bridge->wait_for("subscribed to")) << bridge->output().toStdString();
    // Looked up without waiting, so it also checks the order: the bridge has to have tried the app
    // and reported it by the time it subscribes.
    EXPECT_TRUE(bridge->output().contains("127.0.0.1:" + QByteArray::number(app.port()) +
                                          " does not answer"))
        << bridge->output().toStdString();
    app.received();
    app.clear();
    MqttPublisher gateway(broker.port());
    ASSERT_TRUE(gateway.publish("hub/sensor/a/state", "1"));
    ASSERT_TRUE(app.wait_for(3));
    QTest::qWait(kNoAnswerWait); // an acknowledged reading is not sent again
    EXPECT_EQ(texts(app).size(), 3u);

    // The flag is needed because the third copy of this reading would be number 6 and would be
    // answered by the count alone.
    answering = false;
    ASSERT_TRUE(gateway.publish("hub/sensor/b/state", "2"));
    // Waits until the reading has been given up. Answering again any earlier could let one of its
    // tries be acknowledged, and nothing would be dropped.
    ASSERT_TRUE(bridge->wait_for("no ACK from the app")) << bridge->output().toStdString();
    answering = true;
    // Makes the next datagram number 3, so reading c is acknowledged on its first try. That gives
    // the total of 7: three copies of a, three of b and one of c.
    copies = 2;
    ASSERT_TRUE(gateway.publish("hub/sensor/c/state", "3"));
    ASSERT_TRUE(app.wait_for(7));
    std::vector<std::string> got = texts(app);
    for (auto& d : got)
        d = d.substr(0, d.rfind(','));
    EXPECT_EQ(got,
              (std::vector<std::string>{"t,1,hub-a,1", "t,1,hub-a,1", "t,1,hub-a,1", "t,1,hub-b,2",
                                        "t,1,hub-b,2", "t,1,hub-b,2", "t,1,hub-c,3"}));
    // The value is followed by a comma because the log line goes on with the reading's time, which
    // the test does not know exactly.
    EXPECT_TRUE(bridge->output().contains("after 3 tries: dropped t,1,hub-b,2,"))
        << bridge->output().toStdString();
}

// The broker restarts with its retained messages: the bridge reconnects, subscribes again, is
// handed the retained message again and sends nothing twice.
TEST(BridgeBrokerRestart, ReconnectsAndSendsNothingTwice) {
    MqttBroker broker(MqttBroker::Options{false, true});
    ASSERT_TRUE(broker.start()) << broker.output().toStdString();
    UdpPeer app;
    app.answer_with([](const UdpPeer::Datagram&) { return QByteArray("ACK\n"); });
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    {
        MqttPublisher gateway(broker.port());
        // last_seen is in milliseconds, the datagram's time in seconds: (now - 20) * 1000 has to
        // arrive as now - 20. The last argument makes the message retained, so the broker has it
        // ready when the bridge subscribes later.
        ASSERT_TRUE(gateway.publish(
            "zigbee2mqtt/porch",
            R"({"temperature":-3.5,"last_seen":)" + std::to_string((now - 20) * 1000) + "}", true));
    }
    BridgeRun bridge(bridge_config(broker.port(), app.port(), PRESETS));
    ASSERT_TRUE(bridge.wait_for("subscribed to")) << bridge.output().toStdString();
    ASSERT_TRUE(app.wait_for(2)); // LOST, then the retained reading
    {
        MqttPublisher gateway(broker.port());
        ASSERT_TRUE(gateway.publish("zigbee2mqtt/hall", R"({"temperature":19})"));
        ASSERT_TRUE(app.wait_for(3));
    }
    broker.stop();
    // The loss must be noticed before the broker is back, or the wait for a second subscription
    // would have nothing to follow.
    ASSERT_TRUE(bridge.wait_for("lost the broker")) << bridge.output().toStdString();
    ASSERT_TRUE(broker.start()) << broker.output().toStdString();
    // The 2 asks for the second occurrence; the line from the first connection is still in the
    // output and would satisfy a plain wait at once.
    ASSERT_TRUE(bridge.wait_for("subscribed to", 2)) << bridge.output().toStdString();
    MqttPublisher gateway(broker.port());
    // Published after the new subscription, so behind the retained porch message on the way:
    // once its reading is in, a porch reading sent again would be in before it.
    ASSERT_TRUE(gateway.publish("zigbee2mqtt/hall", R"({"temperature":19.5})"));
    ASSERT_TRUE(app.wait_for(4)) << bridge.output().toStdString();
    std::vector<std::string> got = texts(app);
    // LOST, porch and the two hall readings. A fifth datagram would be a second porch reading or
    // another LOST after the reconnect.
    ASSERT_EQ(got.size(), 4u) << bridge.output().toStdString();
    EXPECT_EQ(got[0], "LOST\n");
    EXPECT_EQ(got[1], "temperature,1,porch,-3.5," + std::to_string(now - 20) + "\n");
    EXPECT_EQ(got[2].substr(0, got[2].rfind(',')), "temperature,1,hall,19");
    EXPECT_EQ(got[3].substr(0, got[3].rfind(',')), "temperature,1,hall,19.5");
}

// A bridge that starts before the broker (as a device boots) keeps trying until it is up.
TEST(BridgeBrokerRestart, ConnectsOnceALateBrokerIsUp) {
    MqttBroker broker;
    ASSERT_TRUE(broker.start()) << broker.output().toStdString();
    broker.stop(); // its port is known now, and nothing listens there
    UdpPeer app;
    app.answer_with([](const UdpPeer::Datagram&) { return QByteArray("ACK\n"); });
    BridgeRun bridge(bridge_config(broker.port(), app.port(), PRESETS));
    // Seeing the failure first proves that an attempt was made with nothing listening, and that
    // the connection below comes from a later one.
    ASSERT_TRUE(bridge.wait_for("cannot reach the broker")) << bridge.output().toStdString();
    ASSERT_TRUE(broker.start()) << broker.output().toStdString();
    ASSERT_TRUE(bridge.wait_for("subscribed to")) << bridge.output().toStdString();
    MqttPublisher gateway(broker.port());
    ASSERT_TRUE(gateway.publish("zigbee2mqtt/cellar", R"({"temperature":9})"));
    ASSERT_TRUE(app.wait_for(2)) << bridge.output().toStdString(); // LOST, then the reading
    EXPECT_EQ(texts(app)[1].substr(0, texts(app)[1].rfind(',')), "temperature,1,cellar,9");
}

// Retained messages are sent with their own time when it is within the app's report window;
// a stale one, or one that does not say when it was measured, is not replayed as new.
TEST_F(BridgeNet, RetainedMessagesKeepTheirAge) {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    {
        // Published and closed before the bridge starts, so the broker hands all four over as
        // retained messages upon subscription.
        MqttPublisher gateway(broker.port());
        // Milliseconds, as last_seen has them: 30 seconds ago is to be sent, an hour ago is too
        // old.
        const auto seen = [&](qint64 ago) { return std::to_string((now - ago) * 1000); };
        ASSERT_TRUE(gateway.publish("zigbee2mqtt/fresh",
                                    R"({"temperature":20.5,"last_seen":)" + seen(30) + "}", true));
        ASSERT_TRUE(gateway.publish("zigbee2mqtt/stale",
                                    R"({"temperature":30,"last_seen":)" + seen(3600) + "}", true));
        ASSERT_TRUE(gateway.publish("zigbee2mqtt/untimed", R"({"temperature":40})", true));
        ASSERT_TRUE(gateway.publish("hub/sensor/x/state", "50", true));
    }
    auto bridge = start(bridge_config(broker.port(), app.port(), PRESETS));
    // A live message comes behind every retained one: once its reading is in, a retained
    // reading sent wrongly would be in before it. The same sensor's live message goes as it comes.
    MqttPublisher gateway(broker.port());
    ASSERT_TRUE(gateway.publish("zigbee2mqtt/untimed", R"({"temperature":41})"));
    ASSERT_TRUE(app.wait_for(2)) << bridge->output().toStdString();
    const std::vector<std::string> got = texts(app);
    ASSERT_EQ(got.size(), 2u) << bridge->output().toStdString();
    // The time is compared exactly, since it has to be the message's own last_seen and not the
    // moment of arrival.
    EXPECT_EQ(got[0], "temperature,1,fresh,20.5," + std::to_string(now - 30) + "\n");
    EXPECT_EQ(got[1].substr(0, got[1].rfind(',')), "temperature,1,untimed,41");
    // The age is cut to its first two digits: it is 3600 seconds plus however long the start took,
    // so anything from 3600 to 3699 matches.
    EXPECT_TRUE(bridge->wait_for("skipped zigbee2mqtt/stale: a retained message 36"))
        << bridge->output().toStdString();
    EXPECT_TRUE(bridge->output().contains(
        "skipped hub/sensor/x/state: a retained message, and the rule names no time"));
}

// Bad payloads are skipped, each topic's said once an hour, and the bridge goes on.
TEST_F(BridgeNet, BadPayloadsAreSkippedAndSaidOncePerTopic) {
    // With the limit at 256, the payload for topic d, 15 + 300 + 1 = 316 bytes, is too long
    // although it is well-formed JSON.
    auto bridge =
        start(bridge_config(broker.port(), app.port(), PRESETS, "", R"("max_payload": 256, )"));
    MqttPublisher gateway(broker.port());
    // Topic a comes twice to show that its message is logged once. 1e999 is beyond the range of a
    // double and is reported as not being JSON. The binary payload needs its length of 3 given,
    // since its first byte is a zero that would otherwise end the string.
    const std::pair<std::string, std::string> bad[] = {
        {"zigbee2mqtt/a", "not json"},
        {"zigbee2mqtt/a", "{\"temperature\":"},
        {"zigbee2mqtt/b", R"({"humidity":40})"},
        {"zigbee2mqtt/c", R"({"temperature":"warm"})"},
        {"zigbee2mqtt/d", "{\"temperature\":" + std::string(300, '1') + "}"},
        {"tele/x/SENSOR", R"({"ENERGY":{"Total":1e999}})"},
        {"hub/sensor/e/state", std::string("\0\xff\xfe", 3)},
        {"hub/sensor/f/state", "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["},
    };
    for (const auto& [topic, payload] : bad)
        ASSERT_TRUE(gateway.publish(topic, payload));
    // Sent last on the same connection. Once its reading is in, the messages before it have been
    // dealt with and the output can be checked without waiting; being the first datagram, it also
    // shows that no bad payload got through ahead of it.
    ASSERT_TRUE(gateway.publish("zigbee2mqtt/good", R"({"temperature":22})"));
    ASSERT_TRUE(app.wait_for(1)) << bridge->output().toStdString();
    EXPECT_EQ(texts(app)[0].substr(0, texts(app)[0].rfind(',')), "temperature,1,good,22");
    const QByteArray out = bridge->output();
    EXPECT_EQ(out.count("skipped zigbee2mqtt/a: the payload is not JSON"), 1) << out.toStdString();
    EXPECT_TRUE(out.contains("skipped zigbee2mqtt/b: none of the rule's fields"));
    EXPECT_TRUE(out.contains("skipped zigbee2mqtt/c: /temperature: \"warm\" is not a number"));
    EXPECT_TRUE(out.contains("skipped zigbee2mqtt/d: the payload is longer than max_payload"));
    EXPECT_TRUE(out.contains("skipped tele/x/SENSOR: the payload is not JSON"));
    EXPECT_TRUE(out.contains("skipped hub/sensor/f/state: the payload is not JSON"));
    EXPECT_EQ(bridge->process.state(), QProcess::Running);
}

// Makes a self-signed certificate that has signed nothing the broker uses, with an unencrypted key
// so that openssl asks for no passphrase. The path is returned even if openssl failed, so the
// caller has to check that the file exists.
QString write_other_ca(const QString& dir) {
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
                   "-keyout", dir + "/other-ca.key", "-out", dir + "/other-ca.pem", "-subj",
                   "/CN=Some Other CA", "-days", "2"});
    openssl.waitForFinished(kProcessWait);
    return dir + "/other-ca.pem";
}

TEST(BridgeTls, TheTestCaIsTrustedAndAnotherRefused) {
    MqttBroker broker(MqttBroker::Options{true, false});
    ASSERT_TRUE(broker.start()) << broker.output().toStdString();
    UdpPeer app;
    app.answer_with([](const UdpPeer::Datagram&) { return QByteArray("ACK\n"); });
    QTemporaryDir dir;
    const QString other_ca = write_other_ca(dir.path());
    ASSERT_TRUE(QFile::exists(other_ca));
    const auto config = [&](const QString& ca) {
        return R"({"broker": {"host": "localhost", "port": )" + std::to_string(broker.tls_port()) +
               R"(, "ca_file": ")" + ca.toStdString() +
               R"("}, "app": {"host": "127.0.0.1", "port": )" + std::to_string(app.port()) +
               R"(}, "rules": [{"preset": "zigbee"}]})";
    };
    {
        // In a block of its own so that this bridge has ended before the next one starts and the
        // two do not both send to the app peer.
        BridgeRun refused(config(other_ca));
        ASSERT_TRUE(refused.wait_for("certificate verify failed"))
            << refused.output().toStdString();
        EXPECT_FALSE(refused.output().contains("connected to the broker"));
    }
    BridgeRun bridge(config(QStringLiteral(ZELVO_TEST_DATA_DIR "/tls/ca.pem")));
    ASSERT_TRUE(bridge.wait_for("subscribed to")) << bridge.output().toStdString();
    EXPECT_TRUE(bridge.output().contains("connected to the broker at localhost:" +
                                         QByteArray::number(broker.tls_port()) + " (TLS)"));
    // Drops whatever the two bridges sent while starting, so that the attic reading is the first
    // datagram counted.
    app.received();
    app.clear();
    MqttPublisher gateway(broker.port()); // the gateway's own plain listener
    ASSERT_TRUE(gateway.publish("zigbee2mqtt/attic", R"({"temperature":12})"));
    ASSERT_TRUE(app.wait_for(1)) << bridge.output().toStdString();
    EXPECT_EQ(texts(app)[0].substr(0, texts(app)[0].rfind(',')), "temperature,1,attic,12");
}

TEST(BridgeCheck, ShowsWhatEachRuleSendsAndRefusesABadConfig) {
    // Needs neither broker nor app: with --check the bridge prints what the rules make of their
    // samples and exits by itself. The hand-written rule brings its own sample, and "hub/x" with
    // {1} gives the uuid x; the living_room line comes from the preset.
    BridgeRun check(R"({"rules": [{"preset": "zigbee"}, {"topic": "hub/+", "uuid": "{1}",
        "fields": [{"type": "t", "code": 1}], "samples": [{"topic": "hub/x", "payload": "4"}]}],
        "broker": {"user": "me", "password": "s3cret-pw"}})",
                    {QStringLiteral("--check")});
    ASSERT_TRUE(check.process.waitForFinished(kProcessWait));
    const QByteArray out = check.output();
    EXPECT_EQ(check.process.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("-> temperature,1,living_room,21.5,")) << out.toStdString();
    EXPECT_TRUE(out.contains("-> t,1,x,4,")) << out.toStdString();
    EXPECT_TRUE(out.contains("user me with a password"));
    // The output may say that there is a password, but must not contain it.
    EXPECT_FALSE(out.contains("s3cret-pw"));

    BridgeRun bad(R"({"rules": [{"preset": "zwave"}]})", {QStringLiteral("--check")});
    ASSERT_TRUE(bad.process.waitForFinished(kProcessWait));
    // A bad config has to show in the exit code as well as in the text, which names the place in
    // the JSON, here the first rule's preset.
    EXPECT_EQ(bad.process.exitCode(), 1);
    EXPECT_TRUE(bad.output().contains("rules[0].preset: unknown preset 'zwave'"));
}

// The whole road: a Zigbee temperature on the broker becomes the app's current temperature.
TEST(BridgeEndToEnd, AZigbeeTemperatureReachesTheApp) {
    MqttBroker broker;
    ASSERT_TRUE(broker.start()) << broker.output().toStdString();
    quint16 udp_port = 0;
    {
        // The block ends before the app starts, which closes the probe's socket and leaves the
        // port for the app to bind.
        UdpPeer probe; // a free UDP port for the app
        udp_port = probe.port();
    }
    AppRun app({QStringLiteral("--udp-port"), QString::number(udp_port)});
    ASSERT_TRUE(app.app.waitForStarted(kProcessWait));
    // The app must be listening before the bridge starts; otherwise the bridge's first check would
    // go unanswered and "the app answers at" would not be in its output.
    ASSERT_TRUE(app.wait_for("UDP server listening on port")) << app.output.toStdString();
    BridgeRun bridge(bridge_config(broker.port(), udp_port, R"([{"preset": "zigbee"}])"));
    ASSERT_TRUE(bridge.wait_for("subscribed to")) << bridge.output().toStdString();
    EXPECT_TRUE(bridge.output().contains("the app answers at"));
    MqttPublisher gateway(broker.port());
    ASSERT_TRUE(gateway.publish("zigbee2mqtt/kitchen", R"({"temperature":23.25,"humidity":41})"));
    // Only when the reading is stored may the app be told to end, or it could stop before the
    // datagram is handled.
    ASSERT_TRUE(app.wait_for("Stored data temperature, kitchen")) << app.output.toStdString();
    ::kill(pid_t(app.app.processId()), SIGTERM);
    ASSERT_TRUE(app.app.waitForFinished(kAppWait));

    // Read after the process has ended, so the file can no longer change under the test.
    QFile file(QDir(app.data_dir()).filePath(QStringLiteral("sensordata.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject data = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonArray values = data.value(QStringLiteral("temperature"))
                                  .toObject()
                                  .value(QStringLiteral("kitchen_1"))
                                  .toObject()
                                  .value(QStringLiteral("values"))
                                  .toArray();
    // A missing key on the way down gives an empty object and finally an empty array, so a wrong
    // sensor name or layout ends up here, with the whole file printed.
    ASSERT_FALSE(values.isEmpty()) << QJsonDocument(data).toJson().toStdString();
    // 23.25 has an exact binary form, so it can be compared for equality after its way through
    // text and JSON.
    EXPECT_EQ(values.last().toDouble(), 23.25);
}

} // namespace
