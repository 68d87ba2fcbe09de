/*
 * Runs the research upload from the store to a loopback HTTPS server and checks the bytes sent,
 * the log lines, the reported status and the daily schedule. The fixture joins a test store, a
 * server and an uploader that reaches it through the app's own HTTPS client. Time is the test's
 * own: the uploader moves on only as run_sequence() or a similar loop advances the clock and runs
 * frames while Qt's event loop carries the network traffic. A sequence sends settings, then data,
 * then the logs if they are allowed, and stops at the first step that fails.
 */
#include "net/HttpsTestClient.h"
#include "platform/Text.h"
#include "singletons/ResearchUploader.h"
#include "support/TestSupport.h"

#include <QTcpServer>
#include <QTest>

#include <optional>

using nlohmann::json;

namespace {

// Gives each test a started store with a fixed uuid and an uploader pointed at the fixture's
// server. Tests that need another server or other CA rules call use_host() again, which also
// discards the uploader's earlier state.
class UploadTest : public ::testing::Test {
protected:
    UploadTest() {
        s.start_store();
        // The uuid opens each upload's file name, so it is fixed here to match the one written out
        // in expected_body().
        edit_settings(*s.store, [&](json& edited) { edited["uuid"] = "0123456789abcdef"; });
        // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used
        // in a constructor.
        EXPECT_TRUE(server.listen());
        use_host(HttpsTestClient::host_of(server));
    }

    void use_host(const QString& host, bool trust_test_ca = true) {
        // The uploader was built on the client inside https, so it has to go before that client is
        // replaced.
        uploader.reset();
        https = std::make_unique<HttpsTestClient>(s.clock, s.loop, QString(), QString(), host,
                                                  trust_test_ca);
        uploader = std::make_unique<ResearchUploader>(*s.store, *https->client, s.clock, s.paths);
    }

    // Runs the sequence to its end, moving the clock by `step` each frame.
    bool run_sequence(double step = kFrame) {
        // Empty until the sequence reports its end, which keeps "still running" apart from
        // "failed".
        std::optional<bool> result;
        uploader->upload_to_HTTP_server([&](bool ok) { result = ok; });
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // The clock moves before the frame, so the frame already sees the new time. A
                // large step makes app timeouts pass in little real time, and a step of 0.0 holds
                // the clock still.
                s.clock.advance(step);
                s.loop.frame(step);
                return result.has_value();
            },
            kNetWait * 3));
        // A sequence that never reported counts as failed here, on top of the failed wait above.
        return result.value_or(false);
    }

    // Builds the whole multipart body byte for byte, boundaries included. The file name holds the
    // app clock's time at this call, so it matches only while unix_time() is the same as when the
    // uploader named the file.
    QByteArray expected_body(const std::string& target, const std::string& json_text) const {
        return "\r\n--ZelvoFormBoundary8c7947f1c662\r\n"
               "Content-Disposition: form-data; name=\"fileToUpload\"; "
               "filename=\"0123456789abcdef_" +
               QByteArray::fromStdString(target) + "_" + QByteArray::number(s.clock.unix_time()) +
               ".json\"\r\nContent-Type: application/json\r\n\r\n" +
               QByteArray::fromStdString(json_text) + "\r\n--ZelvoFormBoundary8c7947f1c662--\r\n";
    }

    // The order matters at the end: members are destroyed from the last to the first, so the
    // uploader goes before the client, and both go before the store, clock and paths they were
    // built on.
    TestServices s;
    HttpsServer server;
    std::unique_ptr<HttpsTestClient> https;
    std::unique_ptr<ResearchUploader> uploader;
};

