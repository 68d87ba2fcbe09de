// Frame times of the monitor screen on the software renderer while readings pour in.
// Each frame: one step of the frame loop, then a full render of the window.
#include "Clock.h"
#include "DataStore.h"
#include "FrameLoop.h"
#include "Paths.h"
#include "Random.h"
#include "SensorManager.h"
#include "qml/QmlServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

Q_IMPORT_QML_PLUGIN(ZelvoPlugin)

namespace {

constexpr int WIDTH = 1024;
constexpr int HEIGHT = 600;
constexpr double FRAME = 1.0 / 60.0;
constexpr int FRAMES = 600;              // 10 s of frames
constexpr double READINGS_PER_SECOND = 100;

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(std::ceil(p * double(values.size())) - 1));
    return values[index];
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);

    QTemporaryDir dir;
    const Paths paths(dir.path() + "/data", dir.path() + "/config");
    paths.ensure_dirs();
    FakeClock clock;
    FrameLoop loop;
    Random random(7);
    DataStore store(clock, loop, paths, random);
    store.start();
    SensorManager sensors(store, clock);
    sensors.start();
    publish_services(&store, &sensors, &loop);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Zelvo/scenes/Monitor.qml")));
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(component.create()));
    if (!root) {
        std::fprintf(stderr, "monitor screen failed to load: %s\n",
                     qPrintable(component.errorString()));
        return 1;
    }
    QQuickWindow window;
    window.resize(WIDTH, HEIGHT);
    root->setParentItem(window.contentItem());
    root->setSize(QSizeF(WIDTH, HEIGHT));
    window.show();

    // Five sensors take turns; water swings across its thresholds so the waves keep moving.
    struct Source {
        const char* type;
        const char* uuid;
        qint64 code;
        double base;
        double swing;
    };
    const Source sources[] = {
        {"temperature", "living-room", 1, 21.0, 4.0}, {"brightness", "kitchen", 2, 150.0, 140.0},
        {"energy", "meter", 64, 400.0, 300.0},        {"water", "tap", 256, 7.0, 3.0},
        {"trash", "bin", 4, 2.0, 1.5},
    };

    std::vector<double> frame_ms;
    frame_ms.reserve(FRAMES);
    double owed_readings = 0.0;
    int sent = 0;
    QImage last;
    for (int i = 0; i < FRAMES; ++i) {
        const auto begin = std::chrono::steady_clock::now();
        owed_readings += READINGS_PER_SECOND * FRAME;
        for (; owed_readings >= 1.0; owed_readings -= 1.0, ++sent) {
            const Source& source = sources[sent % 5];
            const double value = source.base + source.swing * std::sin(0.05 * sent);
            store.store_measurement(source.type, source.uuid, source.code, value,
                                    clock.unix_time(), false);
            // A water rate becomes current only through its slow moving average; set it
            // straight so the waves stay up and glide: the heaviest picture of this screen.
            if (source.type == std::string("water"))
                store.cache["water"]["current_value"] = 8.0 + 1.5 * std::sin(0.05 * sent);
        }
        clock.advance_msecs(qint64(std::lround(FRAME * 1000)));
        loop.frame(FRAME);
        QCoreApplication::processEvents();
        last = window.grabWindow();
        const auto end = std::chrono::steady_clock::now();
        frame_ms.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
    }

    const QString shot = QDir(QCoreApplication::applicationDirPath()).filePath("monitor-1024x600.png");
    last.save(shot);
    std::printf("monitor frames %dx%d software renderer, %d frames, %d readings "
                "(store_measurement), waves up\n",
                WIDTH, HEIGHT, FRAMES, sent);
    std::printf("frame time median %.2f ms, p99 %.2f ms, max %.2f ms\n", percentile(frame_ms, 0.5),
                percentile(frame_ms, 0.99), percentile(frame_ms, 1.0));
    std::printf("screenshot %s\n", qPrintable(shot));
    root.reset();
    return 0;
}
