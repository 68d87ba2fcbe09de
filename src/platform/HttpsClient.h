#pragma once

#include "platform/FrameLoop.h"

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QUrl>

#include <memory>
#include <optional>
#include <utility>

class Clock;
class QNetworkAccessManager;
struct ProjectSettings;

// One step-by-step HTTPS exchange, polled by its owner once per frame. Destroying it aborts the
// request. The owner keeps its own time budget on the app's clock.
class HttpsExchange : public QObject {
    Q_OBJECT
public:
    enum class Stage {
        Connecting, // resolving, connecting, TLS handshake
        Requesting, // connected; the request is on its way, no response head yet
        Responding, // a response head arrived; its body may still be arriving
        Finished,   // the response is complete
        Failed,     // no response: refused, unresolved, TLS refused, dropped, aborted
    };

    ~HttpsExchange() override;

    Stage stage() const { return m_stage; }
    // The response code once a head arrived; 0 before.
    int status() const { return m_status; }
    // Whether the response head came and the body is complete (or the exchange failed).
    bool done() const { return m_stage == Stage::Finished || m_stage == Stage::Failed; }
    // The body bytes that arrived since the last call.
    QByteArray take_body();
    QString error_text() const { return m_error_text; }
    void abort();

private:
    friend class HttpsClient;
    explicit HttpsExchange(QNetworkReply* reply);
    void on_connected();
    void on_head();
    void on_finished();

    QPointer<QNetworkReply> m_reply;
    Stage m_stage = Stage::Connecting;
    int m_status = 0;
    QString m_error_text;
};

// A GET that completes once, with the response code (0 when no response came in time) and the
// body. A body larger than its limit is cut off and marked; the owner drops it.
class HttpsGet : public QObject, public FrameClient {
    Q_OBJECT
public:
    struct Result {
        int status = 0;
        QByteArray body;
        bool too_large = false;
        bool timed_out = false;
    };
    ~HttpsGet() override;
    void process(double delta) override;
    bool is_done() const { return m_done; }

signals:
    // Emitted last: the receiver may delete this object (with deleteLater) from its slot.
    void completed(const HttpsGet::Result& result);

private:
    friend class HttpsClient;
    HttpsGet(std::unique_ptr<HttpsExchange> exchange, const Clock& clock, FrameLoop& loop,
             qint64 timeout_ms, qint64 max_body);
    void poll();
    void complete(Result result);

    std::unique_ptr<HttpsExchange> m_exchange;
    const Clock& m_clock;
    QPointer<FrameLoop> m_loop;
    qint64 m_deadline;
    qint64 m_max_body;
    QByteArray m_body;
    bool m_done = false;
};

// The app's one way to the project's servers: one QNetworkAccessManager (made in main), TLS with
// the peer's certificate and host name verified against the system's CAs and the project's
// optional extra CA, hosts from the project settings. Time limits run on the app's clock and are
// checked once per frame.
class HttpsClient : public QObject {
    Q_OBJECT
public:
    HttpsClient(QNetworkAccessManager& network, const Clock& clock, FrameLoop& loop,
                const ProjectSettings& project, QObject* parent = nullptr);
    ~HttpsClient() override;

    static constexpr qint64 DEFAULT_GET_TIMEOUT_MS = 10000;
    static constexpr qint64 MAX_GET_BODY = qint64(1) << 20;
    static constexpr int MAX_REDIRECTS = 3;

    // https://<host><path>; the host may carry a ":port".
    static QUrl url_for(const QString& host, const QString& path);
    QUrl questionnaire_primary_url(const QString& path) const;
    QUrl questionnaire_secondary_url(const QString& path) const;
    QUrl research_url(const QString& path) const;

    // Redirects are followed (a few, never to plain HTTP).
    std::unique_ptr<HttpsGet> get(const QUrl& url, qint64 timeout_ms = DEFAULT_GET_TIMEOUT_MS,
                                  qint64 max_body = MAX_GET_BODY);
    // Redirects are answers like any other: the owner sees their code.
    std::unique_ptr<HttpsExchange> post(const QUrl& url,
                                        const QList<std::pair<QByteArray, QByteArray>>& headers,
                                        const QByteArray& body);

    const Clock& clock() const { return m_clock; }
    FrameLoop& frame_loop() const { return m_loop; }
    // The TLS settings of every request: the system's CAs and the extra CA file, peers verified.
    const QSslConfiguration& tls() const;

private:
    QNetworkRequest request_for(const QUrl& url) const;

    QNetworkAccessManager& m_network;
    const Clock& m_clock;
    FrameLoop& m_loop;
    QString m_primary_host;
    QString m_secondary_host;
    QString m_research_host;
    QString m_extra_ca_file;
    mutable std::optional<QSslConfiguration> m_tls;
};
