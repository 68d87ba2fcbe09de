// One research upload sequence of a year of history (2.6 million points, made by
// tests/support/YearRecord.h) against the loopback HTTPS test server, with frames paced at 60
// per second of real time, and curl sending the same bytes to the same server in the same run.
//
//   upload      prints the body's build time, the longest frame during the upload and the
//               total beside curl's; exits non-zero when a target is missed

#include "Household.h"
#include "Report.h"
#include "platform/HttpsClient.h"
#include "platform/Log.h"
#include "platform/ProjectSettings.h"
#include "singletons/ResearchUploader.h"
#include "support/HttpsServer.h"
#include "support/YearRecord.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

namespace {

constexpr double FRAME_SECONDS = 1.0 / 60.0;

double now_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The server on a thread of its own, so its reading and decryption do not count as the app's
// frames.
class ServerThread {
public:
    ServerThread() {
        m_thread.start();
        QMetaObject::invokeMethod(
            &m_anchor,
            [this] {
                m_server = std::make_unique<HttpsServer>();
                m_listening = m_server->listen();
                m_server->handle_with(
                    [](const HttpRequest&) { return HttpReply::answer(201, "stored"); });
            },
            Qt::BlockingQueuedConnection);
    }
    ~ServerThread() {
        QMetaObject::invokeMethod(
            &m_anchor, [this] { m_server.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    bool listening() const { return m_listening; }
    quint16 port() const { return m_server->port(); }
    // Takes the request bodies read so far, on the server's thread.
    std::vector<QByteArray> take_bodies() {
        std::vector<QByteArray> bodies;
        QMetaObject::invokeMethod(
            &m_anchor,
            [&] {
                for (const HttpRequest& request : m_server->requests())
                    bodies.push_back(request.body);
            },
            Qt::BlockingQueuedConnection);
        return bodies;
    }

private:
    struct Anchor : QObject {
        explicit Anchor(QThread& thread) { moveToThread(&thread); }
    };
    QThread m_thread;
    Anchor m_anchor{m_thread};
    std::unique_ptr<HttpsServer> m_server;
    bool m_listening = false;
};

struct Figures {
    double build_s = 0;
    double longest_stall_s = 0; // from when a frame was due to when it was done
    double longest_frame_s = 0; // the frame's own work
    double total_s = 0;
    bool success = false;
};

// The sequence under a frame timer at 60 frames per second of real time, the event loop free
// between frames as the app's is: the network's events come whenever they arrive, and anything
// that holds the loop up makes the next frame late. A frame's stall is how long after it was due
// it was done.
bool run_sequence(ResearchUploader& uploader, FrameLoop& loop, Figures& f) {
    using clock = std::chrono::steady_clock;
    const auto period = std::chrono::microseconds(16667);
    QEventLoop events;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    std::optional<bool> result;
    auto due = clock::now() + period;
    const double asked = now_seconds();
    double result_at = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const double begin = now_seconds();
        const double late = std::chrono::duration<double>(clock::now() - due).count();
        loop.frame(FRAME_SECONDS);
        const double end = now_seconds();
        f.longest_frame_s = std::max(f.longest_frame_s, end - begin);
        f.longest_stall_s = std::max(f.longest_stall_s, std::max(0.0, late) + (end - begin));
        if (result) {
            f.total_s = result_at - asked;
            f.success = *result;
            events.quit();
            return;
        }
        // A late frame does not make the next ones hurry.
        due = std::max(due + period, clock::now());
        timer.start(int(std::max<qint64>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(due - clock::now()).count())));
    });
    uploader.upload_to_HTTP_server([&](bool ok) {
        result = ok;
        result_at = now_seconds();
    });
    timer.start(16);
    QTimer::singleShot(120000, &events, &QEventLoop::quit);
    events.exec();
    return result.has_value();
}

// curl sends the same bodies, one connection, one after another; its wall time or -1.
double curl_time(const QString& curl, const QString& dir, quint16 port,
                 const std::vector<QByteArray>& bodies) {
    QStringList arguments;
    const QString url = QStringLiteral("https://localhost:%1/data/upload/upload.php").arg(port);
    for (size_t i = 0; i < bodies.size(); ++i) {
        const QString path = dir + QStringLiteral("/body%1").arg(i);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bodies[i]) != bodies[i].size())
            return -1;
        if (i > 0)
            arguments << QStringLiteral("--next");
        arguments << QStringLiteral("--silent") << QStringLiteral("--show-error")
                  << QStringLiteral("--fail") << QStringLiteral("--output")
                  << QStringLiteral("/dev/null") << QStringLiteral("--cacert")
                  << QStringLiteral(ZELVO_TEST_DATA_DIR "/tls/ca.pem") << QStringLiteral("--header")
                  << QStringLiteral("Expect:") << QStringLiteral("--header")
                  << QStringLiteral("Content-Type: ") +
                         QString::fromLatin1(ResearchUploader::content_type_header())
                  << QStringLiteral("--data-binary") << QStringLiteral("@") + path << url;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const double t0 = now_seconds();
    process.start(curl, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return -1;
    return now_seconds() - t0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Log::configure(nullptr, true, false); // the upload's lines say why a sequence failed
    bench::Household<SystemClock> h;
    if (!year_record::write(h.paths.sensordata_file(), h.clock.unix_time())) {
        std::printf("could not write the year's record\n");
        return 1;
    }
    ServerThread server;
    if (!server.listening()) {
        std::printf("the test server did not listen\n");
        return 1;
    }
    ProjectSettings project;
    project.research_host = QStringLiteral("localhost:%1").arg(server.port());
    project.extra_ca_file = QStringLiteral(ZELVO_TEST_DATA_DIR "/tls/ca.pem");
    QNetworkAccessManager network;
    // The sequences this bench runs, not the store's daily check.
    h.start({.network = &network, .project = &project, .store_uploads = false});
    ResearchUploader& uploader = *h.services.uploader;

    Figures f;
    // The body of the data upload as the sequence builds it (on a worker): the multipart
    // frame around the snapshot printed compact.
    {
        const double t0 = now_seconds();
        QByteArray body = ResearchUploader::multipart_head(uploader.file_name("data"));
        h.store().data_snapshot()->print(
            [&body](const char* data, size_t size) { body.append(data, qsizetype(size)); }, false,
            ResearchUploader::print_workers());
        body.append(ResearchUploader::multipart_tail());
        f.build_s = now_seconds() - t0;
        std::printf("record: %ld points, data body %.1f MB\n", year_record::YEAR_POINTS,
                    body.size() / 1e6);
    }

    if (!run_sequence(uploader, h.loop, f) || !f.success) {
        std::printf("the upload sequence did not succeed\n");
        return 1;
    }
    const std::vector<QByteArray> bodies = server.take_bodies();
    qint64 bytes = 0;
    for (const QByteArray& body : bodies)
        bytes += body.size();
    std::printf("sequence: %zu uploads, %.1f MB of bodies\n", bodies.size(), double(bytes) / 1e6);
    std::printf("longest frame's own work during the upload: %.1f ms\n", f.longest_frame_s * 1000);

    bool met = true;
    std::printf("%-44s %9.3f s\n", "data body build (print + multipart)", f.build_s);
    met &=
        bench::check("longest frame stall during the upload", f.longest_stall_s, 0.016, "ms", 1000);
    std::printf("%-44s %9.3f s\n", "total (asked -> result on the loop)", f.total_s);

    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    if (curl.isEmpty()) {
        std::printf("curl is not installed (Debian package curl): the ratio to curl is skipped\n");
    } else {
        const double curl_s = curl_time(curl, h.dir.path(), server.port(), bodies);
        if (curl_s < 0) {
            std::printf("curl failed to send the bodies\n");
            return 1;
        }
        std::printf("%-44s %9.3f s\n", "curl, the same bodies to the same server", curl_s);
        met &= bench::check("total / curl", f.total_s / curl_s, 2.0, "x");
    }
    return met ? 0 : 1;
}
