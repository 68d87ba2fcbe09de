/*
 * Checks the loopback TLS server that the upload tests build on, by sending real requests through
 * Qt's network stack and comparing both ends. Each test starts a server, gives it a handler that
 * picks the reply where the case needs one, and calls fetch(), which runs the event loop until the
 * reply finishes. What the client saw comes back as a Fetched, and what the server saw is read
 * from its requests() list. The server has to be listening before fetch() runs.
 */
#include "support/HttpsServer.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

// One request through a real QNetworkAccessManager, as the app's HTTPS access makes them.
struct Fetched {
    bool finished = false;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray body;
    QList<QSslError::SslError> ssl_errors;
    int pieces = 0; // readyRead signals with data
    // True only if the timer fired while the reply was still open, which tells the test's own
    // abort from a reply that failed earlier.
    bool aborted_by_test = false;
};

// Blocks until the reply finishes or kNetWait runs out; in the second case finished is false and
// the other fields hold what had come so far. A negative abort_after_ms means the request is not
// cut off.
Fetched fetch(const QUrl& url, const QSslConfiguration& tls, const QByteArray& verb = "GET",
              const QByteArray& body = {}, int abort_after_ms = -1) {
    QNetworkAccessManager manager;
    // A proxy set on the machine would otherwise stand between the client and localhost.
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(url);
    request.setSslConfiguration(tls);
    request.setRawHeader("X-Test", "yes");
    if (!body.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    // Declared after the manager, so the reply is destroyed first, while the manager it came from
    // still exists.
    std::unique_ptr<QNetworkReply> reply(manager.sendCustomRequest(request, verb, body));
    Fetched out;
    // The errors are only noted, not ignored: without ignoreSslErrors() Qt goes on to fail the
    // handshake, which the certificate test relies on.
    QObject::connect(reply.get(), &QNetworkReply::sslErrors, [&](const QList<QSslError>& errors) {
        for (const QSslError& e : errors)
            out.ssl_errors.push_back(e.error());
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, [&] {
        const QByteArray piece = reply->readAll();
        // Adds 1 for a signal that brought data and 0 for an empty one.
        out.pieces += !piece.isEmpty();
        out.body += piece;
    });
    QTimer abort_timer;
    abort_timer.setSingleShot(true);
    QObject::connect(&abort_timer, &QTimer::timeout, [&] {
        // Has to be read before abort(), which itself finishes the reply.
        out.aborted_by_test = !reply->isFinished();
        reply->abort();
    });
    if (abort_after_ms >= 0)
        abort_timer.start(abort_after_ms);
    out.finished = QTest::qWaitFor([&] { return reply->isFinished(); }, kNetWait);
    // Picks up bytes that no readyRead handler took; they count for the body but not as a piece.
    out.body += reply->readAll();
    out.error = reply->error();
    // With no HTTP answer the attribute is an invalid QVariant, which toInt() turns into 0.
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return out;
}

TEST(HttpsServer, TrustedLocalhostAnswersAndRecordsTheRequest) {
    HttpsServer server;
    ASSERT_TRUE(server.listen());
    // The status depends on the verb the server parsed, so the 201 below shows that POST arrived
    // as POST.
    server.handle_with([](const HttpRequest& request) {
        return request.method == "POST" ? HttpReply::answer(201, "stored")
                                        : HttpReply::answer(200, "hello");
    });
    const Fetched got = fetch(server.url("/ping?x=1"), HttpsServer::trusting_configuration());
    ASSERT_TRUE(got.finished);
    EXPECT_EQ(got.error, QNetworkReply::NoError);
    EXPECT_TRUE(got.ssl_errors.isEmpty());
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, "hello");

    const QByteArray body = R"({"uuid":"abc","values":[1,2,3]})";
    const Fetched posted =
        fetch(server.url("/upload"), HttpsServer::trusting_configuration(), "POST", body);
    EXPECT_EQ(posted.error, QNetworkReply::NoError);
    EXPECT_EQ(posted.status, 201);
    EXPECT_EQ(posted.body, "stored");

    ASSERT_EQ(server.requests().size(), 2u);
    const HttpRequest& get = server.requests()[0];
    EXPECT_EQ(get.method, "GET");
    EXPECT_EQ(get.path, "/ping?x=1");
    // Sent as X-Test and asked for in lower case: the lookup must not depend on the case of the
    // name.
    EXPECT_EQ(get.header("x-test"), "yes");
    EXPECT_TRUE(get.body.isEmpty());
    const HttpRequest& post = server.requests()[1];
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.path, "/upload");
    EXPECT_EQ(post.header("Content-Type"), "application/json");
    EXPECT_EQ(post.body, body);
}

TEST(HttpsServer, CertificatesThatMustNotBeTrustedFailTheHandshake) {
    // Each row has one fault. The unknown CA row uses the good localhost certificate and leaves
    // out the test CA; the other two accept the CA, so only the host name or the expiry date can
    // fail.
    const struct {
        const char* label;
        HttpsServer::Certificate certificate;
        bool trust_test_ca;
        QSslError::SslError expected;
    } cases[] = {
        {"unknown CA", HttpsServer::Certificate::Localhost, false,
         QSslError::UnableToGetLocalIssuerCertificate},
        {"another host", HttpsServer::Certificate::OtherHost, true, QSslError::HostNameMismatch},
        {"expired", HttpsServer::Certificate::Expired, true, QSslError::CertificateExpired},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        HttpsServer server(c.certificate);
        ASSERT_TRUE(server.listen());
        const QSslConfiguration tls = c.trust_test_ca ? HttpsServer::trusting_configuration()
                                                      : QSslConfiguration::defaultConfiguration();
        const Fetched got = fetch(server.url("/upload"), tls, "POST", "secret");
        ASSERT_TRUE(got.finished);
        EXPECT_EQ(got.error, QNetworkReply::SslHandshakeFailedError);
        // Looks for the expected error among those reported, as OpenSSL may report more than one
        // for a single chain.
        EXPECT_TRUE(got.ssl_errors.contains(c.expected));
        EXPECT_TRUE(got.body.isEmpty());
        // Lets pending events run once, so that a request which did get through would be on the
        // list by now.
        QTest::qWait(0);
        EXPECT_TRUE(server.requests().empty()) << "nothing may be sent over it";
    }
}

