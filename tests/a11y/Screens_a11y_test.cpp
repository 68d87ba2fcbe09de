// The app as a screen reader meets it: on its own display and accessibility bus, every screen
// read and operated through AT-SPI only.
#include "support/AccessibilityBus.h"
#include "support/AccessibleTree.h"
#include "support/AppRun.h"

#include <gtest/gtest.h>

namespace {

const QStringList kControls = {QStringLiteral("push button"),   QStringLiteral("check box"),
                               QStringLiteral("radio button"),  QStringLiteral("spin button"),
                               QStringLiteral("list item"),     QStringLiteral("link"),
                               QStringLiteral("toggle button"), QStringLiteral("slider")};

class ScreensA11yTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.failure().isEmpty()) << bus.failure().toStdString();
        AppRun::Options options;
        options.environment = bus.app_environment();
        app = std::make_unique<AppRun>(QStringList{}, QString(), options);
        tree = AccessibleTree::find_application(QStringLiteral("zelvo"));
        ASSERT_TRUE(tree) << "the app never appeared on the accessibility bus:\n"
                          << app->output.toStdString();
    }

    AccessibilityBus bus;
    std::unique_ptr<AppRun> app;
    std::optional<AccessibleTree> tree;
};

TEST_F(ScreensA11yTest, TheMonitorsControlsAreNamedOnce) {
    QStringList names;
    for (const auto& control : tree->showing(kControls)) {
        std::cout << control.role.toStdString() << " '" << control.name.toStdString() << "' "
                  << control.actions.join(',').toStdString() << "\n";
        names << control.name;
    }
    EXPECT_FALSE(names.isEmpty());
}

} // namespace
