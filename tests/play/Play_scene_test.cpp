/*
 * Plays the two games of the play screen to their ends, and out of their middles, and checks
 * state, records, log lines and leftovers. A test opens a PlayScreen on the fixture's running
 * services, drives it with clicks, drags or screen reader presses, and steps frames by hand before
 * it reads labels or the logic's state. Nothing moves between those steps, so a result is read
 * only after enough frames have run. The services outlive the screen, so a record set beforehand
 * is there when the screen opens.
 */
#include "platform/InterfaceLanguage.h"
#include "play/PlayFixture.h"

#include <QAccessible>
#include <QPointer>
#include <QRegularExpression>

namespace {

class PlaySceneTest : public ::testing::Test {
protected:
    void SetUp() override { s.start(); }
    json saved_settings() {
        // Saves are written off the frame loop.
        EXPECT_TRUE(s.wait_for_saves());
        // The last argument turns exceptions off: a broken or empty file gives a discarded value,
        // which fails the caller's is_object() check instead of throwing out of the test.
        return json::parse(read_file(s.paths.settings_file()).toStdString(), nullptr, false);
    }
    TestServices s;
};

TEST_F(PlaySceneTest, HideOneToItsEndByTapsSetsTheRecordThatTheSaveWrites) {
    PlayScreen screen(s);
    ASSERT_TRUE(screen.logic);
    EXPECT_EQ(screen.text("TimeLabel"), "0.0 s");
    screen.screenshot(QStringLiteral("select"));
    play_hide_one(screen);
    EXPECT_EQ(screen.logic->state(), AnimatedPlay::SELECT);
    EXPECT_TRUE(screen.shown("HighscoreLabel"));
    // Read from the store, not worked out from the label, because the label is rounded to two
    // decimals while the settings file is compared with the full value below.
    const double record = s.store->get_highscore("hide_one");
    EXPECT_LT(record, 10.0);
    EXPECT_EQ(screen.text("TimeLabel"), QString::asprintf("%.2f s", record));

    screen.click("BackButton"); // the go-back request: saves, then goes to the monitor
    EXPECT_EQ(screen.switcher().current_scene(), "Monitor");
    const json settings = saved_settings();
    ASSERT_TRUE(settings.is_object());
    EXPECT_DOUBLE_EQ(settings["highscores"]["hide_one"].get<double>(), record);
    // Bounce was not played here, so its record has to come through the save untouched beside the
    // new one.
    EXPECT_DOUBLE_EQ(settings["highscores"]["bounce"].get<double>(), 120.0);
}

TEST_F(PlaySceneTest, InFinnishTheGameClockReadsWithADecimalComma) {
    // Declared before the screen, so the language is in place while the screen builds its texts
    // and is taken away only after the screen is gone.
    const InterfaceLanguage finnish{QLocale(QLocale::Finnish, QLocale::Finland)};
    PlayScreen screen(s);
    ASSERT_TRUE(screen.logic);
    EXPECT_EQ(screen.text("TimeLabel"), "0,0 s");
    screen.click("PlayHidden");
    screen.run(1.25);
    // Only the whole second and the comma are fixed: the hundredths depend on how the frames add
    // up to 1.25 s.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^1,\\d\\d s$"))
                    .match(screen.text("TimeLabel"))
                    .hasMatch())
        << screen.text("TimeLabel").toStdString();
    // A digit, a point and a digit in a shown text would be a number written without regard to the
    // language.
    const QRegularExpression point(QStringLiteral("\\d\\.\\d"));
    for (const QString& text : screen.shown_texts())
        EXPECT_FALSE(point.match(text).hasMatch()) << text.toStdString();
}

// A screen reader's press on a named control does what a tap does: a game to its end.
TEST_F(PlaySceneTest, HideOneToItsEndByAScreenReadersPresses) {
    // This switch holds for the whole application, not for one screen, hence the matching call at
    // the end of the test.
    QAccessible::setActive(true);
    PlayScreen screen(s);
    ASSERT_TRUE(screen.logic);
    QStringList names;
    // Handed to play_hide_one in place of its usual tap, so the same game is played by presses
    // while the spoken name of each pressed control is gathered.
    const auto press = [&](const char* object) { names << screen.press_as_screen_reader(object); };
    play_hide_one(screen, press);
    EXPECT_EQ(screen.logic->state(), AnimatedPlay::SELECT);
    EXPECT_LT(s.store->get_highscore("hide_one"), 10.0) << "the record of a game played to its end";
    // The game's button and each of the six things, each by a name of its own.
    names.removeAll(QString());
    // A control pressed twice counts once and a nameless one not at all, so two things sharing a
    // name, or one without any, would bring the count below 7.
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 7) << names.join(", ").toStdString();
    screen.press_as_screen_reader("BackButton");
    EXPECT_EQ(screen.switcher().current_scene(), "Monitor");
    QAccessible::setActive(false);
}

