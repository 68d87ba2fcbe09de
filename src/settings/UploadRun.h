#pragma once

#include "singletons/UploadService.h"

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <functional>

// One upload asked for on the settings screen. It switches all input to the window off until
// the upload ends, and lives on the window rather than on the screen: a go-back during the
// upload closes the screen, but input still comes back when the upload ends, whatever screen
// is shown. The result reaches `on_result` while its `receiver` lives; otherwise a failure is
// only logged.
class UploadRun : public QObject {
    Q_OBJECT
public:
    // Starts at once. `window` may be null (nothing to switch off).
    static UploadRun* start(QObject* uploader, QWindow* window, QObject* receiver,
                            std::function<void(bool)> on_result);
    ~UploadRun() override;

    // True while some upload started here still keeps input off.
    static bool input_blocked(const QWindow* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UploadRun(QWindow* window, QObject* receiver, std::function<void(bool)> on_result);
    void finish(bool success);

    QPointer<QWindow> m_window;
    QPointer<QObject> m_receiver;
    std::function<void(bool)> m_on_result;
    bool m_finished = false;
};
