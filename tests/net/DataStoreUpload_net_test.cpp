#include "net/HttpsTestClient.h"
#include "singletons/ResearchUploader.h"
#include "support/TestSupport.h"

#include <QTest>

#include <optional>

using nlohmann::json;

namespace {

// The store's upload operations reach the uploader it was handed, and without one answer false.
class DataStoreUpload : public ::testing::Test {
protected:
    DataStoreUpload() {
        s.start_store();
        edit_settings(*s.store, [&](json& edited) { edited["uuid"] = "feedfacefeedface"; });
        EXPECT_TRUE(server.listen());
        https = std::make_unique<HttpsTestClient>(s.clock, s.loop, QString(), QString(),
                                                  HttpsTestClient::host_of(server));
        uploader = std::make_unique<ResearchUploader>(*s.store, *https->client, s.clock, s.paths);
        s.store->set_upload_service(uploader.get());
    }

    // Runs frames until `start` has answered.
    std::optional<bool> run(const std::function<void(std::function<void(bool)>)>& start) {
        std::optional<bool> result;
        start([&result](bool ok) { result = ok; });
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                s.loop.frame(kFrame);
                return result.has_value();
            },
            kNetWait * 3));
        return result;
    }

    // The JSON text of a request's multipart body.
    static QByteArray json_part(const HttpRequest& request) {
        const QByteArray& body = request.body;
        const qsizetype from = body.indexOf("\r\n\r\n") + 4;
        const qsizetype to = body.lastIndexOf("\r\n--ZelvoFormBoundary8c7947f1c662--");
        return from >= 4 && to > from ? body.mid(from, to - from) : QByteArray();
    }

    TestServices s;
    HttpsServer server;
    std::unique_ptr<HttpsTestClient> https;
    std::unique_ptr<ResearchUploader> uploader;
};

TEST_F(DataStoreUpload, OneRecordTravelsAsCompactJsonUnderItsTarget) {
    server.handle_with([](const HttpRequest&) { return HttpReply::answer(201); });
    LogCapture log(&s.clock);
    const json record = {{"b", 1}, {"a", {1.5, "x"}}};
    EXPECT_EQ(run([&](auto done) { s.store->_upload_JSON_to_HTTP_server("probe", record, done); }),
              true);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(json_part(server.requests()[0]), R"({"a":[1.5,"x"],"b":1})");
    EXPECT_NE(server.requests()[0].body.indexOf("filename=\"feedfacefeedface_probe_"), -1);
    EXPECT_TRUE(log.has(Log::Level::Info, "Succesfully uploaded probe JSON."));
}

TEST_F(DataStoreUpload, TheSequenceAndTheLogsStepGoThroughTheUploader) {
    edit_settings(*s.store, [&](json& edited) { edited["config"]["upload_logs"] = true; });
    write_file(s.paths.current_log_file(), "12:00:01 - info - Ready\n");
    EXPECT_EQ(run([&](auto done) { s.store->upload_to_HTTP_server(done); }), true);
    ASSERT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(json_part(server.requests()[0]),
              QByteArray::fromStdString(settings_json(*s.store).dump()));
    EXPECT_EQ(json::parse(json_part(server.requests()[2]).toStdString(), nullptr, false),
              json::parse(R"([{"time":"12:00:01","level":"info","msg":"Ready"}])"));

    EXPECT_EQ(run([&](auto done) { s.store->_upload_logs_to_HTTP_server(done); }), true);
    ASSERT_EQ(server.requests().size(), 4u);
    EXPECT_EQ(json_part(server.requests()[3]), json_part(server.requests()[2]));
}

TEST_F(DataStoreUpload, WithoutAnUploaderEachOperationAnswersFalseAndSaysWhy) {
    // A store that was handed no upload service.
    DataStore bare(s.clock, s.loop, s.paths, s.random);
    LogCapture log(&s.clock);
    struct Case {
        const char* name;
        std::function<void(DataStore&, std::function<void(bool)>)> start;
    };
    const Case cases[] = {
        {"upload_to_HTTP_server", [](DataStore& d, auto done) { d.upload_to_HTTP_server(done); }},
        {"_upload_JSON_to_HTTP_server",
         [](DataStore& d, auto done) {
             d._upload_JSON_to_HTTP_server("settings", json::object(), done);
         }},
        {"_upload_logs_to_HTTP_server",
         [](DataStore& d, auto done) { d._upload_logs_to_HTTP_server(done); }},
    };
    for (const Case& c : cases) {
        std::optional<bool> result;
        c.start(bare, [&result](bool ok) { result = ok; });
        EXPECT_EQ(result, false) << c.name; // at once, no frame needed
        EXPECT_TRUE(
            log.has(Log::Level::Error, std::string("No research uploader: ") + c.name + " failed."))
            << log.dump();
        c.start(bare, nullptr); // no answer wanted: no crash either
    }
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
