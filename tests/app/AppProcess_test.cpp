#include "support/Waits.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// The built app, started as a kiosk's service manager would, and stopped with SIGTERM.
TEST(AppProcess, WritesBothStateFilesWhenTerminated) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));

    QProcess app;
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(QStringLiteral(ZELVO_APP_PATH), {});
    ASSERT_TRUE(app.waitForStarted(kProcessWait)) << app.errorString().toStdString();

    // Up once it has tried its first screen: the termination signals are routed by then.
    QByteArray output;
    const bool up = QTest::qWaitFor(
        [&] {
            output += app.readAll();
            return output.contains("scene: qrc:/qt/qml/Zelvo/scenes/Monitor.qml") ||
                   app.state() == QProcess::NotRunning;
        },
        kAppWait);
    ASSERT_TRUE(up) << output.toStdString();
    ASSERT_EQ(app.state(), QProcess::Running) << output.toStdString();

    ::kill(pid_t(app.processId()), SIGTERM);
    ASSERT_TRUE(app.waitForFinished(kAppWait)) << output.toStdString();
    output += app.readAll();
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(app.exitCode(), 0) << output.toStdString();

    const QDir data(home.filePath(QStringLiteral("data/zelvo")));
    const std::pair<const char*, const char*> files[] = {{"settings.json", "1.11"},
                                                         {"sensordata.json", "1.1"}};
    for (const auto& [name, schema] : files) {
        QFile file(data.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name << "\n" << output.toStdString();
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

// The app in its own temporary home on the offscreen platform, with `arguments`.
class AppRun {
public:
    explicit AppRun(const QStringList& arguments) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        app.setProcessEnvironment(env);
        app.setProcessChannelMode(QProcess::MergedChannels);
        app.start(QStringLiteral(ZELVO_APP_PATH), arguments);
    }
    ~AppRun() {
        if (app.state() != QProcess::NotRunning) {
            ::kill(pid_t(app.processId()), SIGTERM);
            app.waitForFinished(kAppWait);
        }
    }
    // Reads the output until it holds `text` or the app ended.
    bool wait_for(const char* text) {
        (void)QTest::qWaitFor(
            [&] {
                output += app.readAll();
                return output.contains(text) || app.state() == QProcess::NotRunning;
            },
            kAppWait);
        output += app.readAll();
        return output.contains(text);
    }

    QTemporaryDir home;
    QProcess app;
    QByteArray output;
};

TEST(AppProcess, FullscreenOptionCoversTheScreen) {
    AppRun run({QStringLiteral("--fullscreen")});
    ASSERT_TRUE(run.app.waitForStarted(10000)) << run.app.errorString().toStdString();
    EXPECT_TRUE(run.wait_for("info - Window shown full screen")) << run.output.toStdString();
    EXPECT_TRUE(run.wait_for("scene: qrc:/qt/qml/Zelvo/scenes/Monitor.qml"))
        << run.output.toStdString();
}

TEST(AppProcess, WithoutTheOptionTheWindowStaysAWindow) {
    AppRun run({});
    ASSERT_TRUE(run.app.waitForStarted(10000));
    ASSERT_TRUE(run.wait_for("scene: qrc:/qt/qml/Zelvo/scenes/Monitor.qml"))
        << run.output.toStdString();
    EXPECT_FALSE(run.output.contains("full screen")) << run.output.toStdString();
}

TEST(AppProcess, UnknownOptionIsRefusedBeforeAnythingStarts) {
    AppRun run({QStringLiteral("--kiosk")});
    ASSERT_TRUE(run.app.waitForFinished(kAppWait));
    run.output += run.app.readAll();
    EXPECT_EQ(run.app.exitCode(), 2);
    EXPECT_TRUE(run.output.contains("zelvo: Unknown option --kiosk")) << run.output.toStdString();
    EXPECT_FALSE(QFile::exists(run.home.filePath(QStringLiteral("data/zelvo/logs/zelvo.log"))));
}

} // namespace
