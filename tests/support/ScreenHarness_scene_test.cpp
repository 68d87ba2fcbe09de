/*
 * Tests the harness itself on a small screen, Pad, which the fixture opens anew for each test from
 * the test data folder. Mouse input is judged by properties the screen keeps, missing names by the
 * failures they report, and time by the fake clock, the frame counter and a QML animation. Where a
 * failure is the expected result, failures_of catches it so that it does not count against the
 * test.
 */
#include "support/ScreenHarness.h"

#include <QQmlComponent>
#include <QTest>

#include <gtest/gtest-spi.h>

namespace {

// The failure messages `body` reports, kept from the test's own result.
std::string failures_of(const std::function<void()>& body) {
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        // The reporter intercepts failures only until its scope closes, so those of the calling
        // test count again once the body has run.
        body();
    }
    std::string messages;
    for (int i = 0; i < results.size(); ++i)
        messages += results.GetTestPartResult(i).message() + std::string("\n");
    return messages;
}

class ScreenHarnessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The harness needs a started store, and the folder must be set before the screen is
        // opened from it. If the ASSERT fails, the test body is not run.
        s.start();
        harness = std::make_unique<ScreenHarness>(s);
        harness->set_scenes_folder(QStringLiteral(ZELVO_TEST_DATA_DIR "/harness/"));
        ASSERT_TRUE(harness->open(QStringLiteral("Pad")));
    }
    TestServices s;
    // Declared after the services it refers to, so it is destroyed before them.
    std::unique_ptr<ScreenHarness> harness;
};

TEST_F(ScreenHarnessTest, MouseEventsReachTheScreenAtTheItemsCentre) {
    ScreenHarness& h = *harness;
    EXPECT_EQ(h.root()->objectName(), "padScreen");
    EXPECT_EQ(h.root()->size(), QSizeF(800, 480));
    ASSERT_TRUE(h.press("Pad"));
    EXPECT_TRUE(h.root()->property("held").toBool());
    ASSERT_TRUE(h.release("Pad"));
    EXPECT_FALSE(h.root()->property("held").toBool());
    EXPECT_EQ(h.root()->property("clicks").toInt(), 1);
    ASSERT_TRUE(h.click("Pad"));
    EXPECT_EQ(h.root()->property("clicks").toInt(), 2);
    h.click_at(QPoint(90, 90)); // beside it
    EXPECT_EQ(h.root()->property("clicks").toInt(), 2);
    EXPECT_EQ(ScreenHarness::centre_of(*h.find<QQuickItem>("Pad")), QPoint(200, 150));

    ASSERT_TRUE(h.drag("Knob", QPointF(-120, 50)));
    EXPECT_EQ(h.property("Knob", "x").toDouble(), 280.0);
    EXPECT_EQ(h.property("Knob", "y").toDouble(), 250.0);
    EXPECT_FALSE(h.root()->property("held").toBool());
}

TEST_F(ScreenHarnessTest, MissingNamesFailTheTestInsteadOfCrashing) {
    ScreenHarness& h = *harness;
    EXPECT_EQ(h.find("NoSuchItem"), nullptr);
    EXPECT_FALSE(h.property("NoSuchItem", "x").isValid());
    EXPECT_FALSE(h.shown("NoSuchItem"));
    // Starts as true, so the check below proves that click itself answered false.
    bool clicked = true;
    EXPECT_NE(
        failures_of([&] { clicked = h.click("NoSuchItem"); }).find("no item named NoSuchItem"),
        std::string::npos);
    EXPECT_FALSE(clicked);
    bool opened = true;
    EXPECT_NE(failures_of([&] { opened = h.open("NoSuchScreen"); }).find("did not open"),
              std::string::npos);
    EXPECT_FALSE(opened);
    // A failed open leaves the earlier screen current.
    EXPECT_EQ(h.root()->objectName(), "padScreen");
}

TEST_F(ScreenHarnessTest, FramesMoveTheFakeClockUpToTheBound) {
    ScreenHarness& h = *harness;
    const qint64 start = s.clock.tick_msecs();
    // At 17 ms a frame this first holds after 118 frames, at 2006 ms; 117 frames make only 1989.
    EXPECT_TRUE(h.run_frames_until([&] { return s.clock.tick_msecs() - start >= 2000; }));
    // Frames are whole milliseconds (17 ms at 60 Hz).
    EXPECT_NEAR(double(s.clock.tick_msecs() - start), 2000.0, 20.0);
    const quint64 frames = s.loop.frame_count();
    const qint64 before = s.clock.tick_msecs();
    EXPECT_FALSE(h.run_frames_until([] { return false; }, 1.0));
    // The bound is counted in frames, not milliseconds: 60 frames of 17 ms come to 1020 ms, hence
    // the wider tolerance.
    EXPECT_NEAR(double(s.clock.tick_msecs() - before), 1000.0, 30.0);
    EXPECT_NEAR(double(s.loop.frame_count() - frames), 60.0, 1.0);
}

} // namespace

namespace {

// QML animations and timers run on app time: frames move them, real time does not, and an
// animation started between frames starts at its own beginning.
TEST_F(ScreenHarnessTest, AnimationsAndQmlTimersMoveWithTheFramesOnly) {
    ScreenHarness& h = *harness;
    QQmlComponent component(&h.engine());
    component.setData(R"(
        import QtQuick
        Item {
            property real glide: 0
            property int ticks: 0
            NumberAnimation on glide { id: slide; from: 0; to: 1000; duration: 1000 }
            Timer { interval: 300; repeat: true; running: true; onTriggered: ticks++ }
            function again() { slide.restart() }
        }
    )",
                      QUrl());
    // create() hands the object to the caller. It is under no screen, and it goes before the
    // fixture's engine does.
    std::unique_ptr<QObject> item(component.create());
    ASSERT_TRUE(item) << component.errorString().toStdString();
    const auto glide = [&] { return item->property("glide").toDouble(); };

    // Half way, but for the frame or two an animation takes to join the running ones.
    h.run(0.5);
    const double half_way = glide();
    // The glide gains 1 per millisecond, so 500 ms give at most 500, and 440 leaves room for about
    // three frames of delay. The timer has fired at 300 ms but not yet at 600.
    EXPECT_GT(half_way, 440.0);
    EXPECT_LE(half_way, 500.0);
    EXPECT_EQ(item->property("ticks").toInt(), 1);
    // Real time without frames: nothing moves.
    QTest::qWait(kNoAnswerWait);
    EXPECT_EQ(glide(), half_way);
    EXPECT_EQ(item->property("ticks").toInt(), 1);
    h.run(0.6);
    EXPECT_EQ(glide(), 1000.0);
    // After 1.1 s in all, the timer has fired at 300, 600 and 900 ms, and the glide has stopped at
    // its end value.
    EXPECT_EQ(item->property("ticks").toInt(), 3);

    // A long run with no animation, then one started: it plays from its start.
    h.run(5.0, 0.5);
    QMetaObject::invokeMethod(item.get(), "again");
    h.run(0.25);
    // An animation that counted any of the 5 s before its start would already be past 250.
    EXPECT_GT(glide(), 190.0);
    EXPECT_LE(glide(), 250.0);
}

} // namespace
