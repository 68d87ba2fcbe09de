#include "monitor/AnimatedMascot.h"
#include "monitor/Bulbs.h"
#include "monitor/DataBar.h"
#include "monitor/SensorStateWarning.h"
#include "support/TestSupport.h"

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
