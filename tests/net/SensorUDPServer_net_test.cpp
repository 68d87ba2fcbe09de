/*
 * Sends real UDP datagrams to the sensor receiver over loopback and checks what it records,
 * answers and logs. A datagram waits on the socket until a frame reads it; its text is then joined
 * to what the same sender has pending and handled once it ends in a newline, after more than 250
 * ms without any datagram, or when a limit on pending text or senders is passed. The fixture
 * separates sending, app time and frames, so each test decides which frame sees what. Only the
 * test moves the clock, so the limits are checked to the millisecond.
 */
#include "support/SeriesReader.h"
#include "support/TestSupport.h"
#include "support/UdpPeer.h"

#include "platform/Text.h"
#include "singletons/SensorUDPServer.h"

#include <QTest>
#include <QUdpSocket>

#include <memory>
#include <vector>

namespace {

// Starts a receiver on a port the system picks and offers helpers that send a datagram, run a
// frame and count a sender's answers.
class ReceiverTest : public ::testing::Test {
protected:
    ReceiverTest() {
        s.start();
        // Port 0 asks the system for a free port, so test runs don't collide; the real one is read
        // back through port().
        server = std::make_unique<SensorUDPServer>(*s.sensors, s.clock, s.loop, 0);
        EXPECT_TRUE(server->start());
    }

    // Sends one datagram and waits until it is really waiting on the receiver's socket.
    void send(UdpPeer& peer, const QByteArray& bytes) {
        ASSERT_TRUE(peer.send(bytes, server->port()));
        // Without this wait a frame could run before the datagram has reached the socket, and the
        // test would then miss it. A failed ASSERT leaves only this helper, not the test.
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->has_waiting_datagrams(); }, kNetWait));
    }
    // Moves app time and runs one frame.
    void frame(qint64 msecs = 0) {
        // The clock goes first so that the frame sees the new time. The frame takes seconds, so
        // 250 becomes 0.25.
        s.clock.advance_msecs(msecs);
        s.loop.frame(double(msecs) / 1000.0);
    }
    // The frame has no length, so the silence measured after this datagram starts at zero.
    void deliver(UdpPeer& peer, const QByteArray& bytes) {
        send(peer, bytes);
        frame();
    }
    // Waits for the answers so far, then proves that no other answer is on its way: the
    // answer to a LOST sent after them comes last and must be the only extra one.
    size_t answers(UdpPeer& peer) {
        // Call it only when the peer has no unfinished text pending, as LOST would be joined to
        // that text and change its meaning. The extra LOST also adds its own lines to the log.
        const size_t before = peer.received().size();
        deliver(peer, "LOST\n");
        EXPECT_TRUE(peer.wait_for(before + 1));
        for (const auto& answer : peer.received())
            EXPECT_EQ(answer.data, QByteArray("ACK\n"));
        // Drops the answer to the closing LOST, so the count holds only the test's own answers and
        // the helper can be called again.
        peer.forget_last();
        return peer.received().size();
    }

    // Destroyed in reverse order: the receiver first, then the log, and last the services whose
    // clock, loop and sensor manager the others were given.
    TestServices s;
    LogCapture log{&s.clock};
    std::unique_ptr<SensorUDPServer> server;
};

const std::string INFO_LOST = "Responded to LOST message coming from a sensor with IP 127.0.0.1";

TEST_F(ReceiverTest, CompleteDatagramIsRecordedAndAnsweredInItsFrame) {
    UdpPeer peer;
    // Moves the clock off its starting time, so a reading stamped with the start instead of the
    // arrival would be noticed.
    s.clock.advance(3);
    const qint64 arrival = s.clock.unix_time();
    deliver(peer, "t,1,kitchen,21.5\n");

    // A series key is the sensor's name, an underscore and the numeric code from the message, so
    // name kitchen with code 1 gives kitchen_1.
    EXPECT_EQ(read_series(*s.store, "temperature", "kitchen_1").values, std::vector<double>{21.5});
    EXPECT_EQ(read_series(*s.store, "temperature", "kitchen_1").timestamps,
              std::vector<qint64>{arrival});
    ASSERT_TRUE(peer.wait_for(1));
    EXPECT_EQ(peer.received()[0].data, QByteArray("ACK\n"));
    const json& record = s.store->sensors_view().at("kitchen");
    EXPECT_EQ(record["ip_address"], "127.0.0.1");
    EXPECT_EQ(record["state"].get<double>(), SensorState::MEASURING);
    EXPECT_TRUE(log.has(Log::Level::Info, "Got data from client " + peer.key())) << log.dump();
    EXPECT_EQ(answers(peer), 1u);
}

