#include <QGuiApplication>
#include <gtest/gtest.h>

#include <cstring>

int main(int argc, char** argv) {
    // Listing the tests for CTest must work without any display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("zelvo-tests"));
    return RUN_ALL_TESTS();
}
