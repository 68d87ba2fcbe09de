#include "platform/InterfaceLanguage.h"
#include "play/AnimatedPlay.h"
#include "support/ScreenHarness.h"

#include <QAccessible>
#include <QPointer>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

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

    QPointer<AnimatedPlay> logic;
    const size_t clients_before;
};

class PlaySceneTest : public ::testing::Test {
protected:
    void SetUp() override { s.start(); }
    json saved_settings() {
        // Saves are written off the frame loop.
        EXPECT_TRUE(s.wait_for_saves());
        return json::parse(read_file(s.paths.settings_file()).toStdString(), nullptr, false);
    }
    TestServices s;
};

const char* const AREAS[] = {"MissingArea_Lamp", "MissingArea_Tv",     "MissingArea_Fridge",
                             "MissingArea_Tap",  "MissingArea_Shower", "MissingArea_Charger"};

// Taps each thing as it shows until the game ends, by touch or by `tap` given.
void play_hide_one(PlayScreen& screen, const std::function<void(const char*)>& tap = {}) {
    const auto touch = [&](const char* object) { tap ? tap(object) : (void)screen.click(object); };
    touch("PlayHidden");
    ASSERT_EQ(screen.logic->state(), AnimatedPlay::HIDE_ONE);
    for (int find = 0; find < 6; ++find) {
        const char* shown = nullptr;
        ASSERT_TRUE(screen.run_frames_until(
            [&] {
                for (const char* area : AREAS)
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

TEST_F(PlaySceneTest, HideOneToItsEndByTapsSetsTheRecordThatTheSaveWrites) {
    PlayScreen screen(s);
    ASSERT_TRUE(screen.logic);
    EXPECT_EQ(screen.text("TimeLabel"), "0.0 s");
    screen.screenshot(QStringLiteral("select"));
    play_hide_one(screen);
    EXPECT_EQ(screen.logic->state(), AnimatedPlay::SELECT);
    EXPECT_TRUE(screen.shown("HighscoreLabel"));
    const double record = s.store->get_highscore("hide_one");
    EXPECT_LT(record, 10.0);
    EXPECT_EQ(screen.text("TimeLabel"), QString::asprintf("%.2f s", record));

    screen.click("BackButton"); // the go-back request: saves, then goes to the monitor
    EXPECT_EQ(screen.switcher().current_scene(), "Monitor");
    const json settings = saved_settings();
    ASSERT_TRUE(settings.is_object());
    EXPECT_DOUBLE_EQ(settings["highscores"]["hide_one"].get<double>(), record);
    EXPECT_DOUBLE_EQ(settings["highscores"]["bounce"].get<double>(), 120.0);
}

TEST_F(PlaySceneTest, InFinnishTheGameClockReadsWithADecimalComma) {
    const InterfaceLanguage finnish{QLocale(QLocale::Finnish, QLocale::Finland)};
    PlayScreen screen(s);
    ASSERT_TRUE(screen.logic);
    EXPECT_EQ(screen.text("TimeLabel"), "0,0 s");
    screen.click("PlayHidden");
    screen.run(1.25);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^1,\\d\\d s$"))
                    .match(screen.text("TimeLabel"))
                    .hasMatch())
        << screen.text("TimeLabel").toStdString();
    const QRegularExpression point(QStringLiteral("\\d\\.\\d"));
    for (const QString& text : screen.shown_texts())
        EXPECT_FALSE(point.match(text).hasMatch()) << text.toStdString();
}

// A screen reader's press on a named control does what a tap does: a game to its end.
TEST_F(PlaySceneTest, HideOneToItsEndByAScreenReadersPresses) {
    QAccessible::setActive(true);
    PlayScreen screen(s);
    ASSERT_TRUE(screen.logic);
    QStringList names;
    const auto press = [&](const char* object) {
        QAccessibleInterface* face =
            QAccessible::queryAccessibleInterface(screen.find(QString::fromLatin1(object)));
        ASSERT_TRUE(face && face->actionInterface()) << object;
        names << face->text(QAccessible::Name);
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    play_hide_one(screen, press);
    EXPECT_EQ(screen.logic->state(), AnimatedPlay::SELECT);
    EXPECT_LT(s.store->get_highscore("hide_one"), 10.0) << "the record of a game played to its end";
    // The game's button and each of the six things, each by a name of its own.
    names.removeAll(QString());
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 7) << names.join(", ").toStdString();
    press("BackButton");
    EXPECT_EQ(screen.switcher().current_scene(), "Monitor");
    QAccessible::setActive(false);
}

// Who cannot drag throws by a press, which lands the ball on the head as a good drag does.
TEST_F(PlaySceneTest, BounceToItsEndByAScreenReadersThrows) {
    QAccessible::setActive(true);
    PlayScreen screen(s);
    ASSERT_TRUE(screen.logic);
    const auto press = [&](const char* object) {
        QAccessibleInterface* face =
            QAccessible::queryAccessibleInterface(screen.find(QString::fromLatin1(object)));
        ASSERT_TRUE(face && face->actionInterface()) << object;
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    press("PlayBounce");
    ASSERT_EQ(screen.logic->state(), AnimatedPlay::BOUNCE);
    int throws = 0;
    while (screen.logic->state() == AnimatedPlay::BOUNCE && throws < 10) {
        ++throws;
        screen.run(0.2);
        QPointer<BallBody> thrown = screen.logic->ball();
        ASSERT_TRUE(thrown);
        press("BallDragArea");
        ASSERT_TRUE(screen.logic->ball_flying()) << "throw " << throws;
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
        ASSERT_NE(screen.logic->ball(), nullptr);
        const QPoint ball = screen.logic->ball()->position().toPoint();
        const QPoint pull = screen.logic->pull_onto_head().toPoint();
        screen.press_at(ball);
        for (int i = 1; i <= 8; ++i)
            screen.move_to(ball + (pull - ball) * i / 8);
        EXPECT_TRUE(screen.shown("Arrow"));
        if (!shot) {
            screen.screenshot(QStringLiteral("drag"));
            shot = true;
        }
        screen.release_at(pull);
        EXPECT_FALSE(screen.shown("Arrow"));
        ASSERT_TRUE(screen.logic->ball_flying());
        const int shown = screen.logic->markers_shown();
        // Lands, bounces, and falls out of the cage (a new ball comes) unless the game ended.
        QPointer<BallBody> thrown = screen.logic->ball();
        ASSERT_TRUE(screen.run_frames_until([&] { return thrown.isNull(); }, 6.0));
        EXPECT_LT(screen.logic->markers_shown(), shown) << "throw " << throws;
    }
    EXPECT_EQ(throws, 3) << "two markers a bounce";
    EXPECT_EQ(screen.logic->state(), AnimatedPlay::SELECT);
    EXPECT_TRUE(screen.shown("GoodScoreLabel"));
    screen.run(1.0);
    EXPECT_EQ(screen.ball_items(), 0);
    EXPECT_EQ(screen.logic->physics()->body_count(), 2);

    // Each game once: pressing bounce again does nothing.
    screen.click("PlayBounce");
    EXPECT_EQ(screen.logic->state(), AnimatedPlay::SELECT);
    play_hide_one(screen);
    const auto factor = [&](const char* name) {
        return screen.find<QObject>(name)->property("logic").value<QObject*>()->property(
            "disabled");
    };
    EXPECT_TRUE(factor("PlayHidden").toBool());
    EXPECT_TRUE(factor("PlayBounce").toBool());
    screen.run(20.0);
    EXPECT_FALSE(screen.shown("PointingFinger")) << "no game left to point at";

    // A new visit offers both again.
    ASSERT_TRUE(screen.switcher().change_scene(QStringLiteral("Play")));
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
    const QPoint ball = screen.logic->ball()->position().toPoint();
    screen.drag_at(ball, ball + QPoint(0, 60), 10);
    screen.run(0.1);
    ASSERT_TRUE(screen.logic->ball_flying());
    EXPECT_EQ(screen.ball_items(), 1);
    EXPECT_GT(s.loop.client_count(), screen.clients_before);

    QPointer<AnimatedPlay> logic = screen.logic;
    emit screen.platform().go_back_requested();
    EXPECT_EQ(screen.switcher().current_scene(), "Monitor");
    ASSERT_TRUE(logic);
    EXPECT_EQ(logic->ball(), nullptr);
    EXPECT_EQ(logic->physics()->body_count(), 2) << "only head and cage";
    EXPECT_EQ(logic->state(), AnimatedPlay::SELECT);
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
        screen.click("PlayBounce");
        screen.run(0.3);
        const QPoint ball = screen.logic->ball()->position().toPoint();
        screen.press_at(ball);
        for (int i = 1; i <= 6; ++i)
            screen.move_to(ball + QPoint(-10 * i, 12 * i));
        screen.screenshot(QStringLiteral("drag"));
        screen.release_at(ball + QPoint(-60, 72));
        screen.run(0.2);
        EXPECT_EQ(screen.ball_items(), 1);
    }
    // The last screen went with its harness, ball and all.
    EXPECT_EQ(PlayScreen::ball_items(), 0);
}

} // namespace