TEST_F(ReceiverTest, PiecesFromOneSenderAreJoined) {
    UdpPeer peer;
    // No newline yet, so the text stays pending and nothing is answered.
    deliver(peer, "t,1,kit");
    frame(250); // not yet more than 250 ms of silence
    EXPECT_TRUE(peer.received().empty());
    EXPECT_FALSE(log.contains("fields"));
    deliver(peer, "chen,2");
    // 450 ms have passed since the first piece but only 200 since the second: each new piece
    // starts the silence over.
    frame(200);
    deliver(peer, "1.5\n");
    EXPECT_EQ(read_series(*s.store, "temperature", "kitchen_1").values, std::vector<double>{21.5});
    // The log has a line for each datagram, while the joined message gets a single answer.
    EXPECT_EQ(log.count(Log::Level::Info, "Got data from client " + peer.key()), 3u);
    EXPECT_EQ(answers(peer), 1u);
}

TEST_F(ReceiverTest, PiecesFromTwoPortsAreTwoMessages) {
    UdpPeer first, second;
    deliver(first, "t,1,kit");
    // From another port this is a message of its own. It ends in a newline, so it is handled at
    // once, with only 2 fields.
    deliver(second, "chen,21.5\n");
    EXPECT_TRUE(log.has(Log::Level::Warning, "Recieved invalid sensor data with 2 fields"));
    ASSERT_TRUE(second.wait_for(1));

    // The first sender's "t,1,kit" still waits at exactly 250 ms and is handled one millisecond
    // later, with its 3 fields.
    frame(250);
    EXPECT_FALSE(log.contains("with 3 fields"));
    frame(1);
    EXPECT_TRUE(log.has(Log::Level::Warning, "Recieved invalid sensor data with 3 fields"));
    EXPECT_EQ(answers(first), 1u);
    EXPECT_EQ(answers(second), 1u);
    EXPECT_TRUE(s.store->sensors_view().empty());
}

TEST_F(ReceiverTest, SilenceCountsFromAnySendersLastDatagram) {
    UdpPeer slow, busy;
    deliver(slow, "t,1,slow,19");
    // The slow sender has been quiet for 800 ms at the end of this loop, yet no gap between
    // datagrams of any sender exceeds 200 ms, so its text keeps waiting.
    for (int i = 0; i < 4; ++i) {
        frame(200);
        deliver(busy, QByteArray("t,1,busy,") + QByteArray::number(20 + i) + "\n");
    }
    EXPECT_FALSE(s.store->series("temperature", "slow_1"));
    // Now nobody has sent anything for more than 250 ms, which hands over the unfinished text.
    frame(251);
    // Taken as it stands: the reading is recorded, timed when handled.
    EXPECT_EQ(read_series(*s.store, "temperature", "slow_1").values, std::vector<double>{19});
    EXPECT_EQ(read_series(*s.store, "temperature", "slow_1").timestamps,
              std::vector<qint64>{s.clock.unix_time()});
    EXPECT_EQ(read_series(*s.store, "temperature", "busy_1").size(), 4u);
    EXPECT_EQ(answers(slow), 1u);
    EXPECT_EQ(answers(busy), 4u);
}

