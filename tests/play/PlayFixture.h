#pragma once

#include "play/AnimatedPlay.h"
#include "play/SelectGameButton.h"
#include "play/TimeBar.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QVariantMap>

// The play logic as the screen wires it, without QML: a time bar, two game buttons, five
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
        play.missing_areas = five_areas();
        play.select_hint_position = QPointF(700, 200);
        play.screen_width = 800;
        play.ball_width = W;
        play.arrow_height = 100;
        play.drag_area_start = QPointF(400, 120);
        play.head_area = HEAD;
        play.cage_area = QRectF(-W, -3 * 480, 800 + 2 * W, 4 * 480 + W);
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
    QSignalSpy sound_spy{&play, &AnimatedPlay::sound_requested};
};
