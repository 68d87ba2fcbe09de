#pragma once

#include "support/Waits.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslConfiguration>
#include <QUrl>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QSslServer;

// One request as the server read it.
struct HttpRequest {
    QByteArray method;
    QByteArray path; // with the query, as sent
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // A header's value by case-insensitive name; empty when absent.
    QByteArray header(const QByteArray& name) const;
};

// What the server does with a request.
struct HttpReply {
    enum class Mode {
        Answer,  // status, headers and body at once
        Trickle, // the body in chunks, one per interval
        Silent,  // never answer; the connection stays open
        Close,   // close the connection without an answer
    };
    Mode mode = Mode::Answer;
    int status = 200;
    QList<std::pair<QByteArray, QByteArray>> headers; // Content-Length is added unless given
    QByteArray body;
    int chunk_bytes = 64;
    int chunk_interval_ms = 5;

    static HttpReply answer(int status, QByteArray body = {});
    static HttpReply trickle(int status, QByteArray body, int chunk_bytes, int interval_ms);
    static HttpReply silent();
    static HttpReply close();
};

// A local HTTPS server on 127.0.0.1, on a port of its own, presenting one of the test
// certificates in tests/data/tls/ (all signed by the test CA). It records every request and
// answers with what the handler returns (200 with an empty body by default).
//
//   HttpsServer server;
//   ASSERT_TRUE(server.listen());
//   server.handle_with([](const HttpRequest&) { return HttpReply::answer(201, "ok"); });
//   QNetworkRequest request(server.url("/upload"));
//   request.setSslConfiguration(HttpsServer::trusting_configuration());
class HttpsServer : public QObject {
public:
    enum class Certificate { Localhost, Expired, OtherHost };

    explicit HttpsServer(Certificate certificate = Certificate::Localhost);
    ~HttpsServer() override;

    bool listen();
    quint16 port() const;
    // https://localhost:<port><path>
    QUrl url(const QString& path = QStringLiteral("/")) const;

    void handle_with(std::function<HttpReply(const HttpRequest&)> handler);
    // Closes every new connection at once, before the TLS handshake.
    void set_refusing(bool refusing);

    const std::vector<HttpRequest>& requests() const { return m_requests; }
    // Waits up to `bound_ms` until `count` requests in all have been read whole.
    bool wait_for_requests(size_t count, int bound_ms = kNetWait);
    // Waits up to `bound_ms` until `count` trickled answers in all have ended: sent to their
    // last chunk, or cut off with their connection.
    bool wait_for_trickles_ended(size_t count, int bound_ms = kNetWait);

    // The client configuration that trusts the test CA (besides the system's).
    static QSslConfiguration trusting_configuration();
    // A loopback port on which nothing listens: a connection there is refused.
    static quint16 unused_port();

private:
    struct Connection;
    void on_connection();
    void read(const std::shared_ptr<Connection>& connection);
    void reply(const std::shared_ptr<Connection>& connection, const HttpReply& reply);

    class Server;
    std::unique_ptr<Server> m_server;
    std::function<HttpReply(const HttpRequest&)> m_handler;
    std::vector<HttpRequest> m_requests;
    size_t m_trickles_ended = 0;
};
