#include "monitor/AnimatedMascot.h"
#include "navigation/SwitchScene.h"
#include "singletons/EmotionStateMachine.h"
#include "support/TestSupport.h"

#include <QImageReader>
#include <QSignalSpy>

namespace {

constexpr double FRAME = 1.0 / 60.0;

class AnimatedMascotTest : public ::testing::Test {
protected:
    void SetUp() override { s.start(); }

    // The screen's start order: the machine first, then the mascot beside it.
    void open_screen(SwitchScene* button = nullptr, double first_wait = 3.0) {
        machine = std::make_unique<EmotionStateMachine>();
        machine->set_data_store(s.store.get());
        machine->set_frame_loop(&s.loop);
        machine->classBegin();
        machine->componentComplete();

        mascot = std::make_unique<AnimatedMascot>();
        mascot->set_state_machine(machine.get());
        mascot->set_data_store(s.store.get());
        mascot->set_frame_loop(&s.loop);
        mascot->set_clock(&s.clock);
        mascot->set_random(&s.random);
        mascot->set_play_button(button);
        mascot->frame_height = 400;
        mascot->vertical_scale = 1.0;
        mascot->anim_timer_first_wait = first_wait;
        mascot->classBegin();
        mascot->componentComplete();
    }

    void set_current(const char* type, double value) {
        s.store->cache().set_current_value(type, value);
    }

    // Runs frames until the mascot shows `animation` (or gives up after `seconds`).
    bool run_until_animation(const QString& animation, double seconds = 10.0) {
        for (double t = 0; t < seconds; t += FRAME) {
            s.run(FRAME, FRAME);
            if (mascot->animation() == animation)
                return true;
        }
        return false;
    }

