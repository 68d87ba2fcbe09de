#include "support/AppRun.h"

#include "support/Waits.h"

#include <QTest>

#include <csignal>

AppRun::AppRun(const QStringList& arguments, const QString& home_dir, const Options& options)
    : home(home_dir.isEmpty() ? own_home.path() : home_dir) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    for (const QString& variable : options.environment) {
        const qsizetype equals = variable.indexOf(QLatin1Char('='));
        env.insert(variable.left(equals), variable.mid(equals + 1));
    }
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
    read_output();
    return output.contains(text);
}

bool AppRun::wait_for(const char* text) {
    return wait_for(text, kAppWait);
}

QString AppRun::data_dir() const {
    return home + QStringLiteral("/data/zelvo");
}
