/*
 * Runs the app as a child process and gathers what it prints. The constructor builds the
 * environment and starts the process without waiting for it; output grows only when read_output()
 * or wait_for() is called.
 */
#include "support/AppRun.h"

#include "support/AppEnvironment.h"
#include "support/Waits.h"

#include <QTest>

#include <csignal>

AppRun::AppRun(const QStringList& arguments, const QString& home_dir, const Options& options)
    : home(home_dir.isEmpty() ? own_home.path() : home_dir) {
    QProcessEnvironment env = app_environment(home);
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    // Comes last so that a caller's variables win over the defaults, such as another
    // QT_QPA_PLATFORM or ASAN_OPTIONS.
    insert_variables(env, options.environment);
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::MergedChannels);
    if (options.in_child)
        app.setChildProcessModifier(options.in_child);
    const QString program =
        options.program.isEmpty() ? QStringLiteral(ZELVO_APP_PATH) : options.program;
    if (options.wrapper.isEmpty())
        app.start(program, arguments);
    else
        app.start(options.wrapper.first(),
                  options.wrapper.mid(1) + QStringList{program} + arguments);
}

AppRun::~AppRun() {
    // The check matters: a process that is not running has id 0, and kill() with 0 would signal
    // the test's own process group.
    if (app.state() != QProcess::NotRunning) {
        ::kill(pid_t(app.processId()), SIGTERM);
        app.waitForFinished(kAppWait);
    }
}

void AppRun::read_output() {
    output += app.readAll();
}

bool AppRun::wait_for(const char* text, int bound_ms) {
    (void)QTest::qWaitFor(
        [&] {
            read_output();
            return output.contains(text) || app.state() == QProcess::NotRunning;
        },
        bound_ms);
    // Picks up what arrived after the last poll. Output accumulates, so text printed before this
    // call also counts.
    read_output();
    return output.contains(text);
}

bool AppRun::wait_for(const char* text) {
    return wait_for(text, kAppWait);
}

QString AppRun::data_dir() const {
    return home + QStringLiteral("/data/zelvo");
}
