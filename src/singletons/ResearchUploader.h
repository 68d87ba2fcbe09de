#pragma once

#include "platform/FrameLoop.h"
#include "platform/HttpsClient.h"
#include "singletons/DataStore.h"
#include "singletons/UploadService.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Clock;
class Paths;

// Sends the household's research data (settings, data and, when allowed, the log lines) to the
// research data server, one multipart upload after another, across frames. Every sequence runs
// its own connections; the daily check and a request from the settings screen may overlap.
class ResearchUploader : public QObject, public UploadService {
    Q_OBJECT
public:
    static constexpr qint64 AUTOMATIC_UPLOAD_INTERVAL = 60 * 60 * 24;
    static constexpr qint64 TIMEOUT_MS = 10000;
    static constexpr const char* UPLOAD_PATH = "/data/upload/upload.php";
    static constexpr const char* FORM_FIELD = "fileToUpload";
    static constexpr const char* BOUNDARY = "ZelvoFormBoundary8c7947f1c662";
    static constexpr double INITIAL_OBSERVED_SPEED = DataStore::INITIAL_OBSERVED_SPEED;
    // After a failed daily upload the next try waits this long, doubling with each failure up
    // to the longest wait; a success goes back to the check every 300 s.
    static constexpr qint64 FIRST_RETRY_WAIT = 60 * 60;
    static constexpr qint64 LONGEST_RETRY_WAIT = 60 * 60 * 24;

    ResearchUploader(DataStore& store, HttpsClient& https, const Clock& clock, const Paths& paths,
                     QObject* parent = nullptr);
    ~ResearchUploader() override;

    using Done = std::function<void(bool)>;

    // The whole sequence; its result arrives through on_HTTP_upload_completed.
    Q_INVOKABLE void upload_to_HTTP_server();
    void upload_to_HTTP_server(Done done) override;
    // The files a sequence started now would send, built by the same code as the upload.
    void files_to_send(std::function<void(std::vector<UploadFilePreview>)> done) override;
    void _upload_JSON_to_HTTP_server(const std::string& target, const std::string& json_text,
                                     Done done) override;
    void _upload_logs_to_HTTP_server(Done done) override;
    // The daily check: uploads once last_upload lies more than a day back.
    void _on_upload_timer_timeout() override;

    // "<uuid>_<target>_<unix seconds>.json"
    std::string file_name(const std::string& target) const;
    static QByteArray multipart_body(const std::string& file_name, const std::string& json_text);
    // The body's pieces before and after the JSON text.
    static QByteArray multipart_head(const std::string& file_name);
    static QByteArray multipart_tail();
    static QByteArray content_type_header();
    // Threads the data record prints on: its text is wanted whole and at once.
    static unsigned print_workers();
    // Entries of lines "time - level - msg"; lines of any other number of pieces are skipped.
    static nlohmann::ordered_json log_entries(const QByteArray& log_text);
    // The overlay's bar, 0 to 100, from the progress record at `now_ms`.
    static double progress_percent(const nlohmann::json& progress, qint64 now_ms);

    // Uploads running now.
    size_t running() const { return m_uploads.size() + m_printing; }

    UploadStatus upload_status() const override { return m_status; }
    // Seconds the daily check waits before its next try; 0 while none has failed.
    qint64 retry_wait() const { return m_retry_wait; }

signals:
    void on_HTTP_upload_completed(bool success);
    void upload_status_changed();

private:
    class Upload;
    friend class Upload;
    // The data record's text between `head` and `tail`, printed off the frame loop from a
    // snapshot taken now; `then` runs on this object's thread, unless the uploader is gone.
    void print_data(QByteArray head, QByteArray tail, std::function<void(QByteArray)> then);
    void start_upload(const std::string& target, QByteArray body, Done done);

    std::string settings_text() const;
    bool logs_allowed() const;
    // The log entries' text, or nothing with the reason in `problem`.
    std::optional<std::string> logs_text(const char** problem) const;
    void finished(Upload* upload, bool success, const Done& done);
    void note_problem(UploadProblem::Kind kind, const std::string& target, int status = 0);

    DataStore& m_store;
    HttpsClient& m_https;
    const Clock& m_clock;
    const Paths& m_paths;
    std::vector<std::unique_ptr<Upload>> m_uploads;
    bool m_daily_running = false;
    // The back-off of the daily check after failures, on the tick counter so that a step of the
    // wall clock neither shortens nor lengthens it.
    qint64 m_retry_wait = 0;
    qint64 m_retry_at_ms = 0;
    UploadStatus m_status;
    // Data records being printed, for a sequence between its uploads or for a preview.
    size_t m_printing = 0;
};
