#include "singletons/ResearchUploader.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "singletons/DataStore.h"
#include "singletons/RecordValue.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <thread>

using nlohmann::json;

// One upload of one record, advanced once per frame: connecting, requesting, the response, and
// for a rejection the reading of its body.
class ResearchUploader::Upload : public QObject, public FrameClient {
public:
    // `body` is the whole multipart body, built beforehand.
    Upload(ResearchUploader& owner, std::string target, QByteArray body, Done done)
        : m_owner(owner), m_target(std::move(target)), m_done(std::move(done)),
          m_loop(&owner.m_https.frame_loop()), m_body(std::move(body)) {
        m_start_ms = owner.m_clock.tick_msecs();
        m_exchange =
            owner.m_https.post(owner.m_https.research_url(QString::fromLatin1(UPLOAD_PATH)),
                               {{"Content-Type", content_type_header()}}, m_body);
        m_loop->add(this);
    }
    ~Upload() override {
        if (m_loop)
            m_loop->remove(this);
    }

    void process(double) override {
        if (m_phase != Phase::Ended)
            step();
    }

private:
    enum class Phase { Connecting, Requesting, Rejected, Ended };

    qint64 now() const { return m_owner.m_clock.tick_msecs(); }

    void step() {
        using Stage = HttpsExchange::Stage;
        const Stage stage = m_exchange->stage();
        if (m_phase == Phase::Connecting) {
            if (m_exchange->error_text() == QLatin1String("no request"))
                return fail("Unable to send request, failed to upload %s JSON.",
                            UploadProblem::Kind::NotSent);
            if (stage == Stage::Failed ||
                (stage == Stage::Connecting && now() - m_start_ms > TIMEOUT_MS))
                return fail("Was not able to connect to the server, failed to upload %s JSON.",
                            UploadProblem::Kind::NoConnection);
            if (stage == Stage::Connecting)
                return;
            write_progress();
            m_phase = Phase::Requesting;
        }
        if (m_phase == Phase::Requesting) {
            if (stage == Stage::Failed ||
                (stage == Stage::Requesting && now() - m_start_ms > TIMEOUT_MS))
                return fail("Unable to complete request, failed to upload %s JSON.",
                            UploadProblem::Kind::NoAnswer);
            if (stage == Stage::Requesting)
                return;
            if (m_exchange->status() / 100 == 2)
                return succeed();
            m_phase = Phase::Rejected;
            m_read_start_ms = now();
        }
        // Rejected: the body, with a time limit of its own.
        m_rejection += m_exchange->take_body();
        if (m_exchange->done())
            return reject(false);
        if (now() - m_read_start_ms > TIMEOUT_MS)
            return reject(true);
    }

    void write_progress() {
        m_owner.m_store.note_upload_started(m_target, qint64(m_body.size()), m_start_ms);
    }

    void succeed() {
        const double seconds = std::max<double>(double(now() - m_start_ms) / 1000.0, 0.001);
        m_owner.m_store.note_upload_speed(double(m_body.size()) / 1024.0 / seconds);
        Log::info(sformat("Succesfully uploaded %s JSON.", m_target.c_str()));
        end(true);
    }

    void reject(bool cut) {
        const int status = m_exchange->status();
        m_exchange->abort();
        std::string text =
            valid_utf8(std::string_view(m_rejection.data(), size_t(m_rejection.size())));
        if (cut)
            text += " ... TIMEOUT";
        Log::error(
            sformat("Server rejected %s JSON: %s (%d)", m_target.c_str(), text.c_str(), status));
        m_owner.note_problem(UploadProblem::Kind::Rejected, m_target, status);
        end(false);
    }

    void fail(const char* format, UploadProblem::Kind kind) {
        m_exchange->abort();
        Log::error(sformat(format, m_target.c_str()));
        m_owner.note_problem(kind, m_target);
        end(false);
    }

    void end(bool success) {
        m_phase = Phase::Ended;
        m_owner.finished(this, success, m_done);
    }

    ResearchUploader& m_owner;
    std::string m_target;
    Done m_done;
    QPointer<FrameLoop> m_loop;
    QByteArray m_body;
    std::unique_ptr<HttpsExchange> m_exchange;
    Phase m_phase = Phase::Connecting;
    qint64 m_start_ms = 0;
    qint64 m_read_start_ms = 0;
    QByteArray m_rejection;
};

ResearchUploader::ResearchUploader(DataStore& store, HttpsClient& https, const Clock& clock,
                                   const Paths& paths, QObject* parent)
    : QObject(parent), m_store(store), m_https(https), m_clock(clock), m_paths(paths) {}

ResearchUploader::~ResearchUploader() = default;

