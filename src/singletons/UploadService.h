#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

// One file an upload would send now, as the upload itself builds it.
struct UploadFilePreview {
    QString target;    // "settings", "data" or "logs"
    QString file_name; // as it travels in the request
    QByteArray json;   // the file's content
};

// What the app settings screen asks of the research upload. The real uploader is a QObject that
// also derives from this; a test may stand in with a class of its own.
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
};
