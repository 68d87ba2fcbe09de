#include "platform/HttpsClient.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/ProjectSettings.h"
#include "platform/Text.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslCertificate>

// ---- HttpsExchange

HttpsExchange::HttpsExchange(QNetworkReply* reply) : m_reply(reply) {
    if (!reply) {
        m_stage = Stage::Failed;
        m_error_text = QStringLiteral("no request");
        return;
    }
    // Whichever comes first shows that the connection stands: a reused connection has no new
    // handshake, and a body is only written once the handshake is done.
    connect(reply, &QNetworkReply::encrypted, this, &HttpsExchange::on_connected);
    connect(reply, &QNetworkReply::requestSent, this, &HttpsExchange::on_connected);
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64) {
        if (sent > 0)
            on_connected();
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, &HttpsExchange::on_head);
    connect(reply, &QNetworkReply::finished, this, &HttpsExchange::on_finished);
    if (reply->isFinished())
        on_finished();
}

HttpsExchange::~HttpsExchange() {
    abort();
}

void HttpsExchange::on_connected() {
    if (m_stage == Stage::Connecting)
        m_stage = Stage::Requesting;
}

void HttpsExchange::on_head() {
    if (!m_reply || m_stage == Stage::Finished || m_stage == Stage::Failed)
        return;
    const QVariant code = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (code.isValid() && code.toInt() > 0) {
        m_status = code.toInt();
        m_stage = Stage::Responding;
    }
}

void HttpsExchange::on_finished() {
    if (!m_reply || m_stage == Stage::Finished || m_stage == Stage::Failed)
        return;
    on_head();
    if (m_status > 0) {
        m_stage = Stage::Finished;
    } else {
        m_stage = Stage::Failed;
        m_error_text = m_reply->errorString();
    }
}

QByteArray HttpsExchange::take_body() {
    return m_reply ? m_reply->readAll() : QByteArray();
}

void HttpsExchange::abort() {
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    if (!reply->isFinished())
        reply->abort();
    reply->deleteLater();
    if (m_stage != Stage::Finished) {
        m_stage = Stage::Failed;
        if (m_error_text.isEmpty())
            m_error_text = QStringLiteral("aborted");
    }
}

// ---- HttpsGet

HttpsGet::HttpsGet(std::unique_ptr<HttpsExchange> exchange, const Clock& clock, FrameLoop& loop,
                   qint64 timeout_ms, qint64 max_body)
    : m_exchange(std::move(exchange)), m_clock(clock), m_loop(&loop),
      m_deadline(clock.tick_msecs() + timeout_ms), m_max_body(max_body) {
    loop.add(this);
}

HttpsGet::~HttpsGet() {
    if (m_loop && !m_done)
        m_loop->remove(this);
}

void HttpsGet::process(double) {
    if (!m_done)
        poll();
}

void HttpsGet::poll() {
    m_body += m_exchange->take_body();
    if (m_body.size() > m_max_body) {
        m_exchange->abort();
        complete({m_exchange->status(), {}, true, false});
        return;
    }
    switch (m_exchange->stage()) {
    case HttpsExchange::Stage::Finished:
        complete({m_exchange->status(), std::move(m_body), false, false});
        return;
    case HttpsExchange::Stage::Failed:
        complete({0, {}, false, false});
        return;
    default:
        break;
    }
    if (m_clock.tick_msecs() > m_deadline) {
        m_exchange->abort();
        complete({0, {}, false, true});
    }
}

void HttpsGet::complete(Result result) {
    m_done = true;
    if (m_loop)
        m_loop->remove(this);
    emit completed(result);
}

// ---- HttpsClient

HttpsClient::HttpsClient(QNetworkAccessManager& network, const Clock& clock, FrameLoop& loop,
                         const ProjectSettings& project, QObject* parent)
    : QObject(parent), m_network(network), m_clock(clock), m_loop(loop),
      m_primary_host(project.questionnaire_primary_host),
      m_secondary_host(project.questionnaire_secondary_host),
      m_research_host(project.research_host), m_extra_ca_file(project.extra_ca_file) {}

const QSslConfiguration& HttpsClient::tls() const {
    // Made at the first request, not at start: reading the system's CAs takes a tenth of a
    // second of a small board's core, and most runs send nothing for hours.
    if (m_tls)
        return *m_tls;
    m_tls = QSslConfiguration::defaultConfiguration();
    // The system's CAs are named explicitly: a configuration given its own list would
    // otherwise stop loading them.
    QList<QSslCertificate> authorities = QSslConfiguration::systemCaCertificates();
    if (!m_extra_ca_file.isEmpty()) {
        const QList<QSslCertificate> extra = QSslCertificate::fromPath(m_extra_ca_file, QSsl::Pem);
        if (extra.isEmpty())
            Log::warning("Cannot read the extra CA file " + to_std(m_extra_ca_file));
        authorities += extra;
    }
    m_tls->setCaCertificates(authorities);
    m_tls->setPeerVerifyMode(QSslSocket::VerifyPeer);
    m_tls->setProtocol(QSsl::SecureProtocols);
    return *m_tls;
}

HttpsClient::~HttpsClient() = default;

QUrl HttpsClient::url_for(const QString& host, const QString& path) {
    return QUrl(QStringLiteral("https://") + host + path, QUrl::StrictMode);
}

QUrl HttpsClient::questionnaire_primary_url(const QString& path) const {
    return url_for(m_primary_host, path);
}
QUrl HttpsClient::questionnaire_secondary_url(const QString& path) const {
    return url_for(m_secondary_host, path);
}
QUrl HttpsClient::research_url(const QString& path) const {
    return url_for(m_research_host, path);
}

QNetworkRequest HttpsClient::request_for(const QUrl& url) const {
    QNetworkRequest request(url);
    request.setSslConfiguration(tls());
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Zelvo"));
    return request;
}

std::unique_ptr<HttpsGet> HttpsClient::get(const QUrl& url, qint64 timeout_ms, qint64 max_body) {
    QNetworkRequest request = request_for(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MAX_REDIRECTS);
    QNetworkReply* reply =
        url.scheme() == QLatin1String("https") ? m_network.get(request) : nullptr;
    if (reply)
        reply->setReadBufferSize(max_body + 1);
    std::unique_ptr<HttpsExchange> exchange(new HttpsExchange(reply));
    return std::unique_ptr<HttpsGet>(
        new HttpsGet(std::move(exchange), m_clock, m_loop, timeout_ms, max_body));
}

std::unique_ptr<HttpsExchange>
HttpsClient::post(const QUrl& url, const QList<std::pair<QByteArray, QByteArray>>& headers,
                  const QByteArray& body) {
    QNetworkRequest request = request_for(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    QNetworkReply* reply =
        url.scheme() == QLatin1String("https") ? m_network.post(request, body) : nullptr;
    return std::unique_ptr<HttpsExchange>(new HttpsExchange(reply));
}
