#pragma once

#include <QObject>
#include <QString>

#include <QtGlobal>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// One file an upload would send now, as the upload itself builds it.
struct UploadFilePreview {
    QString target;    // "settings", "data" or "logs"
    QString file_name; // as it travels in the request
    QByteArray json;   // the file's content
};

// Why the last upload that failed did so, for the screen to say in words.
struct UploadProblem {
    enum class Kind { NoConnection, NotSent, NoAnswer, Rejected, NoLogFile, NoLogEntries };
    Kind kind = Kind::NoConnection;
    std::string target; // "settings", "data" or "logs"
    int status = 0;     // the server's answer, for Rejected
    qint64 at = 0;      // Unix seconds
};

// How the uploads have gone in this run.
struct UploadStatus {
    // Unix seconds of the last sequence that succeeded in full.
    std::optional<qint64> last_success;
    std::optional<UploadProblem> last_problem;
};

// What the app settings screen and the store ask of the research upload. The real uploader is a
// QObject that also derives from this; a test may stand in with a class of its own.
class UploadService {
public:
    virtual ~UploadService() = default;
    // Starts the upload sequence. `done` is called exactly once, on the frame loop's thread,
    // with true when every upload of the sequence succeeded; never from within this call.
    virtual void upload_to_HTTP_server(std::function<void(bool success)> done) = 0;
    // The files the sequence would send now, in their order (the logs only when allowed). They
    // take a while to build for a long history: `done` gets them on the frame loop's thread,
    // never from within this call.
    virtual void files_to_send(std::function<void(std::vector<UploadFilePreview>)> done) = 0;
    // How the uploads have gone; a QObject implementing this announces changes with a signal
    // upload_status_changed().
    virtual UploadStatus upload_status() const { return {}; }
    // The sequence's steps, for the store's operations of the same names: one record's text as
    // one file under `target`, and the log entries as target "logs". `done` is called once.
    virtual void _upload_JSON_to_HTTP_server(const std::string& target,
                                             const std::string& json_text,
                                             std::function<void(bool success)> done) = 0;
    virtual void _upload_logs_to_HTTP_server(std::function<void(bool success)> done) = 0;
    // The daily check, on the store's timer.
    virtual void _on_upload_timer_timeout() = 0;
};
