#include "monitor/AnimatedMascot.h"
#include "monitor/Bulbs.h"
#include "monitor/DataBar.h"
#include "monitor/SensorStateWarning.h"
#include "navigation/SwitchScene.h"
#include "support/ScriptedMood.h"
#include "support/TestSupport.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>

// Every logic component starts once its services are set, names what is missing otherwise,
// and takes part in the frame loop from its start until it ends.
class LogicComponentTest : public ::testing::Test {
protected:
    void SetUp() override { s.start(); }
    TestServices s;
};

TEST_F(LogicComponentTest, StartWithoutServicesNamesWhatIsMissingAndStaysOff) {
    LogCapture log(&s.clock);
    Bulbs bulbs;
    EXPECT_FALSE(bulbs.start());
    EXPECT_FALSE(bulbs.is_started());
    EXPECT_TRUE(log.has(Log::Level::Error, "Bulbs started without its frame loop and data store"))
        << log.dump();

    SensorStateWarning warning;
    warning.set_frame_loop(&s.loop);
    EXPECT_FALSE(warning.start());
    EXPECT_TRUE(log.has(Log::Level::Error, "SensorStateWarning started without its sensor manager"))
        << log.dump();

    AnimatedMascot mascot;
    mascot.set_frame_loop(&s.loop);
    mascot.set_data_store(s.store.get());
    EXPECT_FALSE(mascot.start());
    EXPECT_TRUE(
        log.has(Log::Level::Error, "AnimatedMascot started without its clock and random source"))
        << log.dump();
    EXPECT_EQ(s.loop.client_count(), 0u);

    // Completing the services later lets it start.
    bulbs.set_frame_loop(&s.loop);
    bulbs.set_data_store(s.store.get());
    EXPECT_TRUE(bulbs.start());
    EXPECT_TRUE(bulbs.is_started());
}

TEST_F(LogicComponentTest, TakesPartInTheLoopItWasGivenUntilItEnds) {
    const size_t clients_before = s.loop.client_count();
    auto bar = std::make_unique<DataBar>();
    bar->datastore_type = QStringLiteral("temperature");
    bar->set_label_text(QStringLiteral("0 °C"));
    bar->set_minimum(0.0);
    bar->set_maximum(100.0);
    bar->set_data_store(s.store.get());
    bar->set_frame_loop(&s.loop);
    // Before completion it is no client: a half-set-up component never runs.
    EXPECT_EQ(s.loop.client_count(), clients_before);
    // Set up as a screen definition does it: completion starts it.
    bar->classBegin();
    bar->componentComplete();
    EXPECT_TRUE(bar->start()); // a second start changes nothing
    EXPECT_EQ(s.loop.client_count(), clients_before + 1);
    s.store->store_measurement("temperature", "kitchen", 1, 21.0, s.clock.unix_time(), false);
    s.run(0.1);
    EXPECT_EQ(bar->label_text(), QStringLiteral("21 °C"));

    // Handed to another loop, it leaves the first one and runs on the second.
    FrameLoop other;
    bar->set_frame_loop(&other);
    EXPECT_EQ(s.loop.client_count(), clients_before);
    EXPECT_EQ(other.client_count(), 1u);
    bar->set_frame_loop(&s.loop);
    EXPECT_EQ(other.client_count(), 0u);

    // A frame after the component ended must not reach it.
    bar.reset();
    EXPECT_EQ(s.loop.client_count(), clients_before);
    s.run(0.1);
}

// A replaced screen lingers until its deferred delete: leaving it stops at once and for good
// what the component registered, its frames, its FrameTimers and the QML timers and animations
// listed with it; a later loop or start does not bring it back.
TEST_F(LogicComponentTest, LeavingItsScreenStopsWhatItRegisteredForGood) {
    const size_t clients_before = s.loop.client_count();
    DataBar bar;
    bar.datastore_type = QStringLiteral("temperature");
    bar.set_data_store(s.store.get());
    bar.set_frame_loop(&s.loop);
    ASSERT_TRUE(bar.start());
    ScriptedMood fine;
    SwitchScene lock;
    lock.set_is_blockable(true);
    lock.set_state_machine(&fine);
    lock.set_data_store(s.store.get());
    lock.set_frame_loop(&s.loop);
    ASSERT_TRUE(lock.start());
    lock.set_block_time(3600, 0, 1.0);

    QQmlEngine engine;
    QQmlComponent definition(&engine);
    definition.setData("import QtQml\nTimer { interval: 10; repeat: true; running: true }\n",
                       QUrl(QStringLiteral("qrc:/LeavingTimer.qml")));
    std::unique_ptr<QObject> timer(definition.create());
    ASSERT_TRUE(timer) << definition.errorString().toStdString();
    QObject plain;
    plain.setObjectName(QStringLiteral("plain"));
    LogCapture log(&s.clock);
    QQmlListProperty<QObject> listed = bar.stops_with_screen();
    listed.append(&listed, timer.get());
    listed.append(&listed, &plain);
    EXPECT_EQ(listed.count(&listed), 1);
    EXPECT_TRUE(log.has(Log::Level::Warning,
                        "DataBar cannot stop plain with its screen: it has no running property"))
        << log.dump();

    s.run(2.0, 0.5);
    EXPECT_DOUBLE_EQ(lock.elapsed_blocked_time(), 2.0);
    EXPECT_EQ(s.loop.client_count(), clients_before + 1);
    bar.leave_screen();
    lock.leave_screen();
    EXPECT_EQ(s.loop.client_count(), clients_before);
    EXPECT_FALSE(lock.blocked_timer()->is_running());
    EXPECT_FALSE(timer->property("running").toBool());
    s.run(2.0, 0.5);
    EXPECT_DOUBLE_EQ(lock.elapsed_blocked_time(), 2.0);

    FrameLoop other;
    bar.set_frame_loop(&other);
    lock.set_frame_loop(&other);
    EXPECT_EQ(other.client_count(), 0u);
    for (int i = 0; i < 4; ++i)
        other.frame(0.5);
    EXPECT_DOUBLE_EQ(lock.elapsed_blocked_time(), 2.0);

    DataBar left_unstarted;
    left_unstarted.set_data_store(s.store.get());
    left_unstarted.set_frame_loop(&s.loop);
    left_unstarted.leave_screen();
    EXPECT_FALSE(left_unstarted.start());
    EXPECT_EQ(s.loop.client_count(), clients_before);
}
