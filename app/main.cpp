#include "navigation/GoBackRoutes.h"
#include "navigation/Navigation.h"
#include "navigation/PlatformRequests.h"
#include "platform/Clock.h"
#include "platform/DayReport.h"
#include "platform/FrameLoop.h"
#include "platform/InterfaceLanguage.h"
#include "platform/Log.h"
#include "platform/LogFile.h"
#include "platform/Paths.h"
#include "platform/PlatformEvents.h"
#include "platform/ProjectSettings.h"
#include "platform/QtMessages.h"
#include "platform/Random.h"
#include "platform/ScaledClock.h"
#include "platform/SceneSwitcher.h"
#include "platform/Text.h"
#include "qml/QmlServices.h"
#include "singletons/Services.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <memory>
#include <optional>

Q_IMPORT_QML_PLUGIN(ZelvoPlugin)

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("zelvo"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Zelvo"));

    // Texts and the numbers among them follow the system's language where a catalogue exists.
    const InterfaceLanguage language{QLocale::system()};

    const Paths paths = Paths::standard();
    paths.ensure_dirs();

    QStringList problems;
    ProjectSettings project = ProjectSettings::load(ProjectSettings::bundled_path(),
                                                    paths.project_settings_override(), &problems);
    QString option_error;
    if (!project.apply_arguments(QCoreApplication::arguments().mid(1), &option_error)) {
        std::fprintf(stderr, "zelvo: %s\n", qPrintable(option_error));
        return 2;
    }
    if (project.help) {
        std::fputs(qPrintable(ProjectSettings::usage()), stdout);
        return 0;
    }

    SystemClock system_clock;
    std::optional<ScaledClock> scaled_clock;
    if (project.time_scale != 1.0)
        scaled_clock.emplace(system_clock, project.time_scale);
    Clock& clock = scaled_clock ? static_cast<Clock&>(*scaled_clock) : system_clock;
    LogFile log_file;
    QString log_error;
    if (project.file_logging &&
        !log_file.open(paths.current_log_file(), paths.previous_log_file(), &log_error))
        problems.append(QStringLiteral("Cannot open the log file: ") + log_error);
    Log::configure(&clock, project.file_logging, project.debug);
    Log::set_sink([&log_file](std::string_view line) { log_file.print(line); });
    install_qt_message_log();
    for (const QString& problem : problems)
        Log::warning(to_std(problem));
    if (scaled_clock)
        Log::info(sformat("The clock runs %g times as fast as real time", project.time_scale));

    Random random;
    random.seed_from_clock(clock);
    FrameLoop frame_loop;
    QObject::connect(&frame_loop, &FrameLoop::frame_finished, [] { LogFile::flush_output(); });

    QNetworkAccessManager network;
    Services services = start_services(
        {clock, frame_loop, paths, random},
        {.udp_port = project.udp_port ? project.udp_port : SensorUDPServer::SERVER_PORT,
         .network = &network,
         .project = &project,
         .save_interval = project.save_interval,
         .upload_check_interval = project.upload_check_interval});
    DataStore& store = *services.store;
    Log::info(sformat("Saving every %g s", store.save_interval()));

    std::unique_ptr<DayReport> day_report;
    if (project.day_report) {
        day_report = std::make_unique<DayReport>(clock, system_clock, frame_loop, paths);
        day_report->watch_saves([&store] { return store.is_saving(); });
    }

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    SceneSwitcher switcher(engine);
    switcher.set_go_back_routes(app_go_back_routes());
    Navigation navigation(switcher, store);

    PlatformEvents platform;
    platform.catch_termination_signals();
    connect_platform_requests(platform, store, navigation,
                              [](int code) { QCoreApplication::exit(code); });

    publish_services({.store = &store,
                      .sensors = services.sensors.get(),
                      .frame_loop = &frame_loop,
                      .navigation = &navigation,
                      .clock = &clock,
                      .random = &random,
                      .https = services.https.get(),
                      .uploader = services.uploader.get()});
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Zelvo/shell/AppWindow.qml")));
    if (engine.rootObjects().isEmpty()) {
        Log::error("Could not open the app window");
        return 1;
    }
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    if (window) {
        platform.watch_window(window);
        if (!switcher.container())
            switcher.set_container(window->contentItem());
        if (project.fullscreen) {
            window->showFullScreen();
            QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
            Log::info(window->windowStates().testFlag(Qt::WindowFullScreen)
                          ? "Window shown full screen"
                          : "Window could not be shown full screen");
        }
    }
    // Without its first screen the app still listens to the sensors and saves.
    const QString start_path = SceneSwitcher::scene_path(QStringLiteral("Monitor"));
    if (switcher.change_scene(QStringLiteral("Monitor")))
        Log::info("Opened the start scene: " + to_std(start_path));
    else
        Log::error("Could not open scene: " + to_std(start_path));

    frame_loop.start();
    return app.exec();
}
