// The settings screens as a screen reader meets them: every setting reached, read and changed
// through AT-SPI, and the change saved as a touch would save it.
#include "support/A11yAppTest.h"
#include "support/UdpPeer.h"
#include "support/Waits.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

namespace {

using namespace a11y;

const QString kSpinBox = QStringLiteral("spin button");
const QString kCheckBox = QStringLiteral("check box");
const QString kListItem = QStringLiteral("list item");

class SettingsA11yTest : public A11yAppTest {
protected:
    // The settings record once `done` holds for it (bounded by kAppWait): saves are written
    // off the app's frame loop.
    QJsonObject saved_settings(const std::function<bool(const QJsonObject&)>& done) const {
        QJsonObject settings;
        (void)QTest::qWaitFor(
            [&] {
                QFile file(app->data_dir() + QStringLiteral("/settings.json"));
                if (!file.open(QIODevice::ReadOnly))
                    return false;
                settings = QJsonDocument::fromJson(file.readAll()).object();
                return done(settings);
            },
            kAppWait);
        return settings;
    }
    static QJsonObject config(const QJsonObject& settings) {
        return settings[QStringLiteral("config")].toObject();
    }
    static QJsonObject thresholds(const QJsonObject& settings) {
        return config(settings)[QStringLiteral("thresholds")].toObject();
    }
    // The first object with this role and name, shown or scrolled out of the window (bounded by
    // kAppWait): a spin box below the fold is operated through AT-SPI all the same.
    std::optional<AccessibleTree::Object> control(const QString& role, const QString& name) const {
        std::optional<AccessibleTree::Object> found;
        (void)QTest::qWaitFor(
            [&] {
                for (const auto& object : tree->objects())
                    if (object.role == role && object.name == name) {
                        found = object;
                        return true;
                    }
                return false;
            },
            kAppWait);
        return found;
    }
    // Spin boxes, check boxes, radios, list items and links are never part of a hidden dialog:
    // each needs a name of its own and an action wherever on the page it stands.
    void expect_settings_named_once(const std::string& where) const {
        std::map<QString, int> seen;
        for (const auto& object : tree->objects()) {
            if (object.role != kSpinBox && object.role != kCheckBox && object.role != kListItem &&
                object.role != QStringLiteral("radio button") &&
                object.role != QStringLiteral("link"))
                continue;
            EXPECT_FALSE(object.name.trimmed().isEmpty())
                << where << ": a " << object.role.toStdString() << " without a name";
            if (++seen[object.name] == 2)
                ADD_FAILURE() << where << ": two controls named '" << object.name.toStdString()
                              << "'";
            EXPECT_FALSE(object.actions.isEmpty())
                << where << ": '" << object.name.toStdString() << "' has no action";
        }
        EXPECT_FALSE(seen.empty()) << where << ": no settings at all";
    }
    // Waits (bounded by kAppWait) until a showing text holds `part`.
    bool shows_text(const QString& part) const {
        return QTest::qWaitFor(
            [&] {
                for (const QString& text : tree->showing_texts())
                    if (text.contains(part))
                        return true;
                return false;
            },
            kAppWait);
    }
    std::string texts() const {
        return tree->showing_texts().join(QStringLiteral(" | ")).toStdString();
    }
    // A spin box's range and step, as its value interface gives them.
    static void expect_range(const AccessibleTree::Object& box, double minimum, double maximum,
                             double step) {
        const auto value = AccessibleTree::value(box);
        ASSERT_TRUE(value) << "'" << box.name.toStdString() << "' has no value";
        EXPECT_EQ(value->minimum, minimum) << box.name.toStdString();
        EXPECT_EQ(value->maximum, maximum) << box.name.toStdString();
        EXPECT_DOUBLE_EQ(value->step, step) << box.name.toStdString();
    }
    // The spin box's value once it is `wanted` (bounded by kAppWait), else its last value.
    double value_when(const AccessibleTree::Object& box, double wanted) const {
        double current = NAN;
        (void)QTest::qWaitFor(
            [&] {
                const auto value = AccessibleTree::value(box);
                current = value ? value->current : NAN;
                return current == wanted;
            },
            kAppWait);
        return current;
    }
};

TEST_F(SettingsA11yTest, ASpinBoxSetThroughItsValueIsTheSavedSetting) {
    press_and_expect(QStringLiteral("Settings"), QStringLiteral("Settings"));
    const auto cold = control(kSpinBox, QStringLiteral("Cold below"));
    ASSERT_TRUE(cold);
    expect_range(*cold, 0, 30, 0.5);
    EXPECT_EQ(value_when(*cold, 19), 19.0) << "the default threshold";
    ASSERT_TRUE(AccessibleTree::set_value(*cold, 17.5));
    EXPECT_EQ(value_when(*cold, 17.5), 17.5);
    // Off the steps and out of the range, as no finger could set it: the nearest it can hold.
    const auto hot = control(kSpinBox, QStringLiteral("Hot above"));
    ASSERT_TRUE(hot);
    ASSERT_TRUE(AccessibleTree::set_value(*hot, 25.3));
    EXPECT_EQ(value_when(*hot, 25.5), 25.5);
    const auto household = control(kSpinBox, QStringLiteral("People living here"));
    ASSERT_TRUE(household);
    ASSERT_TRUE(AccessibleTree::set_value(*household, 99));
    EXPECT_EQ(value_when(*household, 20), 20.0);
    press_and_expect(QStringLiteral("Back"), QStringLiteral("Zelvo"));

    const QJsonObject settings = saved_settings(
        [](const QJsonObject& s) { return thresholds(s)[QStringLiteral("cold_th")] == 17.5; });
    EXPECT_EQ(thresholds(settings)[QStringLiteral("cold_th")].toDouble(), 17.5);
    EXPECT_EQ(thresholds(settings)[QStringLiteral("hot_th")].toDouble(), 25.5);
    EXPECT_EQ(config(settings)[QStringLiteral("household_size")].toDouble(), 20.0);
}

// Every control named once; a spin box's own Increase and Decrease and a check box's Toggle
// change the setting itself, which the file holds after going back.
TEST_F(SettingsA11yTest, TheAppSettingsAreNamedReadAndOperatedAsByTouch) {
    press_and_expect(QStringLiteral("Settings"), QStringLiteral("Settings"));
    ASSERT_TRUE(control(kSpinBox, QStringLiteral("Cold below")));
    expect_named_once("app settings");
    expect_settings_named_once("app settings");
    for (const auto& object : tree->objects())
        EXPECT_TRUE(object.name != QStringLiteral("Close") &&
                    object.name != QStringLiteral("Sending the data…") &&
                    object.name != QStringLiteral("Upload progress"))
            << "the hidden '" << object.name.toStdString() << "' is in the tree";
    EXPECT_TRUE(shows_text(QStringLiteral("Not sent since the app started"))) << texts();

    const auto power = control(kSpinBox, QStringLiteral("High power use"));
    ASSERT_TRUE(power);
    const auto before = AccessibleTree::value(*power);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->step, 10.0);
    ASSERT_TRUE(AccessibleTree::do_action(*power, QStringLiteral("Increase")));
    EXPECT_EQ(value_when(*power, before->current + 10), before->current + 10);
    const auto water = control(kSpinBox, QStringLiteral("High water use"));
    ASSERT_TRUE(water);
    const auto water_before = AccessibleTree::value(*water);
    ASSERT_TRUE(water_before);
    ASSERT_TRUE(AccessibleTree::do_action(*water, QStringLiteral("Decrease")));
    EXPECT_EQ(value_when(*water, water_before->current - 0.5), water_before->current - 0.5);