TEST_F(ReceiverTest, ControlTexts) {
    // One message, possibly in pieces, with the answers and log lines it must cause. needs_silence
    // marks texts without a closing newline, which are handled only after the quiet time.
    struct Case {
        std::vector<QByteArray> datagrams;
        bool needs_silence;
        size_t answers;
        const char* info;    // exact info line besides "Got data", or null
        const char* warning; // exact warning, or null
    };
    // LOST is matched in capitals only. A leading blank is forgiven when a newline closes the
    // text, but " LOST" handed over by silence is taken as a reading with one field. ACK gets no
    // answer in any of its forms, while an empty text counts as one empty field and is answered.
    const Case cases[] = {
        {{"LOST\n"}, false, 1, "lost", nullptr},
        {{"LOST\r\n"}, false, 1, "lost", nullptr},
        {{" LOST\n"}, false, 1, "lost", nullptr},
        {{"LO", "ST\n"}, false, 1, "lost", nullptr},
        {{"LOST"}, true, 1, "lost", nullptr},
        {{"lost\n"}, false, 1, nullptr, "Recieved invalid sensor data with 1 fields"},
        {{" LOST"}, true, 1, nullptr, "Recieved invalid sensor data with 1 fields"},
        {{"ACK\n"}, false, 0, nullptr, nullptr},
        {{"ACK"}, true, 0, nullptr, nullptr},
        {{"\tACK \r\n"}, false, 0, nullptr, nullptr},
        {{""}, true, 1, nullptr, "Recieved invalid sensor data with 1 fields"},
        {{"\n"}, false, 1, nullptr, "Recieved invalid sensor data with 1 fields"},
        {{"", "", "\n"}, false, 1, nullptr, "Recieved invalid sensor data with 1 fields"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.datagrams.front().toStdString() + "|" + std::to_string(c.datagrams.size()));
        // A new peer has a new port, so nothing pending from an earlier row can mix in.
        UdpPeer peer;
        log.clear();
        for (const auto& datagram : c.datagrams)
            deliver(peer, datagram);
        if (c.needs_silence) {
            frame(250);
            EXPECT_TRUE(peer.received().empty());
            // At exactly 250 ms only the lines for received datagrams may be there, one for each.
            EXPECT_EQ(log.lines().size(), c.datagrams.size());
            frame(1);
        }
        // Copied before answers() runs, because its closing LOST writes more lines.
        std::vector<std::string> lines = log.lines();
        EXPECT_EQ(answers(peer), c.answers);
        // One line per datagram, and one more if the message itself is reported. "LO" and "ST\n"
        // together give 3.
        size_t expected_lines = c.datagrams.size();
        if (c.info) {
            EXPECT_EQ(log.count(Log::Level::Info, INFO_LOST), 2u); // with the closing LOST
            ++expected_lines;
        }
        if (c.warning) {
            EXPECT_EQ(log.count(Log::Level::Warning, c.warning), 1u);
            ++expected_lines;
        }
        EXPECT_EQ(lines.size(), expected_lines) << log.dump();
    }
    EXPECT_TRUE(s.store->sensors_view().empty());
}