TEST_F(UploadTest, SendsSettingsThenDataAsExactMultipartBodies) {
    server.handle_with([](const HttpRequest&) { return HttpReply::answer(201, "stored"); });
    s.store->store_measurement("temperature", "kitchen", 1, 21.5, s.clock.unix_time(), false);
    LogCapture log(&s.clock);
    // Both texts are taken before the run, as the requests must carry the records as they stood
    // then.
    const std::string settings = settings_json(*s.store).dump();
    const std::string data = s.store->data_record_json().dump();

    // A step of 0.0 keeps unix_time() unchanged, so the file names in both bodies match the ones
    // expected_body() makes afterwards.
    ASSERT_TRUE(run_sequence(0.0));
    ASSERT_EQ(server.requests().size(), 2u);
    const HttpRequest& first = server.requests()[0];
    EXPECT_EQ(first.method, "POST");
    EXPECT_EQ(first.path, "/data/upload/upload.php");
    EXPECT_EQ(first.header("Content-Type"),
              "multipart/form-data; boundary=\"ZelvoFormBoundary8c7947f1c662\"");
    EXPECT_EQ(first.header("Content-Length"), QByteArray::number(first.body.size()));
    EXPECT_EQ(first.body, expected_body("settings", settings));
    EXPECT_EQ(server.requests()[1].body, expected_body("data", data));
    EXPECT_TRUE(log.has(Log::Level::Info, "Succesfully uploaded settings JSON."));
    EXPECT_TRUE(log.has(Log::Level::Info, "Succesfully uploaded data JSON."));

    // The progress record describes the latest request, here the data file. Its total counts the
    // whole multipart body and not just the JSON inside it.
    const json& progress = s.store->upload_progress();
    EXPECT_EQ(progress["target"], "data");
    EXPECT_EQ(progress["bytes_total"].get<qint64>(), server.requests()[1].body.size());
    EXPECT_GT(progress["started_at_ms"].get<qint64>(), 0);
    // Must be above zero even though the run moved the app clock by nothing.
    EXPECT_GT(progress["observed_speed"].get<double>(), 0.0);
}

TEST_F(UploadTest, ThePreviewHoldsWhatTheSequenceSendsAndIsBuiltOffTheCall) {
    for (const char* room : {"kitchen", "hall", "sauna"})
        s.store->store_measurement("temperature", room, 1, 21.5, s.clock.unix_time(), false);
    s.store->store_measurement("energy", "meter", 64, 3.25, s.clock.unix_time(), false);
    const std::string data = s.store->data_record_json().dump();
    std::optional<std::vector<UploadFilePreview>> files;
    uploader->files_to_send([&](std::vector<UploadFilePreview> built) { files = built; });
    // The callback may run only after files_to_send() has returned, so a caller never has to
    // expect it in the middle of its own call.
    EXPECT_FALSE(files) << "never answered from within the call";
    // Stored after the request and before the answer. If the preview read the store late, this 9.0
    // would show up in the data file and the comparison with the earlier dump would fail.
    s.store->store_measurement("energy", "meter", 64, 9.0, s.clock.unix_time() + 1, false);
    // No frames are run here: the preview has to arrive through Qt's event loop alone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return files.has_value(); }, kNetWait));
    ASSERT_EQ(files->size(), 2u) << "no logs unless they are allowed";
    EXPECT_EQ((*files)[0].target, "settings");
    EXPECT_EQ((*files)[0].json.toStdString(), settings_json(*s.store).dump());
    EXPECT_EQ((*files)[1].file_name,
              QString("0123456789abcdef_data_%1.json").arg(s.clock.unix_time()));
    EXPECT_EQ((*files)[1].json.toStdString(), data) << "the record as it was when asked";
}

// A status the upload must not accept; the name becomes the last part of the test's name.
struct Rejection {
    const char* name;
    int status;
};

class UploadRejected : public UploadTest, public ::testing::WithParamInterface<Rejection> {};

