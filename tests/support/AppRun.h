#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// The built app (or `program`, a packaged copy of it) started as a process, on the offscreen
// platform, with its XDG directories in `home` (a temporary home of its own when none is
// given); `in_child` runs in the child before the app starts, to restrict it as a service
// manager would. A run still going at the end is stopped with SIGTERM, as a kiosk's service
// manager stops it.
class AppRun {
public:
    explicit AppRun(const QStringList& arguments, const QString& home = QString(),
                    const QString& program = QString(), std::function<void()> in_child = {});
    ~AppRun();
    AppRun(const AppRun&) = delete;
    AppRun& operator=(const AppRun&) = delete;

    // Reads the output until it holds `text` or the app ended (or `bound_ms` passed).
    bool wait_for(const char* text, int bound_ms);
    bool wait_for(const char* text);
    // Reads what the app printed since the last look.
    void read_output();
    // The app's per-user data directory.
    QString data_dir() const;

    QTemporaryDir own_home;
    QString home;
    QProcess app;
    QByteArray output;
};
