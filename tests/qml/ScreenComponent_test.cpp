#include "monitor/Bulbs.h"
#include "monitor/DataBar.h"
#include "monitor/SensorStateWarning.h"
#include "support/TestSupport.h"

#include <memory>

// Every screen component starts once its services are set, says which one is missing
// otherwise, and leaves the frame loop when it ends with its screen.
class ScreenComponentTest : public ::testing::Test {
protected:
    void SetUp() override { s.start(); }
    TestServices s;
};

TEST_F(ScreenComponentTest, StartWithoutServicesNamesWhatIsMissingAndStaysOff) {
    LogCapture log(&s.clock);
    Bulbs bulbs;
    bulbs.set_frame_loop(&s.loop);
    EXPECT_FALSE(bulbs.start());
    EXPECT_FALSE(bulbs.is_started());
    EXPECT_TRUE(log.has(Log::Level::Error, "Bulbs started without its frame loop or data store"))
        << log.dump();

    SensorStateWarning warning;
    warning.set_data_store(s.store.get()); // not what it needs
    EXPECT_FALSE(warning.start());
    EXPECT_TRUE(log.has(Log::Level::Error,
                        "SensorStateWarning started without its frame loop or sensor manager"))
        << log.dump();

    // Completing the services later lets it start.
    bulbs.set_data_store(s.store.get());
    EXPECT_TRUE(bulbs.start());
    EXPECT_TRUE(bulbs.is_started());
}

TEST_F(ScreenComponentTest, StartsOnceAndLeavesTheLoopWhenItEnds) {
    const size_t clients_before = s.loop.client_count();
    auto bar = std::make_unique<DataBar>();
    bar->datastore_type = QStringLiteral("temperature");
    bar->set_label_text(QStringLiteral("0 °C"));
    bar->set_minimum(0.0);
    bar->set_maximum(100.0);
    bar->set_data_store(s.store.get());
    bar->set_frame_loop(&s.loop);
    // Set up as a screen definition does it: completion starts it.
    bar->classBegin();
    bar->componentComplete();
    EXPECT_TRUE(bar->start()); // a second start changes nothing
    EXPECT_EQ(s.loop.client_count(), clients_before + 1);
    s.run(0.1);
    EXPECT_EQ(bar->label_text(), QStringLiteral("21 °C"));

    // A frame after the component ended must not reach it.
    bar.reset();
    EXPECT_EQ(s.loop.client_count(), clients_before);
    s.run(0.1);
}
