#include "Clock.h"
#include "DataStore.h"
#include "FrameLoop.h"
#include "Log.h"
#include "LogFile.h"
#include "Paths.h"
#include "PlatformEvents.h"
#include "ProjectSettings.h"
#include "Random.h"
#include "SensorManager.h"
#include "SensorUDPServer.h"
#include "Text.h"
#include "qml/QmlServices.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(ZelvoPlugin)

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("zelvo"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Zelvo"));

    const Paths paths = Paths::standard();
    paths.ensure_dirs();

    QStringList problems;
    const ProjectSettings project = ProjectSettings::load(
        ProjectSettings::bundled_path(), paths.project_settings_override(), &problems);

    SystemClock clock;
    LogFile log_file;
    QString log_error;
    if (project.file_logging &&
        !log_file.open(paths.current_log_file(), paths.previous_log_file(), &log_error))
        problems.append(QStringLiteral("Cannot open the log file: ") + log_error);
    Log::configure(&clock, project.file_logging, project.debug);
    Log::set_sink([&log_file](std::string_view line) { log_file.print(line); });
    for (const QString& problem : problems)
        Log::warning(to_std(problem));

    Random random;
    random.seed_from_clock(clock);
    FrameLoop frame_loop;
    QObject::connect(&frame_loop, &FrameLoop::frame_finished, [] { LogFile::flush_output(); });

    // The order matters: the others read the store's records, the receiver feeds the registry.
    DataStore store(clock, frame_loop, paths, random);
    store.start();
    SensorManager sensors(store, clock);
    sensors.start();
    SensorUDPServer receiver(sensors, clock, frame_loop);
    receiver.start();

    PlatformEvents platform;
    platform.catch_termination_signals();
    QObject::connect(&platform, &PlatformEvents::quit_requested, &app, &QCoreApplication::quit);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &store,
                     [&store] { store.save_state_to_files(); });
    QObject::connect(&platform, &PlatformEvents::go_back_requested, &store,
                     [&store] { store.save_state_to_files(); });
    QObject::connect(&platform, &PlatformEvents::focus_lost, &store,
                     [&store] { store.save_state_to_files(); });

    publish_services(&store, &sensors, &frame_loop);
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Zelvo/shell/AppWindow.qml")));
    if (engine.rootObjects().isEmpty()) {
        Log::error("Could not open the app window");
        return 1;
    }
    if (auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst()))
        platform.watch_window(window);

    frame_loop.start();
    return app.exec();
}
