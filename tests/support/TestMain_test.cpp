#include "support/ExpectQtWarnings.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>

// The test main's message handler: what it lets through and what fails the running test.

TEST(QtWarningsGate, AStrayWarningFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(qWarning("stray warning"), "Qt warning: stray warning");
    EXPECT_NONFATAL_FAILURE(qCritical("stray critical"), "Qt critical message: stray critical");
}

TEST(QtWarningsGate, DebugAndInfoPass) {
    qDebug("a debug line");
    qInfo("an info line");
}

TEST(QtWarningsGate, AnErrorInAScreensQmlFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            QQmlEngine engine;
            QQmlComponent component(&engine);
            component.setData("import QtQml\nQtObject { property int n: no_such_name.length }\n",
                              QUrl(QStringLiteral("qrc:/qt/qml/Zelvo/scenes/Sample.qml")));
            std::unique_ptr<QObject> object(component.create());
        },
        "Sample.qml:2: ReferenceError: no_such_name is not defined");
}

TEST(QtWarningsGate, AGuardPassesWhatItExpectsAndOnlyThat) {
    {
        ExpectQtWarnings outer(QStringLiteral("^outer"));
        ExpectQtWarnings inner(QStringLiteral("^inner \\d+$"));
        qWarning("inner 1");
        qWarning("inner 2");
        qWarning("outer one");
        EXPECT_EQ(inner.hits(), 2);
        EXPECT_EQ(outer.hits(), 1);
        EXPECT_NONFATAL_FAILURE(qWarning("inner x"), "Qt warning: inner x");
    }
    // The guards have ended.
    EXPECT_NONFATAL_FAILURE(qWarning("inner 3"), "Qt warning: inner 3");
}

TEST(QtWarningsGate, AGuardThatSeesNothingFails) {
    EXPECT_NONFATAL_FAILURE({ ExpectQtWarnings guard(QStringLiteral("never printed")); },
                            "expected a Qt warning matching \"never printed\", none came");
    ExpectQtWarnings optional(QStringLiteral("may not come"), false);
}