// Who cannot drag throws by a press, which lands the ball on the head as a good drag does.
TEST_F(PlaySceneTest, BounceToItsEndByAScreenReadersThrows) {
    QAccessible::setActive(true);
    PlayScreen screen(s);
    ASSERT_TRUE(screen.logic);
    screen.press_as_screen_reader("PlayBounce");
    ASSERT_EQ(screen.logic->state(), AnimatedPlay::BOUNCE);
    int throws = 0;
    // The bound of ten ends the loop if throws stop taking markers away; the exact count is
    // checked afterwards.
    while (screen.logic->state() == AnimatedPlay::BOUNCE && throws < 10) {
        ++throws;
        screen.run(0.2);
        // The pointer turns null when this ball is deleted. That marks the end of the flight,
        // since asking for ball() again could give the next ball instead.
        QPointer<BallBody> thrown = screen.logic->bounce()->ball();
        ASSERT_TRUE(thrown);
        screen.press_as_screen_reader("BallDragArea");
        ASSERT_TRUE(screen.logic->bounce()->ball_flying()) << "throw " << throws;
        ASSERT_TRUE(screen.run_frames_until([&] { return thrown.isNull(); }, 6.0));
    }
    EXPECT_EQ(throws, 3) << "every throw lands on the head: two markers a bounce";
    EXPECT_EQ(screen.logic->state(), AnimatedPlay::SELECT);
    QAccessible::setActive(false);
}

TEST_F(PlaySceneTest, BounceToItsEndByDragsAndBothGamesOncePerVisit) {
    s.store->set_highscore("bounce", 1.0); // a record this game will not beat
    PlayScreen screen(s);
    ASSERT_TRUE(screen.logic);
    screen.click("PlayBounce");
    ASSERT_EQ(screen.logic->state(), AnimatedPlay::BOUNCE);
    EXPECT_EQ(screen.ball_items(), 1) << "above the screen, not in it";
    int throws = 0;
    bool shot = false;
    while (screen.logic->state() == AnimatedPlay::BOUNCE && throws < 10) {
        ++throws;
        screen.run(0.2);
        ASSERT_NE(screen.logic->bounce()->ball(), nullptr);
        const QPoint ball = screen.logic->bounce()->ball()->position().toPoint();
        const QPoint pull = screen.logic->bounce()->pull_onto_head().toPoint();
        screen.press_at(ball);
        // Multiplying before dividing makes the last step land exactly on pull, where the finger
        // is then released. With a pull of (-40, 72) the first step is (-5, 9) and the eighth the
        // full (-40, 72).
        for (int i = 1; i <= 8; ++i)
            screen.move_to(ball + (pull - ball) * i / 8);
        EXPECT_TRUE(screen.shown("Arrow"));
        if (!shot) {
            screen.screenshot(QStringLiteral("drag"));
            shot = true;
        }
        screen.release_at(pull);
        EXPECT_FALSE(screen.shown("Arrow"));
        ASSERT_TRUE(screen.logic->bounce()->ball_flying());
        // Counted while the ball is still in the air, before it can hit anything, so the
        // comparison after the flight shows what this throw alone took.
        const int shown = screen.logic->markers_shown();
        // Lands, bounces, and falls out of the cage (a new ball comes) unless the game ended.
        QPointer<BallBody> thrown = screen.logic->bounce()->ball();
        ASSERT_TRUE(screen.run_frames_until([&] { return thrown.isNull(); }, 6.0));
        EXPECT_LT(screen.logic->markers_shown(), shown) << "throw " << throws;
    }
    EXPECT_EQ(throws, 3) << "two markers a bounce";
    EXPECT_EQ(screen.logic->state(), AnimatedPlay::SELECT);
    // The record of 1.0 s stands, so the end of the game shows this label and not the
    // HighscoreLabel of a beaten record.
    EXPECT_TRUE(screen.shown("GoodScoreLabel"));
    screen.run(1.0);
    EXPECT_EQ(screen.ball_items(), 0);
    EXPECT_EQ(screen.logic->bounce()->physics()->body_count(), 2);

    // Each game once: pressing bounce again does nothing.
    screen.click("PlayBounce");
    EXPECT_EQ(screen.logic->state(), AnimatedPlay::SELECT);
    play_hide_one(screen);
    // Looks the control up by name at each call, so it also works after the scene change further
    // down, when the controls are new objects.
    const auto factor = [&](const char* name) {
        return screen.find<QObject>(name)->property("logic").value<QObject*>()->property(
            "disabled");
    };
    EXPECT_TRUE(factor("PlayHidden").toBool());
    EXPECT_TRUE(factor("PlayBounce").toBool());
    // Twice the 10 s within which the finger has to appear on the new visit below, so a hint still
    // being timed would have shown by now.
    screen.run(20.0);
    EXPECT_FALSE(screen.shown("PointingFinger")) << "no game left to point at";

    // A new visit offers both again.
    ASSERT_TRUE(screen.switcher().change_scene(QStringLiteral("Play")));
    // The new scene has its own logic object; without this the checks below would look at the one
    // of the first visit.
    screen.logic = screen.find<AnimatedPlay>(QStringLiteral("AnimatedPlay"));
    EXPECT_FALSE(factor("PlayHidden").toBool());
    EXPECT_FALSE(factor("PlayBounce").toBool());
    EXPECT_TRUE(screen.run_frames_until([&] { return screen.shown("PointingFinger"); }, 10.0));
    EXPECT_EQ(screen.logic->hint_name(), "SelectGame");
}

