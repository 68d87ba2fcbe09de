// Frame times of the play screen on the software renderer with a ball in flight: every ball is
// thrown onto the mascot's head as soon as it rests, so one flies and bounces all the time.
// Each frame: one step of the frame loop, then a full render of the window.
#include "platform/Clock.h"
#include "platform/FrameLoop.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/SceneSwitcher.h"
#include "play/AnimatedPlay.h"
#include "qml/QmlServices.h"
#include "singletons/DataStore.h"
#include "singletons/SensorManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

Q_IMPORT_QML_PLUGIN(ZelvoPlugin)

namespace {

constexpr int WIDTH = 1024;
constexpr int HEIGHT = 600;
constexpr double FRAME = 1.0 / 60.0;
constexpr int FRAMES = 600; // 10 s of frames

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const size_t index =
        std::min(values.size() - 1, size_t(std::ceil(p * double(values.size())) - 1));
    return values[index];
}

// A throw that falls onto the head's centre: no speed upward, the sideways speed of the fall.
void throw_at_head(AnimatedPlay& play) {
    const QPointF spawn = play.drag_area_position();
    const double fall = play.head_area.center().y() - play.ball_width / 2 - spawn.y();
    const double t = std::sqrt(2 * fall / PlayPhysics::GRAVITY_PX);
    const double vx = (play.head_area.center().x() - spawn.x()) / t;
    const QPointF pull = spawn - QPointF(vx / (10.0 / PlayPhysics::BALL_MASS_KG), 0);
    play._on_BallDragArea_pressed(spawn);
    play._on_BallDragArea_moved(pull);
    play._on_BallDragArea_released(pull);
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

    QQuickWindow window;
    window.resize(WIDTH, HEIGHT);
    window.contentItem()->setSize(QSizeF(WIDTH, HEIGHT));
    QQmlEngine engine;
    SceneSwitcher switcher(engine, window.contentItem(), &loop);
    publish_services({.store = &store,
                      .sensors = &sensors,
                      .frame_loop = &loop,
                      .switcher = &switcher,
                      .clock = &clock,
                      .random = &random});
    if (!switcher.change_scene(QStringLiteral("Play"))) {
        std::fprintf(stderr, "the play screen did not open\n");
        return 1;
    }
    auto* play =
        switcher.current_screen()->findChild<AnimatedPlay*>(QStringLiteral("AnimatedPlay"));
    if (!play)
        return 1;
    window.show();
    // No game should end while measuring: more markers than the run has bounces.
    play->start_bounce_game();

    std::vector<double> frame_ms;
    frame_ms.reserve(FRAMES);
    int throws = 0;
    QImage last;
    auto next_frame = std::chrono::steady_clock::now();
    for (int i = 0; i < FRAMES; ++i) {
        next_frame += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next_frame);
        const auto begin = std::chrono::steady_clock::now();
        if (play->state() != AnimatedPlay::BOUNCE)
            play->start_bounce_game(); // a finished game starts over, still timed
        if (play->ball() && !play->ball_flying() && !play->reset_ball_to()) {
            throw_at_head(*play);
            ++throws;
        }
        clock.advance_msecs(qint64(std::lround(FRAME * 1000)));
        loop.frame(FRAME);
        QCoreApplication::processEvents();
        last = window.grabWindow();
        const auto end = std::chrono::steady_clock::now();
        frame_ms.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
    }

    const QString shot = QDir(QCoreApplication::applicationDirPath()).filePath("play-1024x600.png");
    last.save(shot);
    std::printf("play frames %dx%d software renderer, %d frames, %d throws onto the head\n", WIDTH,
                HEIGHT, FRAMES, throws);
    std::printf("frame time median %.2f ms, p99 %.2f ms, max %.2f ms (target p99 < 8 ms)\n",
                percentile(frame_ms, 0.5), percentile(frame_ms, 0.99), percentile(frame_ms, 1.0));
    std::printf("screenshot %s\n", qPrintable(shot));
    return 0;
}