void ResearchUploader::print_data(QByteArray head, QByteArray tail,
                                  std::function<void(QByteArray)> then) {
    // Years of history print for a second or more and make tens of megabytes, which take longer
    // than a frame even to copy: the snapshot is taken here, the whole text made on workers, and
    // the caller goes on back on this thread.
    std::shared_ptr<const SeriesStore> snapshot = m_store.data_snapshot();
    QPointer<ResearchUploader> self(this);
    ++m_printing;
    QThreadPool::globalInstance()->start([snapshot, self, head = std::move(head),
                                          tail = std::move(tail),
                                          then = std::move(then)]() mutable {
        auto body = std::make_shared<QByteArray>(std::move(head));
        snapshot->print(
            [&body](const char* data, size_t size) { body->append(data, qsizetype(size)); }, false,
            print_workers());
        body->append(tail);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, body, then = std::move(then)] {
                if (!self)
                    return;
                --self->m_printing;
                then(std::move(*body));
            },
            Qt::QueuedConnection);
    });
}

std::string ResearchUploader::file_name(const std::string& target) const {
    return m_store.settings().uuid() + "_" + target + "_" + std::to_string(m_clock.unix_time()) +
           ".json";
}

unsigned ResearchUploader::print_workers() {
    return std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
}

QByteArray ResearchUploader::content_type_header() {
    return QByteArray("multipart/form-data; boundary=\"") + BOUNDARY + "\"";
}

QByteArray ResearchUploader::multipart_head(const std::string& file_name) {
    QByteArray head = QByteArray("\r\n--") + BOUNDARY + "\r\n";
    head += QByteArray("Content-Disposition: form-data; name=\"") + FORM_FIELD + "\"; ";
    head += "filename=\"" + QByteArray::fromStdString(file_name) + "\"\r\n";
    head += "Content-Type: application/json\r\n\r\n";
    return head;
}

QByteArray ResearchUploader::multipart_tail() {
    return QByteArray("\r\n--") + BOUNDARY + "--\r\n";
}

QByteArray ResearchUploader::multipart_body(const std::string& file_name,
                                            const std::string& json_text) {
    QByteArray body = multipart_head(file_name);
    const QByteArray tail = multipart_tail();
    body.reserve(body.size() + qsizetype(json_text.size()) + tail.size());
    body.append(json_text.data(), qsizetype(json_text.size()));
    body += tail;
    return body;
}

nlohmann::ordered_json ResearchUploader::log_entries(const QByteArray& log_text) {
    // Members in the order the server reads them: time, level, msg.
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (QByteArray line : log_text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        std::vector<std::string> parts;
        const std::string text = valid_utf8(std::string_view(line.data(), size_t(line.size())));
        size_t from = 0;
        for (;;) {
            const size_t at = text.find(" - ", from);
            parts.push_back(
                text.substr(from, at == std::string::npos ? std::string::npos : at - from));
            if (at == std::string::npos)
                break;
            from = at + 3;
        }
        if (parts.size() == 3)
            entries.push_back({{"time", parts[0]}, {"level", parts[1]}, {"msg", parts[2]}});
    }
    return entries;
}

double ResearchUploader::progress_percent(const json& progress, qint64 now_ms) {
    const auto number = [&](const char* key, double fallback) {
        return record_value::number(record_value::member(progress, key)).value_or(fallback);
    };
    const double started = number("started_at_ms", 0.0);
    const double size_kb = number("bytes_total", 0.0) / 1024.0;
    if (started == 0.0 || size_kb <= 0.0)
        return 0.0;
    const double elapsed = (double(now_ms) - started) / 1000.0;
    const double speed = number("observed_speed", INITIAL_OBSERVED_SPEED);
    return std::clamp(speed / size_kb * elapsed, 0.0, 1.0) * 100.0;
}

void ResearchUploader::finished(Upload* upload, bool success, const Done& done) {
    const auto it = std::find_if(m_uploads.begin(), m_uploads.end(),
                                 [upload](const auto& u) { return u.get() == upload; });
    if (it != m_uploads.end()) {
        // The upload is inside its own frame step: it goes once that returns.
        it->release()->deleteLater();
        m_uploads.erase(it);
    }
    const Done callback = done;
    if (callback)
        callback(success);
}

void ResearchUploader::_upload_JSON_to_HTTP_server(const std::string& target,
                                                   const std::string& json_text, Done done) {
    start_upload(target, multipart_body(file_name(target), json_text), std::move(done));
}

void ResearchUploader::start_upload(const std::string& target, QByteArray body, Done done) {
    m_uploads.push_back(std::make_unique<Upload>(*this, target, std::move(body), std::move(done)));
}