TEST_F(ReceiverTest, InvalidReadingsAreRejectedWithTheirWarningAndAnswered) {
    // A newline inside the text doesn't split it: "t,1,a,1\nt,1,a,2\n" is one message whose fourth
    // field is "1\nt", which makes 7 fields. A decimal comma shifts the fields too, so "21,5" is
    // read as reading 21 with timestamp 5.
    struct Case {
        const char* text;
        const char* warning;
    };
    // The field rules are the grammar's own table; these show what the socket path adds
    // (joining, trimming only at both ends) and that each kind of rejection is answered.
    const Case cases[] = {
        {"t,1,a,1\nt,1,a,2\n", "Recieved invalid sensor data with 7 fields"},
        {"t,1,kitchen\n", "Recieved invalid sensor data with 3 fields"},
        {"x,1,k,1\n", "Recieved invalid sensor data with unknown sensor type 'x'"},
        {" t,1,k,1, 1\n", "Recieved invalid sensor data with unknown timestamp format ' 1' (needs "
                          "to be UNIX timestamp)"},
        {"t,3,k,1\n", "Recieved invalid sensor data with unknown sensor code '3'"},
        {"t,1,k,abc\n",
         "Recieved invalid sensor data with invalid reading 'abc' (needs to be float)"},
        {"t,1,k,21 ,1600000000\n",
         "Recieved invalid sensor data with invalid reading '21 ' (needs to be float)"},
        {"t,1,kitchen,21,5\n",
         "Recieved invalid sensor data with a timestamp (5) out of valid range"},
        {"t,1,kitchen,21.5,\n", "Recieved invalid sensor data with unknown timestamp format '' "
                                "(needs to be UNIX timestamp)"},
        {"t,1,k,1,4294967295\r\n",
         "Recieved invalid sensor data with a timestamp (4294967295) out of valid range"},
    };
    // Compared at the end, to show that a rejected reading leaves no trace in the data record.
    const json data_before = s.store->data_record_json();
    // One peer can serve all rows, since each text ends in a newline and leaves nothing pending.
    UdpPeer peer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        log.clear();
        deliver(peer, c.text);
        EXPECT_EQ(log.matching(" - warning - ").size(), 1u) << log.dump();
        EXPECT_TRUE(log.has(Log::Level::Warning, c.warning)) << log.dump();
    }
    EXPECT_EQ(answers(peer), std::size(cases));
    EXPECT_TRUE(s.store->sensors_view().empty());
    EXPECT_EQ(s.store->data_record_json(), data_before);
}

TEST_F(ReceiverTest, ValidReadingForms) {
    // A message and the series it must end up in. An empty key means that no series is expected
    // yet.
    struct Case {
        const char* text;
        const char* type;
        const char* key;
        double value;
        qint64 timestamp; // 0: arrival time
    };
    // The code is parsed as a number before it goes into the key, so "+2" gives lamp_2 and "0016"
    // gives wc_16. An empty name is allowed and gives "_1". The timestamp 4294967294 is accepted,
    // while one more is rejected in the test above.
    const Case cases[] = {
        {"temperature,1,,20\n", "temperature", "_1", 20, 0},
        {"b,+2,lamp,.5\n", "brightness", "lamp_2", 0.5, 0},
        {"e,64,hall,3,1600000000\n", "energy", "hall_64", 3, 1600000000},
        {"n,512,door,5.\n", "entry", "door_512", 5, 0},
        {"w,0016,wc,-2.5e-1\n", "water", "wc_16", -1.25, 0},
        {"a,2048,hall,1e3,1588933916\n", "activity", "hall_2048", 1000, 1588933916},
        {"v,1024,bat,+3.7,4294967294\n", "voltage", "bat_1024", 3.7, 4294967294},
        {"s,8,bin,1e-400\n", "trash", "", 0, 0}, // a meter's first reading is only cached
        {"t,1,k\xc3\xa4yt\xc3\xa4v\xc3\xa4,21\n", "temperature", "k\xc3\xa4yt\xc3\xa4v\xc3\xa4_1",
         21, 0},
    };
    UdpPeer peer;
    // Sets the arrival time apart from the start, for the rows that carry no timestamp.
    s.clock.advance(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        log.clear();
        deliver(peer, c.text);
        EXPECT_TRUE(log.matching(" - warning - ").empty()) << log.dump();
        if (!*c.key)
            continue;
        // Each row has a key of its own, so its series must hold exactly this one value.
        EXPECT_EQ(read_series(*s.store, c.type, c.key).values, std::vector<double>{c.value})
            << log.dump();
        EXPECT_EQ(read_series(*s.store, c.type, c.key).timestamps,
                  std::vector<qint64>{c.timestamp ? c.timestamp : s.clock.unix_time()});
    }
    EXPECT_EQ(answers(peer), std::size(cases));
    EXPECT_TRUE(s.store->sensors_view().contains(""));
    // 1e-400 is too small for a double and becomes 0, which must be cached as a valid first
    // reading and not refused.
    EXPECT_EQ(s.sensors->cached_cumulative_raw_values["bin"][8], 0.0);
}

