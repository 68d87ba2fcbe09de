/*
 * Plays a scripted HTTPS peer inside the test's own event loop. on_connection() gives an accepted
 * socket a shared Connection, read() cuts whole requests out of its buffer, records them and calls
 * the handler, and reply() acts out the returned HttpReply. The busy flag links the last two:
 * while it is set, later bytes pile up in the buffer and no further request is parsed. Nothing
 * moves unless the event loop runs, so a test has to wait through the wait methods or another
 * spinning wait.
 */
#include "support/HttpsServer.h"

#include "support/TestSupport.h"

#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <unistd.h>

namespace {
QString tls_file(const char* name) {
    return QStringLiteral(ZELVO_TEST_DATA_DIR "/tls/") + QString::fromLatin1(name);
}

QByteArray reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}
} // namespace

// The first match wins when a name is repeated, and a header sent with an empty value looks the
// same as a missing one.
QByteArray HttpRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

HttpReply HttpReply::answer(int status, QByteArray body) {
    HttpReply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

HttpReply HttpReply::trickle(int status, QByteArray body, int chunk_bytes, int interval_ms) {
    HttpReply r = answer(status, std::move(body));
    r.mode = Mode::Trickle;
    // At least one byte per chunk: with a step of 0 the count of sent bytes would never reach the
    // body's size and the timer would tick on.
    r.chunk_bytes = std::max(1, chunk_bytes);
    r.chunk_interval_ms = interval_ms;
    return r;
}

HttpReply HttpReply::silent() {
    HttpReply r;
    r.mode = Mode::Silent;
    return r;
}

HttpReply HttpReply::close() {
    HttpReply r;
    r.mode = Mode::Close;
    return r;
}

// QSslServer that can drop a connection before it becomes a socket.
class HttpsServer::Server : public QSslServer {
public:
    // Consulted once per incoming connection, so switching it leaves established connections
    // alone.
    bool refusing = false;

protected:
    void incomingConnection(qintptr descriptor) override {
        // At this point there is only a raw descriptor. Closing it here means no socket object, no
        // handshake and no pending connection, so on_connection() never hears of it.
        if (refusing)
            ::close(int(descriptor));
        else
            QSslServer::incomingConnection(descriptor);
    }
};

// Kept alive by the lambdas connected to the socket. The socket pointer is borrowed: the server
// owns the socket, which deletes itself after disconnecting.
struct HttpsServer::Connection {
    QSslSocket* socket;
    QByteArray buffer;
    bool busy = false; // answering, or never going to
};

HttpsServer::HttpsServer(Certificate certificate) : m_server(std::make_unique<Server>()) {
    const char* name = certificate == Certificate::Localhost ? "localhost"
                       : certificate == Certificate::Expired ? "expired"
                                                             : "otherhost";
    const QList<QSslCertificate> chain =
        QSslCertificate::fromPath(tls_file(name) + QStringLiteral(".pem"));
    // The key files have to hold EC keys in PEM form; a key of another kind loads as null and
    // fails the test below.
    const QSslKey key(read_file(tls_file(name) + QStringLiteral(".key")), QSsl::Ec, QSsl::Pem);
    EXPECT_EQ(chain.size(), 1) << name;
    EXPECT_FALSE(key.isNull()) << name;
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    if (!chain.isEmpty())
        config.setLocalCertificate(chain.first());
    config.setPrivateKey(key);
    // No certificate is asked of the client.
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server->setSslConfiguration(config);
    m_server->setHandshakeTimeout(kNetWait);
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this,
            &HttpsServer::on_connection);
    m_handler = [](const HttpRequest&) { return HttpReply::answer(200); };
}

HttpsServer::~HttpsServer() {
    // The connections' handlers use the members: close the connections first.
    m_server.reset();
}

// Port 0 lets the system pick a free one, so test processes running side by side don't collide.
// port() and url() are of use only after this.
bool HttpsServer::listen() {
    const bool ok = m_server->listen(QHostAddress::LocalHost, 0);
    EXPECT_TRUE(ok) << m_server->errorString().toStdString();
    return ok;
}

quint16 HttpsServer::port() const {
    return m_server->serverPort();
}

QUrl HttpsServer::url(const QString& path) const {
    return QUrl(QStringLiteral("https://localhost:%1%2").arg(port()).arg(path));
}

void HttpsServer::handle_with(std::function<HttpReply(const HttpRequest&)> handler) {
    m_handler = std::move(handler);
}

void HttpsServer::set_refusing(bool refusing) {
    m_server->refusing = refusing;
}

bool HttpsServer::wait_for_requests(size_t count, int bound_ms) {
    // qWaitFor() keeps the event loop turning, and the server itself runs in that loop. The count
    // runs from construction: after one request has been seen, wait for 2 to catch the next.
    return QTest::qWaitFor([&] { return m_requests.size() >= count; }, bound_ms);
}

