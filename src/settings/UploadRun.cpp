/*
 * Runs one upload and holds back the window's input meanwhile. start creates the run, whose event
 * filter swallows input, and gives the service a callback; that callback, or a queued call when
 * there is no service, ends in finish. The filter, finish and input_blocked all go by m_finished.
 */
#include "settings/UploadRun.h"

#include "platform/Log.h"

#include <QEvent>
#include <QMetaObject>

namespace {

bool is_input(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

} // namespace

// The window is the parent, so closing it for good deletes the run too.
UploadRun::UploadRun(QWindow* window, QObject* receiver, std::function<void(bool)> on_result)
    : QObject(window), m_window(window), m_receiver(receiver), m_on_result(std::move(on_result)) {
    if (window)
        window->installEventFilter(this);
}

UploadRun::~UploadRun() {
    if (m_window)
        m_window->removeEventFilter(this);
}

UploadRun* UploadRun::start(QObject* uploader, QWindow* window, QObject* receiver,
                            std::function<void(bool)> on_result) {
    auto* run = new UploadRun(window, receiver, std::move(on_result));
    // A null uploader and one that is no UploadService both come out null here.
    auto* service = dynamic_cast<UploadService*>(uploader);
    // The run may be deleted with its window before the result arrives; the guard then turns the
    // callback into nothing.
    QPointer<UploadRun> guard(run);
    if (!service) {
        Log::error("No research upload service to send the data with");
        // Completion never comes from within the call: the screen first shows its overlay.
        QMetaObject::invokeMethod(
            run,
            [guard] {
                if (guard)
                    guard->finish(false);
            },
            Qt::QueuedConnection);
        return run;
    }
    service->upload_to_HTTP_server([guard](bool success) {
        if (guard)
            guard->finish(success);
    });
    return run;
}

bool UploadRun::input_blocked(const QWindow* window) {
    if (!window)
        return false;
    // Runs are direct children of their window. A finished one stays in the list until deleteLater
    // takes effect, hence the test of m_finished.
    for (const UploadRun* run : window->findChildren<UploadRun*>(Qt::FindDirectChildrenOnly))
        if (!run->m_finished)
            return true;
    return false;
}

bool UploadRun::eventFilter(QObject* watched, QEvent* event) {
    // Returning true stops the event here; painting, resizing and other events go on as usual.
    if (!m_finished && watched == m_window && is_input(event->type())) {
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void UploadRun::finish(bool success) {
    if (m_finished)
        return;
    // Set before the callback, so a second result is ignored and input_blocked no longer counts
    // this run while the callback runs.
    m_finished = true;
    if (m_window)
        m_window->removeEventFilter(this);
    if (m_receiver && m_on_result)
        m_on_result(success);
    else if (!success)
        Log::error("The research data upload failed after its screen had closed");
    // A run without a window has no parent to free it.
    deleteLater();
}