TEST_F(ReceiverTest, InvalidUtf8IsReplacedAndSplitCharactersSurvive) {
    UdpPeer peer;
    // Neither byte can occur in UTF-8, so each one becomes a U+FFFD of its own, written as EF BF
    // BD in the expected name.
    deliver(peer, "t,1,k\xff\xfe,21\n");
    deliver(peer, "\xc3,1,k,1\n");
    // The two bytes of one character arrive in separate datagrams. The text has to be decoded
    // after joining; decoded piece by piece it would give two replacement characters instead.
    deliver(peer, "t,1,p\xc3");
    deliver(peer, "\xa4,22\n");
    const std::string replaced = "k\xef\xbf\xbd\xef\xbf\xbd";
    EXPECT_TRUE(s.store->sensors_view().contains(replaced));
    EXPECT_EQ(read_series(*s.store, "temperature", replaced + "_1").values,
              std::vector<double>{21});
    EXPECT_TRUE(log.has(Log::Level::Warning,
                        "Recieved invalid sensor data with unknown sensor type '\xef\xbf\xbd'"));
    EXPECT_TRUE(s.store->sensors_view().contains("p\xc3\xa4"));
    for (const auto& line : log.lines())
        EXPECT_EQ(valid_utf8(line), line);
    // Records that dump without a replacement handler hold valid UTF-8 only.
    EXPECT_NO_THROW((void)settings_json(*s.store).dump());
    EXPECT_NO_THROW((void)s.store->data_record_json().dump());
    // Four datagrams, but the split one completes a single message, so three answers.
    EXPECT_EQ(answers(peer), 3u);
}

TEST_F(ReceiverTest, OverlongPendingTextIsHandledAtOnce) {
    UdpPeer peer;
    // One piece stays below the cap for a single sender, and two pass it. The text has no comma,
    // so it counts as 1 field.
    const QByteArray piece(40000, 'a');
    deliver(peer, piece);
    EXPECT_FALSE(log.contains("fields"));
    deliver(peer, piece); // 80000 bytes: over the cap, no silence needed
    EXPECT_TRUE(log.has(Log::Level::Warning, "Recieved invalid sensor data with 1 fields"));
    EXPECT_EQ(answers(peer), 1u);
    // The sender starts afresh.
    deliver(peer, "t,1,after,20\n");
    // Had any of the long text stayed behind, it would now stand in front of this reading and
    // spoil it.
    EXPECT_EQ(read_series(*s.store, "temperature", "after_1").values, std::vector<double>{20});
}

TEST_F(ReceiverTest, FullSenderTableFlushesTheOldestFirst) {
    const size_t limit = SensorUDPServer::MAX_PENDING_SENDERS;
    std::vector<std::unique_ptr<UdpPeer>> peers;
    // Runs once more than the limit. None of the texts ends in a newline and no app time passes,
    // so only the full table can force one out.
    for (size_t i = 0; i <= limit; ++i) {
        peers.push_back(std::make_unique<UdpPeer>());
        deliver(*peers.back(), QByteArray("t,1,p") + QByteArray::number(qulonglong(i)) + ",20");
    }
    // The 1025th sender pushed the first one out, handled as it stands.
    EXPECT_EQ(s.store->sensors_view().size(), 1u);
    EXPECT_TRUE(s.store->sensors_view().contains("p0"));
    ASSERT_TRUE(peers[0]->wait_for(1));
    // Only as many senders are flushed as needed: the second oldest still waits.
    EXPECT_TRUE(peers[1]->received().empty());

    // The silence hands over the rest at once, so with the one flushed earlier each sender is
    // registered.
    frame(251);
    EXPECT_EQ(s.store->sensors_view().size(), limit + 1);
    for (auto& peer : peers)
        EXPECT_TRUE(peer->wait_for(1));
    EXPECT_EQ(answers(*peers[0]), 1u);
    EXPECT_EQ(answers(*peers[limit]), 1u);
}