void ResearchUploader::note_problem(UploadProblem::Kind kind, const std::string& target,
                                    int status) {
    m_status.last_problem = UploadProblem{kind, target, status, m_clock.unix_time()};
    emit upload_status_changed();
}

std::optional<std::string> ResearchUploader::logs_text(const char** problem) const {
    QFile file(m_paths.current_log_file());
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        *problem = "No log file to upload. Aborted.";
        return std::nullopt;
    }
    const nlohmann::ordered_json entries = log_entries(file.readAll());
    if (entries.empty()) {
        *problem = "No log entries to upload. Aborted.";
        return std::nullopt;
    }
    return entries.dump(-1, ' ', false, json::error_handler_t::replace);
}

void ResearchUploader::_upload_logs_to_HTTP_server(Done done) {
    const char* problem = "";
    std::optional<std::string> text = logs_text(&problem);
    if (!text) {
        Log::warning(problem);
        note_problem(QFile::exists(m_paths.current_log_file()) ? UploadProblem::Kind::NoLogEntries
                                                               : UploadProblem::Kind::NoLogFile,
                     "logs");
        done(false);
        return;
    }
    _upload_JSON_to_HTTP_server("logs", *text, std::move(done));
}

std::string ResearchUploader::settings_text() const {
    return m_store.settings().compact_text();
}

bool ResearchUploader::logs_allowed() const {
    return m_store.settings().upload_logs();
}

void ResearchUploader::files_to_send(std::function<void(std::vector<UploadFilePreview>)> done) {
    const auto file = [this](const char* target, QByteArray text) {
        return UploadFilePreview{QString::fromLatin1(target),
                                 QString::fromStdString(file_name(target)), std::move(text)};
    };
    auto files = std::make_shared<std::vector<UploadFilePreview>>();
    files->push_back(file("settings", QByteArray::fromStdString(settings_text())));
    files->push_back(file("data", {}));
    const char* problem = "";
    if (logs_allowed())
        if (std::optional<std::string> logs = logs_text(&problem))
            files->push_back(file("logs", QByteArray::fromStdString(*logs)));
    print_data({}, {}, [files, done = std::move(done)](QByteArray data) {
        (*files)[1].json = std::move(data);
        done(std::move(*files));
    });
}

void ResearchUploader::upload_to_HTTP_server() {
    upload_to_HTTP_server([this](bool success) { emit on_HTTP_upload_completed(success); });
}

void ResearchUploader::upload_to_HTTP_server(Done sequence_done) {
    Done done = [this, sequence_done = std::move(sequence_done)](bool success) {
        if (success) {
            m_status.last_success = m_clock.unix_time();
            // Whoever asked for it, a sequence that went through shows the server takes the data.
            m_retry_wait = 0;
            emit upload_status_changed();
        }
        if (sequence_done)
            sequence_done(success);
    };
    _upload_JSON_to_HTTP_server("settings", settings_text(), [this, done](bool settings_sent) {
        if (!settings_sent)
            return done(false);
        print_data(multipart_head(file_name("data")), multipart_tail(),
                   [this, done](QByteArray body) {
                       start_upload("data", std::move(body), [this, done](bool data_sent) {
                           if (!data_sent)
                               return done(false);
                           if (logs_allowed())
                               _upload_logs_to_HTTP_server(done);
                           else
                               done(true);
                       });
                   });
    });
}

void ResearchUploader::_on_upload_timer_timeout() {
    // A check that finds its own earlier sequence still running waits for it.
    if (m_daily_running)
        return;
    // File names and last_upload would carry a time of 1970.
    if (!m_store.wall_clock_valid())
        return;
    // A server that refuses the data refuses it again in five minutes: wait longer each time.
    if (m_retry_wait > 0 && m_clock.tick_msecs() < m_retry_at_ms)
        return;
    const double last_upload = m_store.settings().last_upload();
    if (double(m_clock.unix_time()) - last_upload <= double(AUTOMATIC_UPLOAD_INTERVAL))
        return;
    m_daily_running = true;
    upload_to_HTTP_server([this](bool success) {
        m_daily_running = false;
        if (success) {
            m_store.settings().set_last_upload(m_clock.unix_time());
            return;
        }
        m_retry_wait =
            m_retry_wait == 0 ? FIRST_RETRY_WAIT : std::min(m_retry_wait * 2, LONGEST_RETRY_WAIT);
        m_retry_at_ms = m_clock.tick_msecs() + m_retry_wait * 1000;
        Log::info(sformat("The automatic upload failed; it is tried again in %lld s",
                          static_cast<long long>(m_retry_wait)));
    });
}