TEST_P(UploadRejected, LogsBodyAndCodeAndStopsTheSequence) {
    const int status = GetParam().status;
    server.handle_with([status](const HttpRequest&) {
        HttpReply reply = HttpReply::answer(status, "not here");
        // A redirect needs a target. The expected result is still a rejection with code 302 and a
        // single request, so the uploader must not follow it.
        if (status == 302)
            reply.headers.append(std::pair<QByteArray, QByteArray>("Location", "/elsewhere"));
        return reply;
    });
    LogCapture log(&s.clock);
    EXPECT_FALSE(run_sequence());
    EXPECT_TRUE(
        log.has(Log::Level::Error, sformat("Server rejected settings JSON: not here (%d)", status)))
        << log.dump();
    // Only the settings were sent: a refusal ends the sequence before the data file.
    EXPECT_EQ(server.requests().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Codes, UploadRejected,
                         ::testing::Values(Rejection{"Found", 302}, Rejection{"NotFound", 404},
                                           Rejection{"ServerError", 500}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(UploadTest, ATrickledRejectionIsCutTenSecondsAfterReadingBegan) {
    // The app clock runs half a second per poll, far ahead of the trickle, so the reading limit is
    // reached while most of the 4000 bytes are still to come.
    server.handle_with(
        [](const HttpRequest&) { return HttpReply::trickle(404, QByteArray(4000, 'x'), 8, 20); });
    LogCapture log(&s.clock);
    EXPECT_FALSE(run_sequence(0.5));
    // Matches only the start of the line, since how many x arrive before the cut varies from run
    // to run.
    const auto lines = log.matching("Server rejected settings JSON: x");
    ASSERT_EQ(lines.size(), 1u) << log.dump();
    // The text read so far is kept, marked as cut off, and the status code is still reported.
    EXPECT_NE(lines[0].find(" ... TIMEOUT (404)"), std::string::npos) << lines[0];
}

TEST_F(UploadTest, AServerThatNeverHandsShakesFailsAtTheConnectionAfterTenSeconds) {
    QTcpServer mute; // takes the connection, says nothing: no TLS handshake ever comes
    ASSERT_TRUE(mute.listen(QHostAddress::LocalHost));
    use_host(QStringLiteral("localhost:%1").arg(mute.serverPort()));
    LogCapture log(&s.clock);
    // Measured on the app clock, which only run_sequence() moves, so the bounds below don't depend
    // on the machine's speed.
    const qint64 start = s.clock.tick_msecs();
    EXPECT_FALSE(run_sequence(0.25));
    const qint64 waited = s.clock.tick_msecs() - start;
    EXPECT_GT(waited, ResearchUploader::TIMEOUT_MS);
    // The slack of 500 ms is two steps of 250 ms, as the timeout can only be noticed in a frame.
    EXPECT_LE(waited, ResearchUploader::TIMEOUT_MS + 500);
    EXPECT_TRUE(log.has(Log::Level::Error,
                        "Was not able to connect to the server, failed to upload settings JSON."))
        << log.dump();
}

TEST_F(UploadTest, AnAnswerlessServerFailsTheRequest) {
    // The handshake succeeds here and only the answer is missing, hence another message than for a
    // connection that never came up.
    server.handle_with([](const HttpRequest&) { return HttpReply::silent(); });
    LogCapture log(&s.clock);
    EXPECT_FALSE(run_sequence(0.25));
    EXPECT_TRUE(
        log.has(Log::Level::Error, "Unable to complete request, failed to upload settings JSON."))
        << log.dump();
}

// One reason for a connection to fail. If refused is set, the server turns the client away
// whatever its certificate says.
struct Untrusted {
    const char* name;
    HttpsServer::Certificate certificate;
    bool trust_test_ca;
    bool refused;
};

class UploadUntrusted : public UploadTest, public ::testing::WithParamInterface<Untrusted> {};

TEST_P(UploadUntrusted, FailsAtTheConnection) {
    // A second server takes the place of the fixture's own, because the certificate is chosen at
    // construction.
    HttpsServer other(GetParam().certificate);
    ASSERT_TRUE(other.listen());
    other.set_refusing(GetParam().refused);
    use_host(HttpsTestClient::host_of(other), GetParam().trust_test_ca);
    LogCapture log(&s.clock);
    EXPECT_FALSE(run_sequence());
    EXPECT_TRUE(log.has(Log::Level::Error,
                        "Was not able to connect to the server, failed to upload settings JSON."))
        << log.dump();
    EXPECT_TRUE(other.requests().empty());
}

// One fault per row: the refused row has the right host and the accepted CA, so only the refusal
// can stop it.
INSTANTIATE_TEST_SUITE_P(
    Tls, UploadUntrusted,
    ::testing::Values(Untrusted{"UnknownCa", HttpsServer::Certificate::Localhost, false, false},
                      Untrusted{"WrongHost", HttpsServer::Certificate::OtherHost, true, false},
                      Untrusted{"Expired", HttpsServer::Certificate::Expired, true, false},
                      Untrusted{"Refused", HttpsServer::Certificate::Localhost, true, true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(UploadTest, WantedLogsWithoutALogFileFailAfterSettingsAndData) {
    edit_settings(*s.store, [&](json& edited) { edited["config"]["upload_logs"] = true; });
    LogCapture log(&s.clock);
    EXPECT_FALSE(run_sequence());
    // The logs come last, so their failure leaves the two earlier files sent, while the sequence
    // as a whole still reports false.
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_TRUE(log.has(Log::Level::Warning, "No log file to upload. Aborted."));
}

TEST_F(UploadTest, LogLinesOfThreePiecesAreUploadedAsEntries) {
    edit_settings(*s.store, [&](json& edited) { edited["config"]["upload_logs"] = true; });
    // Only lines that split at " - " into exactly three pieces become entries. The platform line
    // has one piece, the blank line none of use, and "a - b" makes a fourth, so two of the five
    // lines remain. The last one also shows that the \r before the newline stays out of msg.
    write_file(s.paths.current_log_file(), "12:00:01 - info - Opened the start scene\n"
                                           "Qt platform line\n"
                                           "\n"
                                           "12:00:02 - warning - a - b\n"
                                           "12:00:03 - error - Could not open link.\r\n");
    EXPECT_TRUE(run_sequence());
    ASSERT_EQ(server.requests().size(), 3u);
    // Each entry's members in the order time, level, msg, byte for byte.
    const std::string entries =
        R"([{"time":"12:00:01","level":"info","msg":"Opened the start scene"},)"
        R"({"time":"12:00:03","level":"error","msg":"Could not open link."}])";
    EXPECT_EQ(server.requests()[2].body, expected_body("logs", entries));
}

// A file may hold the flag as a boolean or a number, as the settings screen's box reads it: the
// upload reads it by the same rule, so a ticked box always sends the logs.
TEST_F(UploadTest, TheLogsGoWhenTheStoredFlagSaysSoInAnyOfItsForms) {
    // One valid entry is in place for all rows, so only the flag decides whether a third file goes
    // out.
    write_file(s.paths.current_log_file(), "12:00:01 - info - Ready\n");
    struct Case {
        json stored;
        bool sent;
    };
    // The numbers count as ticked unless they are zero; a string, null or an array counts as not
    // ticked, even if it has content.
    const Case cases[] = {
        {true, true}, {1, true},    {1.0, true},    {2, true},        {false, false},
        {0, false},   {0.0, false}, {"yes", false}, {nullptr, false}, {json::array({1}), false}};
    for (const Case& c : cases) {
        edit_settings(*s.store, [&](json& edited) { edited["config"]["upload_logs"] = c.stored; });
        EXPECT_EQ(s.store->settings().upload_logs(), c.sent) << c.stored << ": the box";
        // The server's list grows over all rounds, so each round counts from here.
        const size_t before = server.requests().size();
        EXPECT_TRUE(run_sequence()) << c.stored;
        EXPECT_EQ(server.requests().size() - before, c.sent ? 3u : 2u) << c.stored;
    }
}

TEST_F(UploadTest, ALogFileWithoutEntriesFails) {
    edit_settings(*s.store, [&](json& edited) { edited["config"]["upload_logs"] = true; });
    // The file exists but has no line of three pieces, which must give another warning than having
    // no file at all.
    write_file(s.paths.current_log_file(), "only the platform speaks here\n");
    LogCapture log(&s.clock);
    EXPECT_FALSE(run_sequence());
    EXPECT_TRUE(log.has(Log::Level::Warning, "No log entries to upload. Aborted."));
}

TEST_F(UploadTest, TheDailyCheckUploadsOnlyAfterMoreThanADay) {
    s.store->set_upload_service(uploader.get());
    const qint64 now = s.clock.unix_time();
    // Exactly 86400 s ago is not yet more than a day, so nothing may start; one second more,
    // below, starts the upload.
    edit_settings(*s.store, [&](json& edited) { edited["config"]["last_upload"] = now - 86400; });
    s.store->_on_upload_timer_timeout();
    EXPECT_EQ(uploader->running(), 0u);

    edit_settings(*s.store, [&](json& edited) { edited["config"]["last_upload"] = now - 86401; });
    s.store->_on_upload_timer_timeout();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Frames of no length keep the clock at now, the value last_upload must hold
            // afterwards.
            s.loop.frame(0.0);
            return uploader->running() == 0;
        },
        kNetWait));
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(settings_json(*s.store)["config"]["last_upload"].get<qint64>(), now);
}

// A study server that refuses the data file: the daily check waits 1 h, then twice as long after
// each failure up to a day, and checks every 300 s again once an upload went through.
TEST_F(UploadTest, FailedDailyUploadsBackOffFromAnHourToADayAndTheStatusSaysWhy) {
    s.store->set_upload_service(uploader.get());
    int refusals_left = 7;
    std::vector<qint64> tries;
    server.handle_with([&](const HttpRequest& request) {
        // Only the body with the data file has "_data_" in its file name. The settings are
        // accepted each time, so each run fails at its second step.
        if (!request.body.contains("_data_"))
            return HttpReply::answer(200);
        tries.push_back(s.clock.unix_time());
        // The count drops with each try: 7 down to 1 give 413, and the eighth try finds 0 and gets
        // 200.
        return HttpReply::answer(refusals_left-- > 0 ? 413 : 200, "Request Entity Too Large");
    });
    // 90000 s is more than a day, so the first check is already due.
    const double before = double(s.clock.unix_time() - 90000);
    edit_settings(*s.store, [&](json& edited) { edited["config"]["last_upload"] = before; });
    // The checks of the store's 300 s timer, for four days: the clock jumps from one to the next
    // (frames would spend the time on a million silence refreshes), each upload runs to its end.
    auto run_checks = [&](double seconds) {
        for (double done = 0; done < seconds; done += 300.0) {
            // Each round stands for one tick of the timer. If the check started nothing, the next
            // tick follows at once; otherwise frames run until the upload is over, without moving
            // the clock.
            s.clock.advance(300.0);
            s.store->_on_upload_timer_timeout();
            if (uploader->running() == 0)
                continue;
            // ASSERT leaves only this lambda, not the test that calls it.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    s.loop.frame(0.0);
                    return uploader->running() == 0;
                },
                kNetWait));
        }
    };
    run_checks(300.0);
    ASSERT_EQ(tries.size(), 1u);
    // A failed run must not touch last_upload, or the next try would wait a whole day.
    EXPECT_EQ(settings_json(*s.store)["config"]["last_upload"].get<double>(), before);
    const auto problem = uploader->upload_status().last_problem;
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->kind, UploadProblem::Kind::Rejected);
    EXPECT_EQ(problem->target, "data");
    EXPECT_EQ(problem->status, 413);
    EXPECT_FALSE(uploader->upload_status().last_success.has_value());

    // The sum is 284400 s, or 948 checks. Each wait is a multiple of 300, so each retry falls
    // exactly on a check and the last check is the one that succeeds.
    run_checks(3600.0 + 7200 + 14400 + 28800 + 57600 + 86400 + 86400);
    std::vector<qint64> waits;
    for (size_t i = 1; i < tries.size(); ++i)
        waits.push_back(tries[i] - tries[i - 1]);
    // Doubling gives 3600 up to 57600; the next would be 115200, so the cap of 86400 takes over.
    // Eight tries leave seven gaps.
    EXPECT_EQ(waits, std::vector<qint64>({3600, 7200, 14400, 28800, 57600, 86400, 86400}));
    const qint64 succeeded_at = tries.back();
    EXPECT_EQ(settings_json(*s.store)["config"]["last_upload"].get<qint64>(), succeeded_at);
    EXPECT_EQ(uploader->upload_status().last_success, succeeded_at);
    EXPECT_EQ(uploader->retry_wait(), 0);

    // Back to the 300 s check: a day later the next upload goes at the first check past it.
    refusals_left = 1;
    // At 86400 s after the success a day is not yet exceeded, so the check after it, at 86700 s,
    // starts the ninth try, which the one remaining refusal turns down.
    run_checks(86400.0 + 300.0);
    ASSERT_EQ(tries.size(), 9u);
    EXPECT_EQ(tries[8] - succeeded_at, 86700);
    EXPECT_EQ(uploader->retry_wait(), 3600) << "the back-off starts over at an hour";
}