// Many senders each below their own cap must not hold more than the total: the oldest texts are
// handled as they stand until the total holds again, the newest keeps waiting.
TEST_F(ReceiverTest, PendingTextOverTheTotalFlushesTheOldestFirst) {
    // Lowered so that three short texts are enough to pass it.
    server->set_max_total_pending_text_bytes(100);
    UdpPeer first, second, third;
    deliver(first, "t,1,first,2");   // 11 bytes pending
    deliver(second, "t,1,second,2"); // 23
    EXPECT_EQ(server->pending_text_bytes(), 23u);
    // 114 in all: the first goes (103 left, still over), then the second (91).
    deliver(third, QByteArray("t,1,third,2") + QByteArray(80, '0'));
    // The text that caused the overflow stays, because 91 bytes fit the total of 100 again.
    EXPECT_EQ(server->pending_text_bytes(), 91u);
    ASSERT_TRUE(first.wait_for(1));
    ASSERT_TRUE(second.wait_for(1));
    EXPECT_EQ(read_series(*s.store, "temperature", "first_1").values, std::vector<double>{2});
    EXPECT_EQ(read_series(*s.store, "temperature", "second_1").values, std::vector<double>{2});
    EXPECT_TRUE(third.received().empty());
    frame(251); // the silence hands over the rest
    EXPECT_EQ(server->pending_text_bytes(), 0u);
    EXPECT_TRUE(third.wait_for(1));
}

TEST_F(ReceiverTest, BurstOverTheFrameCapIsTakenInTheFollowingFrames) {
    // A cap that is no multiple of the read batch, and a burst that even a default-sized kernel
    // receive buffer holds whole.
    constexpr size_t cap = 50;
    constexpr size_t burst = 2 * cap + 17;
    // With 117 datagrams and a cap of 50, three frames take 50, 50 and 17.
    server->set_max_datagrams_per_frame(int(cap));
    UdpPeer peer;
    // No frame runs between the sends, so the whole burst gathers in the kernel's buffer.
    for (size_t i = 0; i < burst; ++i) {
        const QByteArray text = "t,1,b" + QByteArray::number(qulonglong(i)) + ",20\n";
        ASSERT_TRUE(peer.send(text, server->port()));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->has_waiting_datagrams(); }, kNetWait));
    const auto taken = [&] {
        return log.count(Log::Level::Info, "Got data from client " + peer.key());
    };
    // Handled in order of arrival: exactly the first n senders have their reading.
    const auto recorded_first = [&](size_t n) {
        const json& sensors = s.store->sensors_view();
        return sensors.size() == n && sensors.contains("b" + std::to_string(n - 1)) &&
               !sensors.contains("b" + std::to_string(n));
    };

    frame();
    EXPECT_EQ(taken(), cap);
    EXPECT_TRUE(recorded_first(cap)) << s.store->sensors_view().size();
    EXPECT_TRUE(peer.wait_for(cap)); // answered in its frame, not held for the rest
    frame();
    EXPECT_EQ(taken(), 2 * cap);
    EXPECT_TRUE(recorded_first(2 * cap)) << s.store->sensors_view().size();
    frame();
    EXPECT_EQ(taken(), burst);
    EXPECT_TRUE(recorded_first(burst)) << s.store->sensors_view().size();
    EXPECT_EQ(read_series(*s.store, "temperature", "b" + std::to_string(burst - 1) + "_1").values,
              std::vector<double>{20});
    EXPECT_FALSE(server->has_waiting_datagrams());
    EXPECT_EQ(answers(peer), burst);
}

