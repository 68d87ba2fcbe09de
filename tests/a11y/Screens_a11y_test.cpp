// The app as a screen reader meets it: on its own display and accessibility bus, every screen
// read and operated through AT-SPI only, as a person who cannot see the screen would.
#include "support/AccessibilityBus.h"
#include "support/AccessibleTree.h"
#include "support/AppRun.h"
#include "support/UdpPeer.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <map>

namespace {

const QString kButton = QStringLiteral("push button");
const QString kScreen = QStringLiteral("panel");
const QStringList kControls = {kButton,
                               QStringLiteral("check box"),
                               QStringLiteral("radio button"),
                               QStringLiteral("spin button"),
                               QStringLiteral("list item"),
                               QStringLiteral("link"),
                               QStringLiteral("toggle button"),
                               QStringLiteral("slider")};

quint16 free_udp_port() {
    QUdpSocket probe;
    return probe.bind(QHostAddress::LocalHost, 0) ? probe.localPort() : 0;
}

class ScreensA11yTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.failure().isEmpty()) << bus.failure().toStdString();
        port = free_udp_port();
        AppRun::Options options;
        options.environment = bus.app_environment();
        // Midday, so that the night's dimmer stays away whatever the hour the test runs at.
        options.wrapper = {QStringLiteral("faketime"), QStringLiteral("-f"),
                           QStringLiteral("@2026-06-15 12:00:00")};
        app = std::make_unique<AppRun>(
            QStringList{QStringLiteral("--udp-port"), QString::number(port)}, QString(), options);
        tree = AccessibleTree::find_application(QStringLiteral("zelvo"));
        ASSERT_TRUE(tree) << "the app never appeared on the accessibility bus:\n"
                          << app->output.toStdString();
        ASSERT_TRUE(tree->wait_for(kScreen, QStringLiteral("Zelvo"))) << screens();
    }

    std::string screens() const {
        std::string names;
        for (const auto& object : tree->objects())
            if (object.showing && object.role == kScreen)
                names += " '" + object.name.toStdString() + "'";
        return "showing screens:" + names;
    }

    // Presses the control as a screen reader's "activate" does, and waits for the screen.
    void press_and_expect(const QString& control, const QString& screen) {
        const auto button = tree->wait_for(kButton, control);
        ASSERT_TRUE(button) << "no control '" << control.toStdString() << "'; " << screens();
        ASSERT_TRUE(AccessibleTree::do_action(*button, QStringLiteral("Press")));
        ASSERT_TRUE(tree->wait_for(kScreen, screen))
            << "'" << control.toStdString() << "' did not open '" << screen.toStdString() << "'; "
            << screens();
    }

    // Among the showing controls: none without a name, no name twice.
    void expect_named_once(const std::string& where) const {
        std::map<QString, int> seen;
        for (const auto& control : tree->showing(kControls)) {
            EXPECT_FALSE(control.name.trimmed().isEmpty())
                << where << ": a " << control.role.toStdString() << " without a name";
            if (!control.name.isEmpty() && ++seen[control.name] == 2)
                ADD_FAILURE() << where << ": two controls named '" << control.name.toStdString()
                              << "'";
            EXPECT_FALSE(control.actions.isEmpty())
                << where << ": '" << control.name.toStdString() << "' has no action";
        }
    }

    AccessibilityBus bus;
    quint16 port = 0;
    std::unique_ptr<AppRun> app;
    std::optional<AccessibleTree> tree;
};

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

TEST_F(ScreensA11yTest, ASpinBoxSetThroughItsValueIsTheSavedSetting) {
    press_and_expect(QStringLiteral("Settings"), QStringLiteral("Settings"));
    const auto cold = tree->wait_for(QStringLiteral("spin button"), QStringLiteral("Cold below"));
    ASSERT_TRUE(cold);
    const auto range = AccessibleTree::value(*cold);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->minimum, 0.0);
    EXPECT_EQ(range->maximum, 30.0);
    EXPECT_EQ(range->step, 0.5);
    ASSERT_TRUE(AccessibleTree::set_value(*cold, 17.5));
    press_and_expect(QStringLiteral("Back"), QStringLiteral("Zelvo"));

    QJsonObject thresholds;
    (void)QTest::qWaitFor(
        [&] {
            QFile file(app->data_dir() + QStringLiteral("/settings.json"));
            if (!file.open(QIODevice::ReadOnly))
                return false;
            thresholds = QJsonDocument::fromJson(file.readAll())
                             .object()[QStringLiteral("config")]
                             .toObject()[QStringLiteral("thresholds")]
                             .toObject();
            return thresholds[QStringLiteral("cold_th")].toDouble() == 17.5;
        },
        kAppWait);
    EXPECT_EQ(thresholds[QStringLiteral("cold_th")].toDouble(), 17.5);
}

} // namespace
