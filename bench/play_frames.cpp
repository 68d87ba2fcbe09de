// Frame times of the play screen on the software renderer with a ball in flight: every ball is
// thrown onto the mascot's head as soon as it rests, so one flies and bounces all the time.
// Each frame: one step of the frame loop, then a full render of the window.
#include "Household.h"
#include "PacedFrames.h"
#include "Report.h"
#include "play/AnimatedPlay.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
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

// A throw that falls onto the head's centre, as a screen reader's press throws.
void throw_at_head(AnimatedPlay& play) {
    const QPointF spawn = play.bounce()->drag_area_position();
    const QPointF pull = play.bounce()->pull_onto_head();
    play._on_BallDragArea_pressed(spawn);
    play._on_BallDragArea_moved(pull);
    play._on_BallDragArea_released(pull);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);

    bench::Household h;
    h.start();
    bench::ScreenWindow screen(h, WIDTH, HEIGHT);
    if (!screen.show(QStringLiteral("Play")))
        return 1;
    auto* play = screen.switcher().current_screen()->findChild<AnimatedPlay*>(
        QStringLiteral("AnimatedPlay"));
    if (!play)
        return 1;
    // No game should end while measuring: more markers than the run has bounces.
    play->start_bounce_game();

    int throws = 0;
    QImage last;
    const std::vector<double> frame_ms =
        bench::run_paced_frames(FRAMES, [&](int) {
            if (play->state() != AnimatedPlay::BOUNCE)
                play->start_bounce_game(); // a finished game starts over, still timed
            const BounceGame& game = *play->bounce();
            if (game.ball() && !game.ball_flying() && !game.reset_ball_to()) {
                throw_at_head(*play);
                ++throws;
            }
            h.clock.advance_msecs(qint64(std::lround(FRAME * 1000)));
            h.loop.frame(FRAME);
            QCoreApplication::processEvents();
            last = screen.window().grabWindow();
            return true;
        }).frame_ms;

    const QString shot = QDir(QCoreApplication::applicationDirPath()).filePath("play-1024x600.png");
    last.save(shot);
    std::printf("play frames %dx%d software renderer, %d frames, %d throws onto the head\n", WIDTH,
                HEIGHT, FRAMES, throws);
    std::printf("frame time median %.2f ms, max %.2f ms\n", bench::percentile(frame_ms, 0.5),
                bench::percentile(frame_ms, 1.0));
    std::printf("screenshot %s\n", qPrintable(shot));
    return bench::check("frame time p99", bench::percentile(frame_ms, 0.99) / 1000, 0.008, "ms",
                        1000)
               ? 0
               : 1;
}