    TestServices s;
    std::unique_ptr<EmotionStateMachine> machine;
    std::unique_ptr<AnimatedMascot> mascot;
};

TEST_F(AnimatedMascotTest, StartsInFineFromTheSecondFrameWithWavesHidden) {
    open_screen();
    EXPECT_EQ(mascot->animation(), "fine");
    EXPECT_EQ(mascot->start_frame(), 1);
    EXPECT_EQ(mascot->restart_count(), 1);
    EXPECT_FALSE(mascot->waves_visible());
    EXPECT_FALSE(mascot->wave_animation_running());
    EXPECT_DOUBLE_EQ(mascot->water_level(), 0.0);
    EXPECT_DOUBLE_EQ(mascot->trash_level(), 0.0);
    EXPECT_DOUBLE_EQ(mascot->animation_height(), 400.0);
    ASSERT_NE(mascot->anim_timer(), nullptr);
    EXPECT_TRUE(mascot->anim_timer()->is_running());
}

TEST_F(AnimatedMascotTest, ClockShowsLocalTimeOnlyWhenTheSettingIsOn) {
    struct Case {
        bool show_clock;
        int utc_offset;
        bool visible;
        const char* text;
    };
    // The fake clock starts at 22:13:20 UTC.
    const Case cases[] = {
        {true, 0, true, "22:13"}, {true, 7200, true, "00:13"}, {false, 0, false, ""}};
    for (const Case& c : cases) {
        s.clock.set_utc_offset(c.utc_offset);
        edit_settings(*s.store,
                      [&](json& edited) { edited["config"]["show_clock"] = c.show_clock; });
        open_screen();
        s.run(FRAME, FRAME);
        EXPECT_EQ(mascot->clock_visible(), c.visible) << c.text;
        EXPECT_EQ(mascot->clock_text().toStdString(), c.text);
        mascot.reset();
        machine.reset();
    }
    // A settings file without the flag keeps the default: shown.
    edit_settings(*s.store, [&](json& edited) { edited["config"].erase("show_clock"); });
    s.clock.set_utc_offset(0);
    open_screen();
    s.run(40.0, 0.5);
    EXPECT_TRUE(mascot->clock_visible());
    EXPECT_EQ(mascot->clock_text(), "22:14");
}

TEST_F(AnimatedMascotTest, StateChangePlaysTheNewAnimationWithTheTimerRestarted) {
    open_screen();
    s.run(1.0);
    const int restarts = mascot->restart_count();
    s.store->store_measurement("temperature", "kitchen", 1, 15.0, s.clock.unix_time(), false);
    ASSERT_TRUE(run_until_animation("cold"));
    EXPECT_EQ(machine->state, "cold");
    EXPECT_EQ(mascot->restart_count(), restarts + 1);
    EXPECT_EQ(mascot->start_frame(), 0);
    // Restarted in this very frame: the whole wait is still ahead.
    EXPECT_DOUBLE_EQ(mascot->anim_timer()->time_left(), mascot->anim_timer()->wait());
}

TEST_F(AnimatedMascotTest, AnimTimerReplaysAndDrawsTheNextWaitByMood) {
    struct Case {
        const char* type;
        double value;
        const char* animation;
        double shortest; // 0: the wait stays the first wait
        double longest;
    };
    const Case cases[] = {
        {"temperature", 21.0, "fine", 2, 4}, {"energy", 300.0, "exhausted", 4, 8},
        {"energy", 750.0, "sleepy", 4, 8},   {"temperature", 15.0, "cold", 0, 0},
        {"trash", 4.0, "angry", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animation);
        set_current(c.type, c.value);
        // The first wait is long enough to reach the mood before the timer expires.
        open_screen(nullptr, 1.5);
        if (QString::fromLatin1(c.animation) != "fine") {
            ASSERT_TRUE(run_until_animation(QString::fromLatin1(c.animation), 1.4));
        }

        std::vector<double> waits;
        int restarts = mascot->restart_count();
        for (double t = 0; t < 40.0; t += FRAME) {
            s.run(FRAME, FRAME);
            ASSERT_EQ(mascot->animation().toStdString(), c.animation);
            if (mascot->restart_count() != restarts) {
                EXPECT_EQ(mascot->restart_count(), restarts + 1);
                EXPECT_EQ(mascot->start_frame(), 0);
                restarts = mascot->restart_count();
                waits.push_back(mascot->anim_timer()->wait());
            }
        }
        ASSERT_GE(waits.size(), 4u);
        for (double wait : waits) {
            if (c.shortest == 0) {
                EXPECT_DOUBLE_EQ(wait, 1.5);
            } else {
                EXPECT_GE(wait, c.shortest);
                EXPECT_LE(wait, c.longest);
            }
        }
        if (c.shortest != 0) {
            EXPECT_NE(waits[0], waits[1]) << "waits are drawn, not fixed";
        }
        mascot.reset();
        machine.reset();
        set_current(c.type, c.type == std::string("temperature") ? 21.0
                            : c.type == std::string("energy")    ? 250.0
                                                                 : 1.0);
    }
}

TEST_F(AnimatedMascotTest, WavesGlideUpWithWaterAndHideWhenItIsGone) {
    open_screen();
    // 7.8 l/h is halfway between the high threshold (6) and 1.2 x the very high one (9.6).
    set_current("water", 7.8);
    s.run(FRAME, FRAME);
    ASSERT_NEAR(mascot->water_level(), 0.5, 1e-9);
    EXPECT_TRUE(mascot->waves_visible());
    EXPECT_TRUE(mascot->wave_animation_running());
    EXPECT_DOUBLE_EQ(mascot->wave_offset(), 100.0);

    s.run(0.5, 0.05);
    EXPECT_NEAR(mascot->wave_offset(), 50.0, 1e-6);
    EXPECT_TRUE(mascot->wave_glide_running());
    QSignalSpy done(mascot.get(), &AnimatedMascot::wave_glide_completed);
    s.run(0.5, 0.05);
    EXPECT_EQ(done.count(), 1);
    EXPECT_NEAR(mascot->wave_offset(), 0.0, 1e-6);
    EXPECT_TRUE(mascot->waves_visible());

    set_current("water", 3.0);
    s.run(FRAME, FRAME);
    EXPECT_DOUBLE_EQ(mascot->water_level(), 0.0);
    EXPECT_NEAR(mascot->wave_offset(), 0.0, 1e-6);
    s.run(0.9, 0.05);
    EXPECT_NEAR(mascot->wave_offset(), 90.0, 1e-6);
    EXPECT_TRUE(mascot->waves_visible()) << "still visible while gliding down";
    EXPECT_TRUE(mascot->wave_animation_running());
    s.run(0.1, 0.05);
    EXPECT_DOUBLE_EQ(mascot->wave_offset(), 100.0);
    EXPECT_FALSE(mascot->waves_visible());
    EXPECT_FALSE(mascot->wave_animation_running());
}

TEST_F(AnimatedMascotTest, WaveHeightFollowsTheLevelUpToNineTenths) {
    struct Case {
        double water;
        double offset;
    };
    // Level = (water - 6) / 3.6 for one person; offset = (200 - 400 x min(0.9, level)) / 2.
    const Case cases[] = {{6.9, 50.0}, {7.8, 0.0}, {9.24, -80.0}, {9.42, -80.0}, {20.0, -80.0}};
    open_screen();
    for (const Case& c : cases) {
        set_current("water", c.water);
        s.run(1.1);
        EXPECT_NEAR(mascot->wave_offset(), c.offset, 1e-6) << "water " << c.water;
        EXPECT_TRUE(mascot->waves_visible());
    }
}

TEST_F(AnimatedMascotTest, LevelChangingMidGlideRestartsFromTheRememberedLevel) {
    open_screen();
    set_current("water", 7.8); // level 0.5, offset 0
    s.run(0.05, 0.05);         // the glide starts in this frame
    s.run(0.5, 0.05);
    EXPECT_NEAR(mascot->wave_offset(), 50.0, 1e-6);
    set_current("water", 6.9); // level 0.25, offset 50
    s.run(FRAME, FRAME);
    EXPECT_NEAR(mascot->wave_offset(), 0.0, 1e-6) << "starts from the offset of level 0.5";
    s.run(1.0, 0.05);
    EXPECT_NEAR(mascot->wave_offset(), 50.0, 1e-6);
}

TEST_F(AnimatedMascotTest, TrashLevelIsRemembered) {
    open_screen();
    set_current("trash", 3.0); // halfway between 1.5 and 1.5 x 3.0
    s.run(FRAME, FRAME);
    EXPECT_NEAR(mascot->trash_level(), 0.5, 1e-9);
    EXPECT_FALSE(mascot->waves_visible());
}

TEST_F(AnimatedMascotTest, PressStoresOneActivityReadingFromTouch) {
    open_screen();
    s.run(1.0);
    const qint64 now = s.clock.unix_time();
    mascot->_on_touch_pressed();
    const auto series = s.store->series("activity", "touch_0");
    ASSERT_TRUE(series);
    EXPECT_EQ(series->uuid(), "touch");
    EXPECT_DOUBLE_EQ(series->code(), 0.0);
    ASSERT_EQ(series->size(), 1u);
    EXPECT_DOUBLE_EQ(series->value(0), 1.0);
    EXPECT_DOUBLE_EQ(series->timestamp(0), double(now));
    EXPECT_LE(s.store->get_current("activity"), 1.0);
    EXPECT_DOUBLE_EQ(s.store->cache().as_json().at("activity").at("last_updated").get<double>(),
                     double(now));
}

TEST_F(AnimatedMascotTest, HandsTheStoredFillToTheLockAndKeepsItsChanges) {
    edit_settings(*s.store, [&](json& edited) {
        edited["config"]["game_block_time"] = 10;
        edited["config"]["time_multiplier"] = 2.0;
        edited["elapsed_blocked_play_time"] = 4.0;
    });
    SwitchScene button;
    button.setProperty("change_to_scene", QStringLiteral("Play"));
    button.setProperty("is_blockable", true);
    button.setProperty("state_machine", QVariant::fromValue<QObject*>(nullptr));
    button.setProperty("data_store", QVariant::fromValue(s.store.get()));
    button.setProperty("frame_loop", QVariant::fromValue(&s.loop));
    button.classBegin();
    button.componentComplete();
    open_screen(&button);
    button.setProperty("state_machine", QVariant::fromValue(machine.get()));

    EXPECT_DOUBLE_EQ(button.property("max_block_time").toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(button.property("elapsed_blocked_time").toDouble(), 4.0);
    EXPECT_TRUE(button.property("is_blocked").toBool());

    // Fine: every lock tick adds its period times 2 and the mascot writes the fill back.
    s.run(1.05);
    const double fill = button.property("elapsed_blocked_time").toDouble();
    EXPECT_GT(fill, 4.0);
    EXPECT_DOUBLE_EQ(settings_json(*s.store)["elapsed_blocked_play_time"].get<double>(), fill);
    s.run(5.0);
    EXPECT_FALSE(button.property("is_blocked").toBool());
    EXPECT_GE(settings_json(*s.store)["elapsed_blocked_play_time"].get<double>(), 10.0);
}

TEST_F(AnimatedMascotTest, MissingSettingsFallBackToTheDefaults) {
    edit_settings(*s.store, [&](json& edited) {
        edited.erase("elapsed_blocked_play_time");
        edited["config"].erase("game_block_time");
    });
    SwitchScene button;
    button.setProperty("is_blockable", true);
    button.setProperty("data_store", QVariant::fromValue(s.store.get()));
    button.setProperty("frame_loop", QVariant::fromValue(&s.loop));
    button.classBegin();
    button.componentComplete();
    open_screen(&button);
    EXPECT_DOUBLE_EQ(button.property("max_block_time").toDouble(), 3600.0);
    EXPECT_DOUBLE_EQ(button.property("elapsed_blocked_time").toDouble(), 0.0);
}

} // namespace

// The screen cuts each strip by the table that ships with the art: a strip redrawn with another
// number of frames must come with its table entry, or the mascot would show half frames.
TEST(AnimatedMascotArt, EveryMoodHasAStripThatMatchesItsTableEntry) {
    const QVariantMap table = AnimatedMascot::animations();
    const char* moods[] = {"fine",      "happy", "sad",  "exhausted", "sleepy",     "sleeping",
                           "wondering", "angry", "cold", "hot",       "suffocating"};
    EXPECT_EQ(table.size(), qsizetype(std::size(moods)));
    for (const char* mood : moods) {
        const QVariantMap entry = table.value(QLatin1String(mood)).toMap();
        const int frames = entry.value(QStringLiteral("frames")).toInt();
        ASSERT_GT(frames, 1) << mood;
        EXPECT_GT(entry.value(QStringLiteral("frame_ms")).toInt(), 0) << mood;
        const QImageReader strip(
            Paths::asset(QStringLiteral("static/mascot/%1.png").arg(QLatin1String(mood))));
        ASSERT_TRUE(strip.canRead()) << mood;
        EXPECT_EQ(strip.size(), QSize(400 * frames, 400)) << mood;
    }
}