    // The night's hours step round the clock.
    const auto dim = control(kSpinBox, QStringLiteral("Dim from"));
    ASSERT_TRUE(dim);
    expect_range(*dim, 0, 23, 1);
    ASSERT_TRUE(AccessibleTree::set_value(*dim, 23));
    EXPECT_EQ(value_when(*dim, 23), 23.0);
    ASSERT_TRUE(AccessibleTree::do_action(*dim, QStringLiteral("Increase")));
    EXPECT_EQ(value_when(*dim, 0), 0.0);

    // A setting below the fold scrolls into sight when a screen reader's focus moves to it.
    const auto trash = control(kSpinBox, QStringLiteral("Very much trash"));
    ASSERT_TRUE(trash);
    EXPECT_FALSE(trash->showing) << "the page is taller than the window; this is at its foot";
    ASSERT_TRUE(AccessibleTree::do_action(*trash, QStringLiteral("SetFocus")))
        << "actions: " << trash->actions.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(tree->wait_for(kSpinBox, QStringLiteral("Very much trash")));

    const auto logs = control(kCheckBox, QStringLiteral("Include the app's log"));
    ASSERT_TRUE(logs);
    ASSERT_TRUE(AccessibleTree::do_action(*logs, QStringLiteral("Toggle")));
    press_and_expect(QStringLiteral("Back"), QStringLiteral("Zelvo"));

    const QJsonObject settings = saved_settings(
        [](const QJsonObject& s) { return config(s)[QStringLiteral("upload_logs")] == true; });
    EXPECT_EQ(config(settings)[QStringLiteral("upload_logs")], true);
    EXPECT_EQ(thresholds(settings)[QStringLiteral("energyc_high_th")].toDouble(),
              before->current + 10);
    EXPECT_EQ(config(settings)[QStringLiteral("night_from_hour")].toDouble(), 0.0);
}

// A sensor is chosen from the list as by a tap; its page reads its latest reading, and its
// controls, now enabled, are named once.
TEST_F(SettingsA11yTest, ASensorChosenFromTheListOpensItsPage) {
    UdpPeer sensor;
    ASSERT_TRUE(sensor.send("t,1,kitchen,21.5\n", port));
    ASSERT_TRUE(sensor.wait_for(1));
    press_and_expect(QStringLiteral("Settings"), QStringLiteral("Settings"));
    press_and_expect(QStringLiteral("Sensor settings"), QStringLiteral("Sensors"));
    EXPECT_TRUE(shows_text(QStringLiteral("Choose a sensor from the list"))) << texts();

    const auto kitchen = control(kListItem, QStringLiteral("kitchen"));
    ASSERT_TRUE(kitchen) << "no list item for the sensor";
    ASSERT_TRUE(AccessibleTree::do_action(*kitchen, QStringLiteral("Press")))
        << "actions: " << kitchen->actions.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(shows_text(QStringLiteral("Temperature 21.5 °C"))) << texts();
    EXPECT_FALSE(texts().find("Choose a sensor from the list") != std::string::npos) << texts();
    expect_named_once("sensor settings");
    expect_settings_named_once("sensor settings");

    const auto correction = control(kSpinBox, QStringLiteral("Temperature correction"));
    ASSERT_TRUE(correction);
    expect_range(*correction, -10, 10, 0.1);
}

} // namespace
