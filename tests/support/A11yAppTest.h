#pragma once

#include "support/AccessibilityBus.h"
#include "support/AccessibleTree.h"
#include "support/AppRun.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

// The real app started for a screen reader: on a display and accessibility bus of its own, at
// midday (so that the night's dimmer stays away whatever the hour the test runs at), listening
// for readings on a free loopback port, its servers on loopback too. Its tree is read and
// operated through AT-SPI only.
namespace a11y {
inline const QString kButton = QStringLiteral("push button");
inline const QString kScreen = QStringLiteral("panel");
// The roles a person operates; each needs a name of its own and an action.
inline const QStringList kControls = {kButton,
                                      QStringLiteral("check box"),
                                      QStringLiteral("radio button"),
                                      QStringLiteral("spin button"),
                                      QStringLiteral("list item"),
                                      QStringLiteral("link"),
                                      QStringLiteral("toggle button"),
                                      QStringLiteral("slider")};
} // namespace a11y

class A11yAppTest : public ::testing::Test {
protected:
    void SetUp() override;
    // What a case changes before the app starts: its environment, the files in its home.
    virtual void prepare(AppRun::Options& options, const QString& home);

    // The names of the screens showing now, for failure messages.
    std::string screens() const;
    // Presses the control as a screen reader's "activate" does, and waits for the screen.
    void press_and_expect(const QString& control, const QString& screen);
    // Among the showing controls: none without a name or an action, no name twice.
    void expect_named_once(const std::string& where) const;

    AccessibilityBus bus;
    QTemporaryDir home;
    quint16 port = 0;
    std::unique_ptr<AppRun> app;
    std::optional<AccessibleTree> tree;
};
