#include "net/HttpsTestClient.h"
#include "support/TestSupport.h"

#include <QTcpServer>
#include <QTest>

namespace {

class HttpsClientTest : public ::testing::Test {
protected:
    // Runs frames of `step` seconds, moving the clock, until the GET completed.
    HttpsGet::Result run_get(HttpsClient& client, const QUrl& url, double step = kFrame) {
        HttpsGet::Result result;
        bool done = false;
        auto get = client.get(url);
        QObject::connect(get.get(), &HttpsGet::completed, [&](const HttpsGet::Result& r) {
            result = r;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                s.clock.advance(step);
                s.loop.frame(step);
                return done;
            },
            kNetWait));
        return result;
    }

    TestServices s;
};

TEST_F(HttpsClientTest, AGetReturnsCodeAndBodyOverVerifiedTls) {
    HttpsServer server;
    ASSERT_TRUE(server.listen());
    server.handle_with([](const HttpRequest& request) {
        return request.path == "/missing" ? HttpReply::answer(404, "gone")
                                          : HttpReply::answer(200, "[1,2,3]");
    });
    HttpsTestClient https(s.clock, s.loop, HttpsTestClient::host_of(server), {}, {});

    const auto ok = run_get(*https.client, https.client->questionnaire_primary_url("/set.json"));
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, "[1,2,3]");
    const auto missing =
        run_get(*https.client, https.client->questionnaire_primary_url("/missing"));
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "gone");
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].path, "/set.json");
}

struct TlsRefusal {
    const char* name;
    HttpsServer::Certificate certificate;
    bool trust_test_ca;
};

class HttpsRefusalTest : public HttpsClientTest,
                         public ::testing::WithParamInterface<TlsRefusal> {};

TEST_P(HttpsRefusalTest, AnUntrustedServerGivesNoResponse) {
    HttpsServer server(GetParam().certificate);
    ASSERT_TRUE(server.listen());
    server.handle_with([](const HttpRequest&) { return HttpReply::answer(200, "secret"); });
    HttpsTestClient https(s.clock, s.loop, HttpsTestClient::host_of(server), {}, {},
                          GetParam().trust_test_ca);

    const auto result = run_get(*https.client, https.client->questionnaire_primary_url("/"));
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.body.isEmpty());
    EXPECT_FALSE(result.timed_out);
    EXPECT_TRUE(server.requests().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Tls, HttpsRefusalTest,
    ::testing::Values(TlsRefusal{"UnknownCa", HttpsServer::Certificate::Localhost, false},
                      TlsRefusal{"WrongHost", HttpsServer::Certificate::OtherHost, true},
                      TlsRefusal{"Expired", HttpsServer::Certificate::Expired, true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(HttpsClientTest, ASilentServerTimesOutOnTheAppClock) {
    HttpsServer server;
    ASSERT_TRUE(server.listen());
    server.handle_with([](const HttpRequest&) { return HttpReply::silent(); });
    HttpsTestClient https(s.clock, s.loop, HttpsTestClient::host_of(server), {}, {});

    const qint64 start = s.clock.tick_msecs();
    const auto result = run_get(*https.client, https.client->questionnaire_primary_url("/"), 0.25);
    EXPECT_TRUE(result.timed_out);
    EXPECT_EQ(result.status, 0);
    const qint64 waited = s.clock.tick_msecs() - start;
    EXPECT_GT(waited, HttpsClient::DEFAULT_GET_TIMEOUT_MS);
    EXPECT_LE(waited, HttpsClient::DEFAULT_GET_TIMEOUT_MS + 500);
}

TEST_F(HttpsClientTest, ABodyOverTheLimitIsCutOffAndMarked) {
    HttpsServer server;
    ASSERT_TRUE(server.listen());
    server.handle_with([](const HttpRequest&) {
        return HttpReply::answer(200, QByteArray(HttpsClient::MAX_GET_BODY + 10, 'x'));
    });
    HttpsTestClient https(s.clock, s.loop, HttpsTestClient::host_of(server), {}, {});

    const auto result = run_get(*https.client, https.client->questionnaire_primary_url("/"));
    EXPECT_TRUE(result.too_large);
    EXPECT_TRUE(result.body.isEmpty());
}

TEST_F(HttpsClientTest, RedirectsAreFollowedOnlyOverHttps) {
    HttpsServer server;
    ASSERT_TRUE(server.listen());
    const QByteArray insecure = "http://localhost:" + QByteArray::number(server.port()) + "/plain";
    server.handle_with([insecure](const HttpRequest& request) {
        HttpReply reply = HttpReply::answer(302);
        if (request.path == "/moved")
            reply.headers.append(std::pair<QByteArray, QByteArray>("Location", "/final"));
        else if (request.path == "/insecure")
            reply.headers.append(std::pair<QByteArray, QByteArray>("Location", insecure));
        else
            reply = HttpReply::answer(200, "here");
        return reply;
    });
    HttpsTestClient https(s.clock, s.loop, HttpsTestClient::host_of(server), {}, {});

    const auto moved = run_get(*https.client, https.client->questionnaire_primary_url("/moved"));
    EXPECT_EQ(moved.status, 200);
    EXPECT_EQ(moved.body, "here");
    const auto insecure_result =
        run_get(*https.client, https.client->questionnaire_primary_url("/insecure"));
    EXPECT_NE(insecure_result.status, 200);
    for (const HttpRequest& request : server.requests())
        EXPECT_NE(request.path, "/plain");
}

// Nothing is ever sent in the clear: a plain http:// address is refused before any connection,
// at once, whatever listens there.
TEST_F(HttpsClientTest, PlainHttpIsRefusedWithoutAConnection) {
    QTcpServer plain;
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost));
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/set.json").arg(plain.serverPort()));
    HttpsTestClient https(s.clock, s.loop, HttpsTestClient::unreachable_host(), {}, {});

    const auto got = run_get(*https.client, url, 0.25);
    EXPECT_EQ(got.status, 0);
    EXPECT_FALSE(got.timed_out) << "refused, not left waiting";
    EXPECT_TRUE(got.body.isEmpty());

    const auto posted = https.client->post(url, {}, "{}");
    EXPECT_EQ(posted->stage(), HttpsExchange::Stage::Failed);

    QCoreApplication::processEvents();
    EXPECT_FALSE(plain.hasPendingConnections()) << "a connection reached the plain listener";
}

TEST_F(HttpsClientTest, HostsMayCarryAPort) {
    EXPECT_EQ(HttpsClient::url_for("localhost:8443", "/a/b.json").toString(),
              "https://localhost:8443/a/b.json");
    EXPECT_EQ(HttpsClient::url_for("research.example", "/data/upload/upload.php").port(443), 443);
}

} // namespace