TEST_F(UploadTest, TheStatusNamesEachKindOfFailure) {
    {
        // Lives only in this block; use_host() afterwards builds a new uploader, so the problem
        // noted here does not carry over.
        HttpsServer refusing;
        ASSERT_TRUE(refusing.listen());
        refusing.set_refusing(true);
        use_host(HttpsTestClient::host_of(refusing));
        EXPECT_FALSE(run_sequence());
        ASSERT_TRUE(uploader->upload_status().last_problem.has_value());
        EXPECT_EQ(uploader->upload_status().last_problem->kind, UploadProblem::Kind::NoConnection);
        EXPECT_EQ(uploader->upload_status().last_problem->target, "settings");
    }
    use_host(HttpsTestClient::host_of(server));
    // Without a log file, the logs step fails after the other two.
    edit_settings(*s.store, [&](json& edited) { edited["config"]["upload_logs"] = true; });
    EXPECT_FALSE(run_sequence());
    auto problem = uploader->upload_status().last_problem;
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->kind, UploadProblem::Kind::NoLogFile);
    EXPECT_EQ(problem->target, "logs");

    // The file is there now, so the same step fails for its content instead.
    write_file(s.paths.current_log_file(), "no line of three pieces\n");
    EXPECT_FALSE(run_sequence());
    EXPECT_EQ(uploader->upload_status().last_problem->kind, UploadProblem::Kind::NoLogEntries);

    // From here on the settings are refused too, so the run ends at its first step and never
    // reaches the logs.
    server.handle_with([](const HttpRequest&) { return HttpReply::answer(403, "no"); });
    EXPECT_FALSE(run_sequence());
    problem = uploader->upload_status().last_problem;
    EXPECT_EQ(problem->kind, UploadProblem::Kind::Rejected);
    EXPECT_EQ(problem->target, "settings");
    EXPECT_EQ(problem->status, 403);
    // Settings and data were accepted in two of these runs, but a success is recorded only for a
    // sequence that got through whole.
    EXPECT_FALSE(uploader->upload_status().last_success.has_value());
}

TEST(UploadProgress, StaysAtZeroUntilARequestWasSentThenFollowsTheEstimate) {
    json progress = {
        {"target", "none"}, {"bytes_total", 0}, {"started_at_ms", 0}, {"observed_speed", 150.0}};
    // With nothing sent the total is 0, and the result must be 0 and not a division by zero.
    EXPECT_EQ(ResearchUploader::progress_percent(progress, 5000), 0.0);
    progress = {{"target", "data"},
                {"bytes_total", 300 * 1024},
                {"started_at_ms", 1000},
                {"observed_speed", 150.0}};
    // The speed counts in units of 1024 bytes per second: 300 KiB at 150 take 2 s, and 1 s after
    // the start half is done. At 9000 ms the estimate would be 400 percent, so it is capped at
    // 100.
    EXPECT_DOUBLE_EQ(ResearchUploader::progress_percent(progress, 2000), 50.0);
    EXPECT_DOUBLE_EQ(ResearchUploader::progress_percent(progress, 1000), 0.0);
    EXPECT_DOUBLE_EQ(ResearchUploader::progress_percent(progress, 9000), 100.0);
}

} // namespace