bool HttpsServer::wait_for_trickles_ended(size_t count, int bound_ms) {
    return QTest::qWaitFor([&] { return m_trickles_ended >= count; }, bound_ms);
}

QSslConfiguration HttpsServer::trusting_configuration() {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    const QList<QSslCertificate> ca = QSslCertificate::fromPath(tls_file("ca.pem"));
    EXPECT_EQ(ca.size(), 1);
    config.addCaCertificates(ca);
    return config;
}

quint16 HttpsServer::unused_port() {
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void HttpsServer::on_connection() {
    while (m_server->hasPendingConnections()) {
        auto* socket = qobject_cast<QSslSocket*>(m_server->nextPendingConnection());
        if (!socket)
            continue;
        // The two lambdas below belong to the socket, so they and their share of the Connection go
        // when it is deleted.
        auto connection = std::make_shared<Connection>(Connection{socket, {}});
        connect(socket, &QSslSocket::readyRead, socket, [this, connection] { read(connection); });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        // Bytes may have come in before readyRead was connected; without this first read they
        // would lie there until more arrived.
        read(connection);
    }
}

void HttpsServer::read(const std::shared_ptr<Connection>& connection) {
    connection->buffer += connection->socket->readAll();
    // One readyRead may bring several requests or a fraction of one, so the loop goes on until the
    // buffer holds no whole request or an answer blocks the connection.
    while (!connection->busy) {
        const qsizetype end = connection->buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = connection->buffer.left(end).split('\n');
        HttpRequest request;
        // Splitting at '\n' leaves a '\r', which trimmed() takes off. value() gives an empty array
        // for a missing word, so a malformed request line yields empty fields and no crash.
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            // Only the first colon separates: "Host: localhost:8443" gives "Host" and
            // "localhost:8443". Lines without a name before the colon are dropped.
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.append(
                    {lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
        }
        EXPECT_TRUE(request.header("transfer-encoding").isEmpty())
            << "chunked request bodies are not read by the test server";
        // A missing Content-Length converts to 0, which means no body.
        const qsizetype length = request.header("content-length").toLongLong();
        // With the head ending at 50 and a length of 10, 64 bytes are needed. Until then nothing
        // is removed, and the next call parses the head afresh.
        if (connection->buffer.size() < end + 4 + length)
            return;
        request.body = connection->buffer.mid(end + 4, length);
        // What remains belongs to the next request.
        connection->buffer.remove(0, end + 4 + length);
        // Recorded before the handler runs, so the handler already finds this request in
        // requests().
        m_requests.push_back(request);
        reply(connection, m_handler(m_requests.back()));
    }
}

void HttpsServer::reply(const std::shared_ptr<Connection>& connection, const HttpReply& r) {
    QSslSocket* socket = connection->socket;
    switch (r.mode) {
    case HttpReply::Mode::Silent:
        // Never cleared again: later requests on this connection stay unread in the buffer.
        connection->busy = true;
        return;
    case HttpReply::Mode::Close:
        connection->busy = true;
        socket->disconnectFromHost();
        return;
    case HttpReply::Mode::Answer:
    case HttpReply::Mode::Trickle:
        break;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + reason(r.status) + "\r\n";
    // A Content-Length set by the handler is sent as given, even when it disagrees with the body;
    // that allows an answer that breaks off early.
    bool has_length = false;
    for (const auto& [key, value] : r.headers) {
        head += key + ": " + value + "\r\n";
        has_length |= key.compare("content-length", Qt::CaseInsensitive) == 0;
    }
    if (!has_length)
        head += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
    head += "\r\n";
    if (r.mode == HttpReply::Mode::Answer) {
        socket->write(head + r.body);
        return;
    }
    // The head at once, then the body a chunk per interval; the connection is free again
    // once the last chunk is out.
    socket->write(head);
    // Holds back requests that arrive meanwhile, so that their answers can't be written between
    // two chunks.
    connection->busy = true;
    auto* timer = new QTimer(socket);
    // Gone at the last chunk, or with the socket when the client goes first.
    connect(timer, &QObject::destroyed, this, [this] { ++m_trickles_ended; });
    auto sent = std::make_shared<qsizetype>(0);
    // The reply is captured by value since the caller's object is gone by the first tick. A body
    // of 150 bytes in chunks of 64 goes out as 64, 64 and 22; the count then stands at 192 and the
    // timer ends. An empty body ends at the first tick.
    connect(timer, &QTimer::timeout, socket, [this, connection, timer, sent, r] {
        connection->socket->write(r.body.mid(*sent, r.chunk_bytes));
        *sent += r.chunk_bytes;
        if (*sent >= r.body.size()) {
            // deleteLater() acts only once control is back in the event loop, so the timer is
            // stopped first to rule out another tick.
            timer->stop();
            timer->deleteLater();
            connection->busy = false;
            // Requests buffered during the trickle are served now; no new readyRead would announce
            // them.
            read(connection);
        }
    });
    timer->start(r.chunk_interval_ms);
}
