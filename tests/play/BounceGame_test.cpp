/*
 * Checks the bounce game from spawn to finish: dragging the ball, the throw, landings on the head,
 * leaving the cage and ending the game. Most tests use the whole play frame, where a ball must
 * first be placed by a physics step, then pressed, moved and released before it flies. Landings
 * are checked both by calling the landing handler with a set speed and by letting the ball fall
 * through the Box2D world. One test looks at the step counting of PlayPhysics by itself, and the
 * last runs the game against a host that just records its requests.
 */
#include "play/PlayFixture.h"

#include <QPointer>

#include <cmath>

namespace {

using State = AnimatedPlay::PlayState;

// Box2D keeps positions in single precision: a thousandth of a pixel is the same place.
#define EXPECT_SAME_PLACE(a, b)                                                                    \
    do {                                                                                           \
        EXPECT_NEAR((a).x(), (b).x(), 1e-3);                                                       \
        EXPECT_NEAR((a).y(), (b).y(), 1e-3);                                                       \
    } while (0)

class BounceTest : public PlayFixture {
protected:
    // A good landing takes two steps, so six markers make a game of three good bounces.
    int step_count() const override { return 6; }

    // The game started and its first ball placed by a physics step.
    void start_bounce() {
        play.start_bounce_game();
        ASSERT_NE(bounce_game.ball(), nullptr);
        // A new ball has its place pending in reset_ball_to(). The next physics step applies it
        // and leaves the body static, so gravity cannot move the ball before it is thrown.
        run(FRAME);
        ASSERT_FALSE(bounce_game.reset_ball_to().has_value());
        ASSERT_EQ(bounce_game.ball()->body()->GetType(), b2_staticBody);
    }
    // A throw from the ball to `offset` from the spawn point.
    void pull_and_release(QPointF offset) {
        // The pull is measured from the spawn point, and the ball flies the opposite way at 5 px/s
        // for each pixel pulled. An offset of (0, 10) therefore throws it straight up at 50 px/s.
        const QPointF spawn = bounce_game.drag_area_position();
        play._on_BallDragArea_pressed(bounce_game.ball()->position());
        play._on_BallDragArea_moved(spawn + offset / 2);
        play._on_BallDragArea_released(spawn + offset);
    }
    // The ball set moving `height` px above the head's sensor, at rest.
    void hold_above_head(double height) {
        b2Body& body = *bounce_game.ball()->body();
        // Box2D ignores velocity and gravity on a static body, so the type has to change before
        // the speed is set.
        body.SetType(b2_dynamicBody);
        // The position is the ball's middle, so half its width is taken off as well: for a height
        // of 80 that is 300 - 30 - 80 = 190.
        PlayPhysics::set_position(body, QPointF(HEAD.center().x(), HEAD.top() - W / 2 - height));
        PlayPhysics::set_velocity(body, QPointF(0, 0));
    }
    // Valid only while there is a ball; after a finished game ball() is null and this must not be
    // called.
    b2Body& body() { return *bounce_game.ball()->body(); }
};

TEST_F(BounceTest, SpawnKeepsOneBallWidthFromEachSide) {
    double lowest = 1e9, highest = -1e9;
    for (int i = 0; i < 300; ++i) {
        play.start_bounce_game();
        const QPointF spawn = bounce_game.drag_area_position();
        lowest = std::min(lowest, spawn.x());
        highest = std::max(highest, spawn.x());
        EXPECT_SAME_PLACE(bounce_game.ball()->position(), spawn);
        EXPECT_DOUBLE_EQ(spawn.y(), 120.0) << "every spawn at the drag area's first height";
    }
    EXPECT_GE(lowest, W);
    EXPECT_LE(highest, 800 - W);
    // Spawns lie between 60 and 740. If they are spread evenly, one falls in a given 20 px edge
    // strip with a chance of 20/680, about 3 %, so 300 spawns miss that strip in roughly one run
    // out of 8000.
    EXPECT_LT(lowest, W + 20) << "the whole range is used";
    EXPECT_GT(highest, 800 - W - 20);
}

// Worked numbers: a drag vector of (0, -30) px gives an impulse of 10 x that, (0, -300)
// kg px/s, which is 3 kg m/s at 100 px/m; on the 2 kg ball that is 1.5 m/s, 150 px/s up.
TEST_F(BounceTest, ThirtyPixelDragStraightDownLaunchesStraightUpWithImpulse300) {
    start_bounce();
    const QPointF spawn = bounce_game.drag_area_position();
    // About 7 px off the middle, well within the 30 px that count as on the ball. The pull is
    // still measured from the spawn point, so this offset must not show up in the arrow or in the
    // impulse.
    play._on_BallDragArea_pressed(spawn + QPointF(5, 5));
    ASSERT_TRUE(bounce_game.dragging_arrow());
    play._on_BallDragArea_moved(spawn + QPointF(0, 30));
    EXPECT_TRUE(bounce_game.arrow_visible());
    EXPECT_EQ(bounce_game.arrow_position(), spawn);
    // The fixture's arrow is 100 px high, so a 30 px drag gives a scale of 0.3.
    EXPECT_NEAR(bounce_game.arrow_scale_y() * bounce_game.arrow_height, 30.0, 1e-9)
        << "as long as the drag";
    EXPECT_NEAR(bounce_game.arrow_rotation(), 0.0, 1e-9) << "unrotated: pointing up";

    play._on_BallDragArea_released(spawn + QPointF(0, 30));
    // This holds the drag vector, from the pointer back to the spawn point, before the factor of
    // 10 is applied.
    EXPECT_EQ(bounce_game.dragging_impulse(), QPointF(0, -30));
    EXPECT_FALSE(bounce_game.arrow_visible());
    EXPECT_TRUE(bounce_game.ball_flying());
    EXPECT_EQ(body().GetType(), b2_dynamicBody);
    EXPECT_NEAR(body().GetMass(), 2.0, 1e-5);
    const QPointF v = PlayPhysics::velocity(body());
    EXPECT_NEAR(v.x(), 0.0, 1e-4);
    EXPECT_NEAR(v.y(), -150.0, 1e-3);
    // 2 kg x -1.5 m/s = -3 kg m/s, which is -300 at 100 px/m; up is negative on the screen.
    EXPECT_NEAR(PlayPhysics::to_pixels(body().GetMass() * body().GetLinearVelocity().y), -300.0,
                1e-3)
        << "momentum gained = the impulse, in kg px/s";
    // Box2D gives this in radians per second. The throw must add some spin, at most 50 in either
    // direction.
    const double spin = body().GetAngularVelocity();
    EXPECT_LE(std::abs(spin), 50.0);
    EXPECT_NE(spin, 0.0);

    // A launched ball is not dragged again.
    play._on_BallDragArea_pressed(bounce_game.ball()->position());
    EXPECT_FALSE(bounce_game.dragging_arrow());
}

TEST_F(BounceTest, DragArrowPointsWhereTheBallWillFly) {
    start_bounce();
    const QPointF spawn = bounce_game.drag_area_position();
    // The rotation is in degrees clockwise from up, and the arrow points away from the pointer. A
    // pointer to the left means a flight to the right, 90; a pointer above means a flight down,
    // 180; a pointer at lower right means a flight to the upper left, -45.
    const struct {
        QPointF pointer;
        double rotation;
    } cases[] = {{{-40, 0}, 90.0}, {{0, -40}, 180.0}, {{40, 40}, -45.0}};
    play._on_BallDragArea_pressed(spawn);
    for (const auto& c : cases) {
        play._on_BallDragArea_moved(spawn + c.pointer);
        EXPECT_NEAR(bounce_game.arrow_rotation(), c.rotation, 1e-9);
        // 100 is the fixture's arrow height. For (40, 40) the drag is about 56.6 px long, so the
        // scale is about 0.566.
        EXPECT_NEAR(bounce_game.arrow_scale_y() * 100, std::hypot(c.pointer.x(), c.pointer.y()),
                    1e-9);
    }
}

TEST_F(BounceTest, PressFartherThanHalfABallStartsNothing) {
    start_bounce();
    // Exactly 30 px from the middle, so the limit itself already counts as too far.
    play._on_BallDragArea_pressed(bounce_game.ball()->position() + QPointF(W / 2, 0));
    EXPECT_FALSE(bounce_game.dragging_arrow());
    EXPECT_FALSE(bounce_game.arrow_visible());
    // A release that follows no accepted press must not throw the ball.
    play._on_BallDragArea_released(bounce_game.ball()->position() + QPointF(0, 40));
    EXPECT_FALSE(bounce_game.ball_flying());
}

TEST_F(BounceTest, PointerLeavingTheAreaLaunchesAtOnce) {
    start_bounce();
    const QPointF spawn = bounce_game.drag_area_position();
    play._on_BallDragArea_pressed(spawn);
    play._on_BallDragArea_moved(spawn + QPointF(20, 40));
    // Leaving brings no position with it, so the last moved pointer counts: a pull of (20, 40)
    // gives (-20, -40) x 10 / 2 kg = (-100, -200) px/s.
    play._on_BallDragArea_mouse_exited();
    EXPECT_TRUE(bounce_game.ball_flying());
    EXPECT_FALSE(bounce_game.dragging_arrow());
    const QPointF v = PlayPhysics::velocity(body());
    EXPECT_NEAR(v.x(), -100.0, 1e-3);
    EXPECT_NEAR(v.y(), -200.0, 1e-3);
}

// Worked numbers: down at 500 px/s is below 750, so the ball goes back up at 2 x 500.
TEST_F(BounceTest, LandingDecidesByTheDownwardSpeed) {
    // The limit of 750 is itself too fast: 749 turns into -1498, while 750 stays as it is and
    // takes no marker. A ball that is already rising is left alone, so one landing cannot be
    // counted again on the way up.
    const struct {
        const char* name;
        double v;
        int markers_left;
        double v_after;
    } cases[] = {
        {"500 down", 500, 4, -1000}, {"749 down", 749, 4, -1498}, {"750 down", 750, 6, 750},
        {"900 down", 900, 6, 900},   {"rising", -500, 6, -500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh start in each round brings all six markers back and a ball that has not been
        // thrown yet.
        start_bounce();
        // The throw makes the body dynamic; on the static one the set_velocity below would have no
        // effect.
        pull_and_release(QPointF(0, 10));
        sound_spy.clear();
        const int faces = play.restart_count();
        PlayPhysics::set_velocity(body(), QPointF(30, c.v));
        // Called directly, with no physics step in between, so gravity cannot alter the speeds
        // being compared.
        bounce_game._check_for_bounce(bounce_game.ball()->body());
        EXPECT_EQ(play.markers_shown(), c.markers_left);
        EXPECT_NEAR(PlayPhysics::velocity(body()).y(), c.v_after, 1e-3);
        EXPECT_NEAR(PlayPhysics::velocity(body()).x(), 30.0, 1e-3) << "sideways speed kept";
        const bool good = c.markers_left < 6;
        EXPECT_EQ(play.restart_count() != faces, good);
        if (good) {
            EXPECT_EQ(play.animation(), "fun");
        }
        EXPECT_EQ(sounds(), good ? std::vector<std::string>{"Ump"} : std::vector<std::string>{});
    }
}

TEST_F(BounceTest, GoodBounceWithOneMarkerLeftHidesItAndEnds) {
    start_bounce();
    // Five of six markers go, leaving one for a landing that takes two steps. The second step
    // finds none and the count stays at 0.
    for (int i = 0; i < 5; ++i)
        play._increase_score();
    pull_and_release(QPointF(0, 10));
    PlayPhysics::set_velocity(body(), QPointF(0, 500));
    bounce_game._check_for_bounce(bounce_game.ball()->body());
    EXPECT_EQ(play.markers_shown(), 0);
    EXPECT_EQ(play.state(), State::SELECT);
    EXPECT_EQ(bounce_game.ball(), nullptr);
    EXPECT_EQ(play.animation(), "happy");
}

// Through the world: dropped from 80 px above the head's sensor, the ball enters it at about
// sqrt(2 x 1000 x 80) = 400 px/s and is sent back up at about twice that.
TEST_F(BounceTest, ThreeGoodBouncesThroughTheWorldEndAGameOfSix) {
    start_bounce();
    pull_and_release(QPointF(0, 10));
    sound_spy.clear();
    for (int landing = 1; landing <= 3; ++landing) {
        SCOPED_TRACE(landing);
        // The last bounce sent the ball up at about 800 px/s, so it is put back at the same height
        // before the next fall.
        hold_above_head(80);
        double v_in = 0;
        const int shown = play.markers_shown();
        ASSERT_TRUE(run_until(
            [&] {
                // Checked before the speed is read, so v_in keeps the value from the frame before
                // the landing and not the speed after the bounce.
                if (play.markers_shown() != shown)
                    return true;
                if (bounce_game.ball())
                    v_in = PlayPhysics::velocity(body()).y();
                return false;
            },
            2.0));
        EXPECT_NEAR(v_in, 400, 30) << "entry speed";
        EXPECT_EQ(play.markers_shown(), 6 - 2 * landing);
        // The third landing ends the game and removes the ball, so there is no speed left to read.
        if (landing < 3) {
            // Measured a frame before the entry, and gravity works on after the landing.
            const double v_out = PlayPhysics::velocity(body()).y();
            // A frame of gravity changes the speed by about 17 px/s, and the bounce doubles the
            // part missing from v_in. For v_in = 400 the two bounds accept -880 to -760.
            EXPECT_LT(v_out, -2 * v_in + 40);
            EXPECT_GT(v_out, -2 * v_in - 80);
            EXPECT_EQ(play.state(), State::BOUNCE);
        }
    }
    EXPECT_EQ(play.state(), State::SELECT);
    EXPECT_EQ(bounce_game.ball(), nullptr);
    EXPECT_EQ(bounce_game.physics()->body_count(), 2);
    // The final cheer stands for a new record, and no "Plop" follows because a finished game
    // spawns no ball.
    EXPECT_EQ(sounds(), (std::vector<std::string>{"Ump", "Ump", "Ump", "Cheer"}));
    EXPECT_LT(s.store->get_highscore("bounce"), 120.0);
    run(5.0);
    EXPECT_EQ(bounce_game.ball(), nullptr) << "no new ball after the game";
}

TEST_F(BounceTest, BallOutOfTheCageIsReplacedAtANewPlaceWithPlop) {
    start_bounce();
    const double first_x = bounce_game.drag_area_position().x();
    sound_spy.clear();
    // Told apart by the old one's end, not by address: the new ball may reuse it.
    QPointer<BallBody> first = bounce_game.ball();
    QSignalSpy removed(first.data(), &BallBody::removed);
    pull_and_release(QPointF(first_x < 400 ? -150 : 150, 0)); // 750 px/s toward the far side
    // QPointer turns null when the old ball is destroyed. Both conditions are needed, as there may
    // be a moment with no ball at all.
    ASSERT_TRUE(run_until([&] { return first.isNull() && bounce_game.ball() != nullptr; }, 3.0));
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(sounds(), std::vector<std::string>{"Plop"});
    EXPECT_NE(bounce_game.drag_area_position().x(), first_x);
    EXPECT_FALSE(bounce_game.ball_flying());
    // The old ball's body must be gone from the world, or there would be four.
    EXPECT_EQ(bounce_game.physics()->body_count(), 3);
    EXPECT_EQ(play.state(), State::BOUNCE);
    run(FRAME);
    EXPECT_EQ(body().GetType(), b2_staticBody) << "placed and held by the next step";
    EXPECT_SAME_PLACE(bounce_game.ball()->position(), bounce_game.drag_area_position());
}

TEST_F(BounceTest, LeavingDuringAFlightLeavesNoBallOrBodyOrTimer) {
    start_bounce();
    pull_and_release(QPointF(0, 40));
    // The 40 px pull throws at 200 px/s. After 0.2 s under 1000 px/s² the ball is about 20 px
    // above its spawn point, still well inside the cage.
    run(0.2);
    ASSERT_TRUE(bounce_game.ball_flying());
    QPointer<BallBody> ball = bounce_game.ball();
    play.leave_screen();
    EXPECT_TRUE(ball.isNull());
    EXPECT_EQ(bounce_game.physics()->body_count(), 2);
    EXPECT_EQ(play.state(), State::SELECT);
    EXPECT_FALSE(play.inactivity_timer()->is_running());
    EXPECT_FALSE(play.anim_timer()->is_running());
    // Long enough for a respawn left behind by the flight to show itself.
    run(5.0);
    EXPECT_EQ(bounce_game.ball(), nullptr);
}

TEST(PlayPhysicsSteps, FixedSixtyPerSecondWhateverTheFrames) {
    // One object serves all the cases, so time left over from one carries into the next. Sixty
    // frames of 0.017 s are 1.02 s or 61.2 steps, which gives 61; the 0.2 left over does not add a
    // step to the last case.
    PlayPhysics physics;
    const struct {
        double frame;
        int frames;
        int steps;
    } cases[] = {{1.0 / 60, 60, 60}, {1.0 / 30, 30, 60}, {0.017, 60, 61}, {1.0 / 120, 120, 60}};
    for (const auto& c : cases) {
        int steps = 0;
        for (int i = 0; i < c.frames; ++i)
            steps += physics.due_steps(c.frame);
        EXPECT_EQ(steps, c.steps) << c.frame;
    }
    // Ten seconds would be 600 steps; the cap keeps one long frame from running them all.
    EXPECT_EQ(physics.due_steps(10.0), PlayPhysics::MAX_STEPS_PER_FRAME);
}

// The game alone, on a frame that only writes down what it is asked: a spawn plops, a drag
// tells the frame the player acts, and each good landing is a fun face, a bump and two steps;
// the landing that takes the last marker finishes, then asks for the happy face.
TEST(BounceGameAlone, AsksItsFrameForFacesSoundsAndStepsAndFinishesOnTheLastMarker) {
    // Four markers are enough for two good landings of two steps.
    RecordingHost host(4);
    BounceGame game(host, nullptr);
    game.head_area = QRectF(330, 300, 120, 30);
    game.cage_area = QRectF(-60, -1440, 920, 1980);
    game.open();
    EXPECT_EQ(game.physics()->body_count(), 2);
    EXPECT_FALSE(game.hint().has_value());
    game.start();
    ASSERT_NE(game.ball(), nullptr);
    // take() also empties the record, so each check sees just the requests made since the one
    // before.
    EXPECT_EQ(host.take(), std::vector<std::string>{"sound Plop"});
    ASSERT_TRUE(game.hint().has_value());
    EXPECT_EQ(game.hint()->name, "Drag");
    EXPECT_EQ(game.hint()->point, game.ball()->position());

    // One step places the ball and holds it, as a press needs.
    game.frame(1.0 / 60);
    game.press(game.ball()->position());
    game.release(game.drag_area_position() + QPointF(0, 10));
    ASSERT_TRUE(game.ball_flying());
    EXPECT_EQ(host.take(), std::vector<std::string>{"acted"});

    b2Body& body = *game.ball()->body();
    PlayPhysics::set_velocity(body, QPointF(0, 800));
    game._check_for_bounce(&body);
    EXPECT_TRUE(host.take().empty()) << "too fast: no bounce";
    const std::vector<std::string> bounce = {"face fun", "sound Ump", "step", "step"};
    PlayPhysics::set_velocity(body, QPointF(0, 500));
    game._check_for_bounce(&body);
    EXPECT_EQ(host.take(), bounce);
    // The first bounce left the ball rising at 1000 px/s, and a rising ball does not count as
    // landing, so it is sent down again.
    PlayPhysics::set_velocity(body, QPointF(0, 500));
    game._check_for_bounce(&body);
    std::vector<std::string> last = bounce;
    // Both steps are asked for before the end is reported, and the happy face comes last, so it is
    // the face that stays.
    last.insert(last.end(), {"finished", "face happy"});
    EXPECT_EQ(host.take(), last);

    QPointer<BallBody> ball = game.ball();
    // This host merely notes "finished", where the play frame would end the game, so the test has
    // to stop it to get rid of the ball.
    game.stop();
    EXPECT_TRUE(ball.isNull());
    EXPECT_EQ(game.physics()->body_count(), 2);
    game.frame(1.0);
    EXPECT_EQ(game.ball(), nullptr) << "a stopped game spawns nothing";
}

} // namespace