TEST_F(PlaySceneTest, LeavingDuringAFlightLeavesNoBallBodyOrFrameClient) {
    PlayScreen screen(s);
    ASSERT_TRUE(screen.logic);
    screen.click("PlayBounce");
    screen.run(0.2);
    const QPoint ball = screen.logic->bounce()->ball()->position().toPoint();
    screen.drag_at(ball, ball + QPoint(0, 60), 10);
    screen.run(0.1);
    ASSERT_TRUE(screen.logic->bounce()->ball_flying());
    EXPECT_EQ(screen.ball_items(), 1);
    EXPECT_GT(s.loop.client_count(), screen.clients_before);

    // Watches the object without keeping it alive, so the test can tell the moment of clean-up
    // from the later moment of deletion.
    QPointer<AnimatedPlay> logic = screen.logic;
    emit screen.platform().go_back_requested();
    EXPECT_EQ(screen.switcher().current_scene(), "Monitor");
    ASSERT_TRUE(logic);
    // The old scene is already left but not yet deleted, so these checks show that leaving itself
    // ends the game and removes the ball, without waiting for a destructor.
    EXPECT_EQ(logic->bounce()->ball(), nullptr);
    EXPECT_EQ(logic->bounce()->physics()->body_count(), 2) << "only head and cage";
    EXPECT_EQ(logic->state(), AnimatedPlay::SELECT);
    // Objects given to deleteLater() go only when such events are handled, and no event loop is
    // running here to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(logic.isNull());
    EXPECT_EQ(screen.ball_items(), 0);
    ASSERT_TRUE(screen.switcher().change_scene(QStringLiteral("Monitor")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(PlaySceneTest, GoBackThatCannotOpenTheMonitorSaysSoAndStays) {
    PlayScreen screen(s);
    ASSERT_TRUE(screen.logic);
    LogCapture log(&s.clock);
    // Set after the play screen has loaded, so only the next scene change looks in the folder that
    // has no scenes.
    screen.switcher().set_base_url(QUrl::fromLocalFile(s.paths.data_dir() + "/no-scenes/"));
    screen.click("BackButton");
    EXPECT_TRUE(log.has(Log::Level::Error, "Could not change back to the monitor scene"))
        << log.dump();
    EXPECT_EQ(screen.switcher().current_scene(), "Play");
    EXPECT_TRUE(screen.logic);
}

TEST_F(PlaySceneTest, LayoutFitsBothScreensAndAHideOneFindLeavesAScreenshot) {
    for (const QSize size : {QSize(800, 480), QSize(1280, 800)}) {
        SCOPED_TRACE(size.width());
        PlayScreen screen(s, size);
        ASSERT_TRUE(screen.logic);
        screen.run(0.5);
        screen.expect_within_window(
            {"TimeBar", "TimeLabel", "StepsContainer", "PlayHidden", "PlayBounce", "BackButton"});
        screen.expect_feet_on_screen(QStringLiteral("PlayMascot"));
        screen.expect_touch_targets({"PlayHidden", "PlayBounce", "BackButton"});
        EXPECT_FALSE(screen.scene_rect(QStringLiteral("StepsContainer"))
                         .intersects(screen.scene_rect(QStringLiteral("BackButton"))));
        screen.screenshot(QStringLiteral("select"));
        screen.click("PlayHidden");
        screen.run(7.0); // the finger comes to the shown thing
        EXPECT_TRUE(screen.shown("PointingFinger"));
        screen.screenshot(QStringLiteral("hide-one"));
        // Hide-one has not been played to its end; bounce has to come up all the same, as its ball
        // is used right after.
        screen.click("PlayBounce");
        screen.run(0.3);
        const QPoint ball = screen.logic->bounce()->ball()->position().toPoint();
        screen.press_at(ball);
        // Six steps of (-10, 12) end at (-60, 72), the very point of the release below.
        for (int i = 1; i <= 6; ++i)
            screen.move_to(ball + QPoint(-10 * i, 12 * i));
        screen.screenshot(QStringLiteral("drag"));
        screen.release_at(ball + QPoint(-60, 72));
        screen.run(0.2);
        // The ball still exists when the loop body ends, so each screen is torn down with a ball
        // in place, which the count after the loop relies on.
        EXPECT_EQ(screen.ball_items(), 1);
    }
    // The last screen went with its harness, ball and all.
    EXPECT_EQ(PlayScreen::ball_items(), 0);
}

} // namespace
