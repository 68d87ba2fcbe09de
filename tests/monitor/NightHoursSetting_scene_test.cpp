/*
 * Drives the night hours setting on the real settings screen by clicks and compares what is shown
 * with what is stored. The screen opens on settings without the two hours, so the first texts are
 * defaults. The test then scrolls the setting into sight, steps the hours across midnight and
 * back, and after each click reads both the label and the settings' config. At the end it checks
 * the touch targets and the names given to a screen reader.
 */
#include "support/ScreenHarness.h"

#include <QAccessible>

#include <algorithm>

namespace {

// Flicks the settings page until the named item is in sight, as a finger would.
void scroll_to(ScreenHarness& screen, const char* name) {
    auto* page = screen.find<QQuickItem>(QStringLiteral("SettingsPage"));
    auto* item = screen.find<QQuickItem>(QString::fromLatin1(name));
    ASSERT_TRUE(page && item) << name;
    auto* content = page->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(content, nullptr);
    // Measured against the content and not the window, so the result does not depend on how far
    // the page is scrolled already.
    const double top = item->mapToItem(content, QPointF(0, 0)).y();
    // A page shorter than its view would give a negative limit; zero keeps the bounds of the clamp
    // below in order.
    const double most = std::max(0.0, page->property("contentHeight").toDouble() - page->height());
    // Puts the item a third of the way down the view. With a page 480 high and an item at 900,
    // contentY becomes 900 - 160 = 740, or the end of the page if that comes sooner.
    page->setProperty("contentY", std::clamp(top - page->height() / 3, 0.0, most));
    screen.run(kFrame);
}

double stored(TestServices& s, const char* key) {
    return settings_json(*s.store)["config"][key].get<double>();
}

// The night's two hours on the settings screen: each steps round the clock and is kept in the
// settings' config, where the monitor reads it.
TEST(NightHoursSettingTest, EachHourStepsRoundTheClockIntoTheSettings) {
    TestServices s;
    s.start();
    ScreenHarness screen(s);
    edit_settings(*s.store, [&](json& edited) { // as an older settings file has it
        edited["config"].erase("night_from_hour");
        edited["config"].erase("night_until_hour");
    });
    ASSERT_TRUE(screen.open(QStringLiteral("AppSettings")));
    screen.run(0.1);
    EXPECT_EQ(screen.text("NightFromValue"), "22:00") << "the default";
    EXPECT_EQ(screen.text("NightUntilValue"), "07:00");

    // The rows build on each other and cannot be reordered: the start goes from 22 to 23, to 0 and
    // back to 23, the end from 7 to 6.
    const struct {
        const char* button;
        const char* key;
        double hour;
        const char* shown;
    } steps[] = {
        {"NightFromLater", "night_from_hour", 23, "23:00"},
        {"NightFromLater", "night_from_hour", 0, "00:00"},
        {"NightFromEarlier", "night_from_hour", 23, "23:00"},
        {"NightUntilEarlier", "night_until_hour", 6, "06:00"},
    };
    scroll_to(screen, "NightHoursSetting");
    for (const auto& step : steps) {
        ASSERT_TRUE(screen.click(QString::fromLatin1(step.button))) << step.button;
        EXPECT_EQ(stored(s, step.key), step.hour) << step.button;
        // The key tells which of the two labels the button changes.
        const QString value = QString::fromLatin1(step.key).startsWith("night_from")
                                  ? QStringLiteral("NightFromValue")
                                  : QStringLiteral("NightUntilValue");
        EXPECT_EQ(screen.text(value), QString::fromLatin1(step.shown)) << step.button;
    }
    screen.expect_touch_targets(
        {"NightFromEarlier", "NightFromLater", "NightUntilEarlier", "NightUntilLater"});
    // What a screen reader says for each: a name of its own.
    QAccessible::setActive(true);
    const std::pair<const char*, const char*> names[] = {
        {"NightFromEarlier", "Dim from: an hour earlier"},
        {"NightFromLater", "Dim from: an hour later"},
        {"NightUntilEarlier", "Light again at: an hour earlier"},
        {"NightUntilLater", "Light again at: an hour later"},
        {"NightFrom", "Dim from"},
        {"NightUntil", "Light again at"},
    };
    for (const auto& [object, name] : names) {
        QAccessibleInterface* face = screen.accessible(QString::fromLatin1(object));
        ASSERT_NE(face, nullptr) << object;
        EXPECT_EQ(face->text(QAccessible::Name).toStdString(), name);
    }
    // The switch is global to the process, so it is turned off again for the tests that follow.
    QAccessible::setActive(false);
}

} // namespace
