#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// The built app (or a packaged copy of it) started as a process, on the offscreen platform,
// with its XDG directories in `home` (a temporary home of its own when none is given). A run still
// going at the end is stopped with SIGTERM, as a kiosk's service manager stops it.
class AppRun {
public:
    // How a run differs from the plain one.
    struct Options {
        // A packaged copy of the app instead of the built one.
        QString program;
        // Adds or replaces variables ("NAME=value").
        QStringList environment;
        // A command line that runs the app (its path and arguments follow the wrapper's own).
        QStringList wrapper;
        // Runs in the child before the app starts, to restrict it as a service manager would.
        std::function<void()> in_child;
    };
    explicit AppRun(const QStringList& arguments, const QString& home = QString(),
                    const Options& options = {});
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
