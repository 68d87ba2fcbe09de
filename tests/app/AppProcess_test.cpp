/*
 * Runs the built app as a child process and judges it from outside, by its output, exit code and
 * files. Each run gets an AppRun of its own with the command line to try. Tests that need the app
 * up wait for the Monitor scene in its output before going on, while the one for refused options
 * waits for the process to end.
 */
#include "support/AppRun.h"
#include "support/Waits.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// The built app, started as a kiosk's service manager would, and stopped with SIGTERM.
TEST(AppProcess, WritesBothStateFilesWhenTerminated) {
    AppRun run({});
    ASSERT_TRUE(run.app.waitForStarted(kProcessWait)) << run.app.errorString().toStdString();

    // Up once it has tried its first screen: the termination signals are routed by then.
    ASSERT_TRUE(run.wait_for("scene: qrc:/qt/qml/Zelvo/scenes/Monitor.qml"))
        << run.output.toStdString();
    // Guards the kill below: for a process that is gone processId() gives 0, and signalling pid 0
    // would hit the test's own process group.
    ASSERT_EQ(run.app.state(), QProcess::Running) << run.output.toStdString();

    ::kill(pid_t(run.app.processId()), SIGTERM);
    ASSERT_TRUE(run.app.waitForFinished(kAppWait)) << run.output.toStdString();
    run.read_output();
    // A process that SIGTERM simply ended would count as a crash exit. A normal exit with code 0
    // shows that the app took the signal and shut itself down.
    EXPECT_EQ(run.app.exitStatus(), QProcess::NormalExit) << run.output.toStdString();
    EXPECT_EQ(run.app.exitCode(), 0) << run.output.toStdString();

    const QDir data(run.data_dir());
    // Each file with the schema it must carry, compared as text: 1.1 and 1.11 are different
    // versions, and a schema stored as a JSON number would read as empty and fail.
    const std::pair<const char*, const char*> files[] = {{"settings.json", "1.11"},
                                                         {"sensordata.json", "1.1"}};
    for (const auto& [name, schema] : files) {
        QFile file(data.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name << "\n" << run.output.toStdString();
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
        ASSERT_TRUE(doc.isObject()) << name;
        EXPECT_EQ(doc.object().value(QStringLiteral("schema")).toString(),
                  QString::fromLatin1(schema))
            << name;
    }
    // The log file holds what the app printed.
    QFile log(data.filePath(QStringLiteral("logs/zelvo.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("scene: qrc:/qt/qml/Zelvo/scenes/Monitor.qml"));
}

TEST(AppProcess, FullscreenOptionCoversTheScreen) {
    AppRun run({QStringLiteral("--fullscreen")});
    ASSERT_TRUE(run.app.waitForStarted(kProcessWait)) << run.app.errorString().toStdString();
    EXPECT_TRUE(run.wait_for("info - Window shown full screen")) << run.output.toStdString();
    EXPECT_TRUE(run.wait_for("scene: qrc:/qt/qml/Zelvo/scenes/Monitor.qml"))
        << run.output.toStdString();
}

TEST(AppProcess, WithoutTheOptionTheWindowStaysAWindow) {
    AppRun run({});
    ASSERT_TRUE(run.app.waitForStarted(kProcessWait));
    // Without this wait the check below could pass simply because nothing had been printed yet.
    ASSERT_TRUE(run.wait_for("scene: qrc:/qt/qml/Zelvo/scenes/Monitor.qml"))
        << run.output.toStdString();
    EXPECT_FALSE(run.output.contains("full screen")) << run.output.toStdString();
}

// Options that end the app before anything starts: nothing is written, not even the log.
TEST(AppProcess, HelpAndRefusedOptionsStartNothing) {
    // A refused option must exit with 2 and name the option, while help exits with 0. The output
    // is searched for a part, so the text around it may change.
    const struct {
        QStringList arguments;
        int exit_code;
        const char* output;
    } cases[] = {
        {{"--kiosk"}, 2, "zelvo: Unknown option --kiosk"},
        {{"--time-scale", "fast"}, 2, "zelvo: Option --time-scale needs a number"},
        {{"--save-interval"}, 2, "zelvo: Option --save-interval needs a value"},
        {{"--help"}, 0, "--time-scale N"},
    };
    for (const auto& c : cases) {
        // Adds the arguments to any failure message, since all cases share the same checks.
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        AppRun run(c.arguments);
        ASSERT_TRUE(run.app.waitForFinished(kAppWait));
        run.read_output();
        EXPECT_EQ(run.app.exitCode(), c.exit_code);
        EXPECT_TRUE(run.output.contains(c.output)) << run.output.toStdString();
        EXPECT_FALSE(QFile::exists(run.data_dir() + QStringLiteral("/logs/zelvo.log")));
    }
}

} // namespace
