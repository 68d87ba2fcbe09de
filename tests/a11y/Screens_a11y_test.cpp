// The app as a screen reader meets it: on its own display and accessibility bus, every screen
// read and operated through AT-SPI only, as a person who cannot see the screen would.
#include "support/A11yAppTest.h"
#include "support/UdpPeer.h"
#include "support/Waits.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace a11y;
using ScreensA11yTest = A11yAppTest;

TEST_F(ScreensA11yTest, TheMonitorReadsItsValuesAndShowsNoNightOverlayByDay) {
    UdpPeer sensor;
    ASSERT_TRUE(sensor.send("t,1,kitchen,21.5\n", port));
    ASSERT_TRUE(sensor.wait_for(1));

    expect_named_once("Monitor");
    EXPECT_FALSE(tree->find(kButton, QStringLiteral("Light the screen")))
        << "the night dimmer's button is in the tree by day";
    bool found = false;
    (void)QTest::qWaitFor(
        [&] {
            for (const QString& text : tree->showing_texts())
                found = found || text.contains(QStringLiteral("21.5 °C"));
            return found;
        },
        kAppWait);
    EXPECT_TRUE(found) << "the kitchen's 21.5 °C is not in the tree: "
                       << tree->showing_texts().join(QStringLiteral(" | ")).toStdString();
}

// Each door of the monitor opens its screen, whose controls are all named, and its back
// control returns. One app start per screen keeps each case short.
struct Door {
    const char* control;
    const char* screen;
};

class DoorsA11yTest : public ScreensA11yTest, public ::testing::WithParamInterface<Door> {};

TEST_P(DoorsA11yTest, OpensItsScreenWhoseControlsAreNamedAndBackReturns) {
    const Door door = GetParam();
    press_and_expect(QString::fromUtf8(door.control), QString::fromUtf8(door.screen));
    expect_named_once(door.screen);
    press_and_expect(QStringLiteral("Back"), QStringLiteral("Zelvo"));
}

INSTANTIATE_TEST_SUITE_P(Monitor, DoorsA11yTest,
                         ::testing::Values(Door{"Settings", "Settings"}, Door{"History", "History"},
                                           Door{"Temperature history", "History"},
                                           Door{"Quiz", "Quiz"}),
                         [](const auto& param) {
                             QString name = QString::fromUtf8(param.param.control);
                             return name.remove(QLatin1Char(' ')).toStdString();
                         });

} // namespace
