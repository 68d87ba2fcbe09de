// The settings screens as a screen reader meets them: every setting reached, read and changed
// through AT-SPI, and the change saved as a touch would save it.
#include "support/A11yAppTest.h"
#include "support/Waits.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace a11y;
using SettingsA11yTest = A11yAppTest;

TEST_F(SettingsA11yTest, ASpinBoxSetThroughItsValueIsTheSavedSetting) {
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
