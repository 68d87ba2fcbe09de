#pragma once

#include "singletons/UploadService.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

// Stands in for the research uploader: an upload ends when the test says so.
class StandInUploader : public QObject, public UploadService {
public:
    void upload_to_HTTP_server(std::function<void(bool)> done) override {
        ++started;
        m_done = std::move(done);
    }
    // Answers with the files as they are now, on the next turn of the event loop, as a real
    // build of the files does.
    void files_to_send(std::function<void(std::vector<UploadFilePreview>)> done) override {
        QTimer::singleShot(0, this, [now = files, done = std::move(done)] { done(now); });
    }

    // Ends the running upload; false when none runs.
    bool finish(bool success) {
        if (!m_done)
            return false;
        auto done = std::move(m_done);
        m_done = nullptr;
        done(success);
        return true;
    }
    bool running() const { return bool(m_done); }
    UploadStatus upload_status() const override { return status; }
    // The sequence's steps end as the sequence does, when the test says so.
    void _upload_JSON_to_HTTP_server(const std::string&, const std::string&,
                                     std::function<void(bool)> done) override {
        upload_to_HTTP_server(std::move(done));
    }
    void _upload_logs_to_HTTP_server(std::function<void(bool)> done) override {
        upload_to_HTTP_server(std::move(done));
    }
    void _on_upload_timer_timeout() override {}

    int started = 0;
    UploadStatus status;
    std::vector<UploadFilePreview> files;

private:
    std::function<void(bool)> m_done;
};