// A full registry answers a new sensor but keeps nothing of it, and says so once a minute.
TEST_F(ReceiverTest, FullRegistryAnswersNewSensorsButKeepsNothingOfThem) {
    // Fills the registry straight through the store, with empty records, up to the last place.
    for (size_t i = 0; i < SensorManager::MAX_REGISTERED_SENSORS; ++i)
        s.store->set_sensor_record("known-" + std::to_string(i), json::object());
    const auto warnings = [&] { return log.matching("Sensor registry is full (4096 sensors)"); };

    UdpPeer peer;
    deliver(peer, "t,1,newcomer-0,21.5\n");
    EXPECT_TRUE(peer.wait_for(1));
    EXPECT_FALSE(s.store->sensors_view().contains("newcomer-0"));
    EXPECT_FALSE(read_series(*s.store, "temperature", "newcomer-0_1").exists);
    ASSERT_EQ(warnings().size(), 1u) << log.dump();
    EXPECT_NE(warnings()[0].find("turned away 1 readings of new sensors since the last "
                                 "warning, the latest from 'newcomer-0'"),
              std::string::npos)
        << warnings()[0];

    // Within the minute: answered, counted, not told.
    for (int i = 1; i <= 3; ++i) {
        frame(14'000);
        deliver(peer, QByteArray::fromStdString("t,1,newcomer-" + std::to_string(i) + ",20\n"));
    }
    EXPECT_TRUE(peer.wait_for(4));
    EXPECT_EQ(warnings().size(), 1u) << log.dump();
    // A known sensor is recorded as ever.
    deliver(peer, "t,1,known-7,19.5\n");
    EXPECT_EQ(read_series(*s.store, "temperature", "known-7_1").values, std::vector<double>{19.5});

    // 42000 ms and 18001 ms make 60001, just past the minute.
    frame(18'001); // a minute since the warning
    deliver(peer, "t,1,newcomer-4,20\n");
    ASSERT_EQ(warnings().size(), 2u) << log.dump();
    // Counts newcomers 1 to 4. The first one was told in the earlier warning, so the count starts
    // over with each warning.
    EXPECT_NE(warnings()[1].find("turned away 4 readings"), std::string::npos) << warnings()[1];
    EXPECT_EQ(s.store->sensors_view().size(), SensorManager::MAX_REGISTERED_SENSORS);
    // Five newcomers and the one known sensor, all answered whether or not anything was kept.
    EXPECT_EQ(answers(peer), 6u);

    // A removal makes room for one.
    s.sensors->remove_sensor_and_clear_data("known-0");
    // Takes the one free place, so the next newcomer is turned away again.
    deliver(peer, "t,1,newcomer-5,20\n");
    deliver(peer, "t,1,newcomer-6,20\n");
    EXPECT_EQ(read_series(*s.store, "temperature", "newcomer-5_1").values, std::vector<double>{20});
    EXPECT_TRUE(s.store->sensors_view().contains("newcomer-5"));
    EXPECT_FALSE(s.store->sensors_view().contains("newcomer-6"));
    EXPECT_EQ(warnings().size(), 2u) << "the next warning waits for its minute";
}

TEST(ReceiverLifecycle, BindLinesAndFailure) {
    TestServices s;
    LogCapture log(&s.clock);
    s.start();
    // Held by pointer so that the test can destroy it halfway and look at what remains.
    auto first = std::make_unique<SensorUDPServer>(*s.sensors, s.clock, s.loop, 0);
    ASSERT_TRUE(first->start());
    const quint16 port = first->port();
    EXPECT_NE(port, 0);
    EXPECT_TRUE(log.has(Log::Level::Info, "UDP server listening on port " + std::to_string(port)));

    // The first receiver still holds this port, so binding has to fail. It is reported in the log
    // and by the return value, and port() stays 0.
    SensorUDPServer second(*s.sensors, s.clock, s.loop, port);
    EXPECT_FALSE(second.start());
    EXPECT_TRUE(log.has(Log::Level::Error, "Error listening UDP port " + std::to_string(port)));
    EXPECT_EQ(second.port(), 0);

    // A receiver that is gone takes no part in later frames, and the port is free again.
    first.reset();
    // If the destroyed receiver were still registered with the loop, this frame would call into
    // freed memory.
    s.loop.frame(0.016);
    SensorUDPServer third(*s.sensors, s.clock, s.loop, port);
    // Binding the same port again shows that the first receiver's socket was closed along with it.
    EXPECT_TRUE(third.start());
}

} // namespace
