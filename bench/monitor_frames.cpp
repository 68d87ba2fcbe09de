// Frame times of the monitor screen on the software renderer while readings pour in.
// Each frame: one step of the frame loop, then a full render of the window.
#include "Household.h"
#include "PacedFrames.h"
#include "Report.h"
#include "platform/Log.h"
#include "singletons/SensorUDPServer.h"
#include "support/YearRecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QUdpSocket>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

Q_IMPORT_QML_PLUGIN(ZelvoPlugin)

namespace {

constexpr int WIDTH = 1024;
constexpr int HEIGHT = 600;
constexpr double FRAME = 1.0 / 60.0;
constexpr int FRAMES = 600; // 10 s of frames
constexpr int MINUTE_FRAMES = 3600;
constexpr double READINGS_PER_SECOND = 100;

int recorded_points(const DataStore& store) {
    int points = 0;
    for (const char* type : DataStore::SENSOR_TYPES)
        store.for_each_series(type,
                              [&](const SeriesView& series) { points += int(series.size()); });
    return points;
}

// A visual descendant by object name.
QQuickItem* find_item(QQuickItem* item, const QString& name) {
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = find_item(child, name))
            return found;
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    Log::configure(nullptr, false, false);

    bench::Household h;
    // A household with a year of history, which ended a day ago: the readings of this run
    // decide the moods, the history weighs on everything that walks the record.
    if (!year_record::write(h.paths.sensordata_file(), h.clock.unix_time() - 86400)) {
        std::fprintf(stderr, "the year of history could not be written\n");
        return 1;
    }
    if (!h.start({.udp_port = 0}))
        return 1;
    const quint16 port = h.receiver().port();
    bench::ScreenWindow screen(h, WIDTH, HEIGHT);
    if (!screen.show(QStringLiteral("Monitor")))
        return 1;
    QUdpSocket peer;
    peer.bind(QHostAddress::LocalHost, 0);

    // Five sensors take turns; water swings across its thresholds so the waves keep moving.
    struct Source {
        const char* type;
        const char* shorthand;
        const char* uuid;
        qint64 code;
        double base;
        double swing;
    };
    const Source sources[] = {
        {"temperature", "t", "living-room", 1, 21.0, 4.0},
        {"brightness", "b", "kitchen", 2, 150.0, 140.0},
        {"energy", "e", "meter", 64, 400.0, 300.0},
        {"water", "w", "tap", 256, 7.0, 3.0},
        {"trash", "s", "bin", 4, 2.0, 1.5},
    };

    double owed_readings = 0.0;
    int sent = 0;
    QImage last;
    // Paced, so the screen's own animations (the mascot's strip, the waves' scroll) move as
    // they do on the device.
    const std::vector<double> frame_ms =
        bench::run_paced_frames(FRAMES, [&](int i) {
            owed_readings += READINGS_PER_SECOND * FRAME;
            for (; owed_readings >= 1.0; owed_readings -= 1.0, ++sent) {
                const Source& source = sources[sent % 5];
                const double value = source.base + source.swing * std::sin(0.05 * sent);
                const QByteArray datagram = QByteArray(source.shorthand) + ',' +
                                            QByteArray::number(source.code) + ',' + source.uuid +
                                            ',' + QByteArray::number(value, 'f', 2) + '\n';
                peer.writeDatagram(datagram, QHostAddress::LocalHost, port);
            }
            h.clock.advance_msecs(qint64(std::lround(FRAME * 1000)));
            h.loop.frame(FRAME);
            // Keep the water level moving so the waves glide all the time: the heaviest picture
            // of this screen. (The water readings alone settle on one level.)
            h.store().cache().set_current_value("water", 8.0 + 1.5 * std::sin(0.02 * i));
            QCoreApplication::processEvents();
            last = screen.window().grabWindow();
            return true;
        }).frame_ms;

    // A minute of the running monitor, paced at 60 frames a second, with the temperature
    // swinging through cold and hot so the mascot changes moods: the longest interval between
    // two frames is what a person sees as a stutter.
    QQuickItem* mascot = find_item(screen.window().contentItem(), QStringLiteral("mascot"));
    QString shown = mascot ? mascot->property("animation").toString() : QString();
    int mood_changes = 0;
    const bool trace = std::getenv("MONITOR_FRAMES_TRACE") != nullptr;
    const bench::PacedFrames minute = bench::run_paced_frames(MINUTE_FRAMES, [&](int i) {
        const auto begin = std::chrono::steady_clock::now();
        if (i % 30 == 0) {
            // 12, 21, 30 degrees in turn, a few seconds each.
            const double degrees = 12.0 + 9.0 * ((i / 240) % 3);
            const QByteArray datagram =
                "t,1,living-room," + QByteArray::number(degrees, 'f', 2) + "\n";
            peer.writeDatagram(datagram, QHostAddress::LocalHost, port);
        }
        h.clock.advance_msecs(qint64(std::lround(FRAME * 1000)));
        const auto t_loop = std::chrono::steady_clock::now();
        h.loop.frame(FRAME);
        const auto t_events = std::chrono::steady_clock::now();
        QCoreApplication::processEvents();
        const auto t_render = std::chrono::steady_clock::now();
        last = screen.window().grabWindow();
        const auto t_end = std::chrono::steady_clock::now();
        if (trace && std::chrono::duration<double, std::milli>(t_end - begin).count() > 20)
            std::printf("  frame %d: loop %.1f ms, events %.1f ms, render %.1f ms\n", i,
                        std::chrono::duration<double, std::milli>(t_events - t_loop).count(),
                        std::chrono::duration<double, std::milli>(t_render - t_events).count(),
                        std::chrono::duration<double, std::milli>(t_end - t_render).count());
        const QString now_shown = mascot ? mascot->property("animation").toString() : QString();
        if (now_shown != shown) {
            ++mood_changes;
            shown = now_shown;
        }
        return true;
    });
    if (trace)
        for (size_t i = 0; i < minute.interval_ms.size(); ++i)
            if (minute.interval_ms[i] > 33.0)
                std::printf("frame %zu at %.2f s: interval %.1f ms\n", i + 1, double(i + 1) / 60.0,
                            minute.interval_ms[i]);

    const QString shot =
        QDir(QCoreApplication::applicationDirPath()).filePath("monitor-1024x600.png");
    last.save(shot);
    std::printf("monitor frames %dx%d software renderer, %d frames, %d readings sent over "
                "loopback UDP to the receiver, %d recorded as series points; waves up\n",
                WIDTH, HEIGHT, FRAMES, sent, recorded_points(h.store()));
    std::printf("frame time median %.2f ms, p99 %.2f ms, max %.2f ms\n",
                bench::percentile(frame_ms, 0.5), bench::percentile(frame_ms, 0.99),
                bench::percentile(frame_ms, 1.0));
    std::printf("screenshot %s\n", qPrintable(shot));
    std::printf("a minute with a year of history (%zu points), %d mood changes\n",
                size_t(recorded_points(h.store())), mood_changes);
    return bench::check("longest frame interval", minute.longest_interval_ms() / 1000, 0.033, "ms",
                        1000)
               ? 0
               : 1;
}
