#pragma once

#include "play/AnimatedPlay.h"
#include "play/SelectGameButton.h"
#include "play/TimeBar.h"
#include "support/ScreenHarness.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQuickItem>
#include <QSignalSpy>
#include <QVariantMap>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The play frame as the screen wires it, without QML: a time bar, two game buttons, five
// hide-one areas, a head and a cage on an 800x480 screen, all on the fake clock and loop.
class PlayFixture : public ::testing::Test {
public:
    void run_for(double seconds) { run(seconds); }

protected:
    static constexpr double FRAME = 1.0 / 60.0;
    static constexpr double W = 60.0;
    static inline const QRectF HEAD{330, 300, 120, 30};

    void SetUp() override {
        s.start();
        bar.set_frame_loop(&s.loop);
        ASSERT_TRUE(bar.start());
        play.set_frame_loop(&s.loop);
        play.set_clock(&s.clock);
        play.set_random(&s.random);
        play.set_data_store(s.store.get());
        play.setProperty("time_bar", QVariant::fromValue(&bar));
        play.setProperty("play_hidden", QVariant::fromValue(&hidden));
        play.setProperty("play_bounce", QVariant::fromValue(&bounce));
        play.step_count = step_count();
        play.select_hint_position = QPointF(700, 200);
        hide_one.missing_areas = five_areas();
        bounce_game.screen_width = 800;
        bounce_game.ball_width = W;
        bounce_game.arrow_height = 100;
        bounce_game.drag_area_start = QPointF(400, 120);
        bounce_game.head_area = HEAD;
        bounce_game.cage_area = QRectF(-W, -3 * 480, 800 + 2 * W, 4 * 480 + W);
        play.inactivity_wait = 5.0;
        ASSERT_TRUE(play.start());
    }
    virtual int step_count() const { return 5; }

    // Area i at (100 i, 50) with a triangle whose corners average to (10, 20) from it.
    static QVariantList five_areas() {
        QVariantList areas;
        for (int i = 0; i < 5; ++i) {
            QVariantMap area;
            area[QStringLiteral("x")] = 100.0 * i;
            area[QStringLiteral("y")] = 50.0;
            area[QStringLiteral("outline")] =
                QVariantList{QPointF(0, 0), QPointF(30, 0), QPointF(0, 60)};
            areas.append(area);
        }
        return areas;
    }

    void run(double seconds, double step = FRAME) { s.run(seconds, step); }
    template <typename Done> bool run_until(Done done, double seconds) {
        for (double t = 0; t < seconds; t += FRAME) {
            if (done())
                return true;
            run(FRAME);
        }
        return done();
    }

    std::vector<std::string> sounds() const {
        std::vector<std::string> names;
        for (const QList<QVariant>& call : sound_spy)
            names.push_back(call.at(0).toString().toStdString());
        return names;
    }

    TestServices s;
    TimeBar bar;
    SelectGameButton hidden;
    SelectGameButton bounce;
    AnimatedPlay play;
    HideOneGame& hide_one = *play.hide_one();
    BounceGame& bounce_game = *play.bounce();
    QSignalSpy sound_spy{&play, &AnimatedPlay::sound_requested};
};

// A frame of its own for one game alone: it writes down what the game asks for, in order, and
// counts the step markers down from `markers`.
class RecordingHost : public PlayGame::Host {
public:
    explicit RecordingHost(int markers) : markers_left(markers) {}

    void show_face(Face face, bool tell_when_over) override {
        calls.push_back(std::string(face == Face::Happy ? "face happy" : "face fun") +
                        (tell_when_over ? ", tell" : ""));
    }
    void sound(const QString& name) override { calls.push_back("sound " + name.toStdString()); }
    int step() override {
        calls.push_back("step");
        markers_left = std::max(0, markers_left - 1);
        return markers_left;
    }
    void player_acted() override { calls.push_back("acted"); }
    void finished() override { calls.push_back("finished"); }
    Random& random_source() override { return random; }

    std::vector<std::string> take() { return std::exchange(calls, {}); }

    int markers_left;
    Random random{7};
    std::vector<std::string> calls;
};

// The play screen through the real switcher, with what its tests look at.
class PlayScreen : public ScreenHarness {
public:
    explicit PlayScreen(TestServices& services, QSize size = {800, 480})
        : ScreenHarness(services, size), clients_before(services.loop.client_count()) {
        if (open(QStringLiteral("Play")))
            logic = find<AnimatedPlay>(QStringLiteral("AnimatedPlay"));
    }

    // Ball pictures above the screen, in its container.
    static int ball_items() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int n = 0;
        for (QQuickItem* child : process_window().contentItem()->childItems())
            n += child->objectName() == QLatin1String("Ball");
        return n;
    }
    void screenshot(const QString& name) {
        save_screenshot(
            QStringLiteral("play-%1-%2x%3").arg(name).arg(window().width()).arg(window().height()));
    }
    // The hide-one things as the screen names them.
    static constexpr const char* MISSING_AREAS[] = {"MissingArea_Lamp",   "MissingArea_Tv",
                                                    "MissingArea_Fridge", "MissingArea_Tap",
                                                    "MissingArea_Shower", "MissingArea_Charger"};

    QPointer<AnimatedPlay> logic;
    const size_t clients_before;
};

// Taps each thing as it shows until the game ends, by touch or by `tap` given.
inline void play_hide_one(PlayScreen& screen, const std::function<void(const char*)>& tap = {}) {
    const auto touch = [&](const char* object) { tap ? tap(object) : (void)screen.click(object); };
    touch("PlayHidden");
    ASSERT_EQ(screen.logic->state(), AnimatedPlay::HIDE_ONE);
    for (int find = 0; find < 6; ++find) {
        const char* shown = nullptr;
        ASSERT_TRUE(screen.run_frames_until(
            [&] {
                for (const char* area : PlayScreen::MISSING_AREAS)
                    if (screen.shown(area))
                        shown = area;
                return shown != nullptr;
            },
            2.0))
            << "find " << find;
        screen.run(0.3);
        touch(shown);
        EXPECT_FALSE(screen.shown(shown));
        EXPECT_TRUE(screen.shown("Strip_happy")) << "the happy face after a find";
        EXPECT_FALSE(screen.shown("Strip_fine"));
    }
}
