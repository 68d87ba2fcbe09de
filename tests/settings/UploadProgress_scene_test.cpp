#include "support/ScreenHarness.h"

#include <QFile>
#include <QQuickItem>
#include <QTemporaryDir>

using nlohmann::json;

namespace {

// The overlay alone on a small screen of its own, over the test's store and fake clock.
class UploadProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.start();
        QFile scene(dir.filePath(QStringLiteral("ProgressOnly.qml")));
        ASSERT_TRUE(scene.open(QIODevice::WriteOnly));
        scene.write("import QtQuick\nimport Zelvo\n"
                    "Rectangle { width: 800; height: 480; color: \"white\"\n"
                    "    UploadProgressRoot {}\n}\n");
        scene.close();
        harness = std::make_unique<ScreenHarness>(s);
        harness->set_scenes_folder(dir.path() + QStringLiteral("/"));
        ASSERT_TRUE(harness->open(QStringLiteral("ProgressOnly")));
        overlay = harness->find<QQuickItem>(QStringLiteral("UploadProgressOverlay"));
        ASSERT_NE(overlay, nullptr);
    }

    double bar() const { return overlay->property("value").toDouble(); }
    // The share of the bar's track that its fill covers, in percent.
    double fill_percent() const {
        auto* track = harness->find<QQuickItem>(QStringLiteral("UploadProgressBar"));
        auto* fill = harness->find<QQuickItem>(QStringLiteral("UploadProgressFill"));
        return track && fill && track->width() > 0 ? fill->width() / track->width() * 100 : -1;
    }
    void show() { overlay->setProperty("shown", true); }
    // As an upload writes it once its request is on the way.
    void request_sent(qint64 bytes, double observed_speed) {
        s.store->note_upload_started("data", bytes, s.clock.tick_msecs());
        s.store->note_upload_speed(observed_speed);
    }

    TestServices s;
    QTemporaryDir dir;
    std::unique_ptr<ScreenHarness> harness;
    QQuickItem* overlay = nullptr;
};

TEST_F(UploadProgressTest, TheBarRunsFromZeroToAHundredAtTheLastMeasuredSpeed) {
    EXPECT_FALSE(harness->shown(QStringLiteral("UploadProgressOverlay")));
    show();
    harness->run(kFrame);
    EXPECT_TRUE(harness->shown(QStringLiteral("UploadProgressBar")));

    // No request sent yet: the bar waits at 0 however long it takes.
    ASSERT_EQ(s.store->upload_progress()["started_at_ms"], 0);
    harness->run(3.0);
    EXPECT_EQ(bar(), 0.0);
    EXPECT_EQ(fill_percent(), 0.0);

    // 300 kB at 150 kB/s: the estimate says 2 s.
    request_sent(300 * 1024, 150.0);
    const std::pair<double, double> table[] = {
        {0.5, 25.0}, {1.0, 75.0}, {0.5, 100.0}, {5.0, 100.0}};
    for (const auto& [seconds, expected] : table) {
        harness->run(seconds);
        EXPECT_NEAR(bar(), expected, 1e-9) << "after another " << seconds << " s";
        EXPECT_NEAR(fill_percent(), expected, 0.5);
    }
    EXPECT_EQ(harness->text(QStringLiteral("UploadProgressPercent")), "100 %");

    // The next file, four times as big and measured faster: 8 s to go.
    request_sent(2400 * 1024, 300.0);
    harness->run(2.0);
    EXPECT_NEAR(bar(), 25.0, 1e-9);
}

TEST_F(UploadProgressTest, AbortOnlyHidesTheOverlayAndShowingAgainStartsAtZero) {
    show();
    request_sent(150 * 1024, 150.0);
    harness->run(0.5);
    ASSERT_NEAR(bar(), 50.0, 1e-9);
    const json before = s.store->upload_progress();

    ASSERT_TRUE(harness->click(QStringLiteral("UploadProgressHideButton")));
    harness->run(kFrame);
    EXPECT_FALSE(overlay->property("shown").toBool());
    EXPECT_FALSE(harness->shown(QStringLiteral("UploadProgressOverlay")));
    EXPECT_EQ(s.store->upload_progress(), before) << "the upload's record is left alone";
    harness->run(1.0);
    EXPECT_NEAR(bar(), 50.0, 1e-9) << "a hidden bar does not move";

    show();
    EXPECT_EQ(bar(), 0.0) << "the overlay starts at 0";
    harness->run(kFrame);
    EXPECT_EQ(bar(), 100.0) << "then follows the record again";
}

} // namespace