TEST(HttpsServer, StatusesAndBodiesAreAnsweredAsGiven) {
    HttpsServer server;
    ASSERT_TRUE(server.listen());
    const struct {
        int status;
        QByteArray body;
        QNetworkReply::NetworkError error;
    } cases[] = {
        {204, "", QNetworkReply::NoError},
        {404, "no such thing", QNetworkReply::ContentNotFoundError},
        {500, "broken", QNetworkReply::InternalServerError},
        {503, "later", QNetworkReply::ServiceUnavailableError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // The handler holds c by reference, so each round installs its own before it fetches.
        server.handle_with([&](const HttpRequest&) { return HttpReply::answer(c.status, c.body); });
        const Fetched got = fetch(server.url("/x"), HttpsServer::trusting_configuration());
        ASSERT_TRUE(got.finished);
        EXPECT_EQ(got.status, c.status);
        EXPECT_EQ(got.error, c.error);
        EXPECT_EQ(got.body, c.body);
    }
}

TEST(HttpsServer, TrickledBodyArrivesWholeInManyPieces) {
    HttpsServer server;
    ASSERT_TRUE(server.listen());
    QByteArray body;
    // Makes 2290 bytes: 10 numbers of one digit, 90 of two and 500 of three, each with its comma.
    for (int i = 0; i < 600; ++i)
        body += QByteArray::number(i) + ',';
    server.handle_with([&](const HttpRequest&) { return HttpReply::trickle(200, body, 97, 2); });
    const Fetched got = fetch(server.url("/sensordata"), HttpsServer::trusting_configuration());
    ASSERT_TRUE(got.finished);
    EXPECT_EQ(got.error, QNetworkReply::NoError);
    EXPECT_EQ(got.body, body);
    // Only a lower bound, since the sockets may join neighbouring pieces before readyRead is
    // signalled.
    EXPECT_GT(got.pieces, 5) << "the body came in one piece: nothing was trickled";

    // The connection serves the next request after the trickle.
    server.handle_with([](const HttpRequest&) { return HttpReply::answer(200, "next"); });
    EXPECT_EQ(fetch(server.url("/"), HttpsServer::trusting_configuration()).body, "next");
}

TEST(HttpsServer, NeverAnsweringServerLeavesTheReplyOpenUntilTheClientGivesUp) {
    HttpsServer server;
    ASSERT_TRUE(server.listen());
    server.handle_with([](const HttpRequest&) { return HttpReply::silent(); });
    // kNoAnswerWait has to be shorter than kNetWait; otherwise fetch() would stop waiting before
    // its abort timer fired and finished would be false.
    const Fetched got = fetch(server.url("/upload"), HttpsServer::trusting_configuration(), "POST",
                              "data", kNoAnswerWait);
    ASSERT_TRUE(got.finished);
    EXPECT_TRUE(got.aborted_by_test) << "the reply finished before the test gave up";
    EXPECT_EQ(got.error, QNetworkReply::OperationCanceledError);
    ASSERT_EQ(server.requests().size(), 1u) << "the request did arrive";
    EXPECT_EQ(server.requests()[0].body, "data");
}

TEST(HttpsServer, RefusingServersFailTheRequest) {
    const struct {
        const char* label;
        int how; // 0 nothing listens, 1 closed at connect, 2 closed after the request
        // Any one of these passes. A close at connect can reach Qt as a closed connection or as a
        // failed handshake.
        std::vector<QNetworkReply::NetworkError> errors;
    } cases[] = {
        {"nothing listens", 0, {QNetworkReply::ConnectionRefusedError}},
        {"closed at connect",
         1,
         {QNetworkReply::RemoteHostClosedError, QNetworkReply::SslHandshakeFailedError}},
        {"closed after the request", 2, {QNetworkReply::RemoteHostClosedError}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        HttpsServer server;
        ASSERT_TRUE(server.listen());
        QUrl url = server.url("/upload");
        // The server keeps listening, but the request goes to another port, so its list must stay
        // empty.
        if (c.how == 0)
            url.setPort(HttpsServer::unused_port());
        server.set_refusing(c.how == 1);
        server.handle_with([](const HttpRequest&) { return HttpReply::close(); });
        const Fetched got = fetch(url, HttpsServer::trusting_configuration(), "POST", "data");
        ASSERT_TRUE(got.finished);
        EXPECT_NE(std::find(c.errors.begin(), c.errors.end(), got.error), c.errors.end())
            << got.error;
        // No status line ever arrived, so fetch() reports 0.
        EXPECT_EQ(got.status, 0);
        // Qt sends a request again once when the connection closes before any answer.
        if (c.how == 2)
            EXPECT_GE(server.requests().size(), 1u);
        else
            EXPECT_TRUE(server.requests().empty());
    }
}

} // namespace
