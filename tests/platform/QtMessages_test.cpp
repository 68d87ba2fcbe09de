#include "platform/QtMessages.h"
#include "support/TestSupport.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>

namespace {

Q_LOGGING_CATEGORY(lcSample, "zelvo.sample")

// The app's forwarding, installed for one test; the test main's handler comes back after.
class QtMessageLog {
public:
    QtMessageLog() : m_previous(install_qt_message_log()) {}
    ~QtMessageLog() { qInstallMessageHandler(m_previous); }

private:
    QtMessageHandler m_previous;
};

TEST(QtMessages, EachKindBecomesOneLogLineOfItsLevel) {
    FakeClock clock;
    LogCapture log(&clock);
    {
        QtMessageLog forwarding;
        qDebug("a debug");
        qInfo("an info");
        qWarning("a warning");
        qCritical("a critical one");
        qCWarning(lcSample, "with a category");
        qWarning("first line\nsecond line\n");
    }
    qDebug("after the test: not forwarded");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "22:13:20 - debug - a debug",
                               "22:13:20 - debug - an info",
                               "22:13:20 - warning - a warning",
                               "22:13:20 - error - a critical one",
                               "22:13:20 - warning - zelvo.sample: with a category",
                               "22:13:20 - warning - first line second line",
                           }));
}

TEST(QtMessages, DebugLinesFollowTheDebugSwitch) {
    FakeClock clock;
    LogCapture log(&clock, true, false);
    QtMessageLog forwarding;
    qDebug("hidden");
    qWarning("shown");
    EXPECT_EQ(log.lines(), std::vector<std::string>{"22:13:20 - warning - shown"});
}

TEST(QtMessages, AQmlErrorAtRunTimeIsAWarningLine) {
    FakeClock clock;
    LogCapture log(&clock);
    QtMessageLog forwarding;
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml\nQtObject {\n    property int size: no_such_name.length\n}\n",
                      QUrl(QStringLiteral("qrc:/qt/qml/Zelvo/scenes/Sample.qml")));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_TRUE(log.has(Log::Level::Warning, "qrc:/qt/qml/Zelvo/scenes/Sample.qml:3: "
                                             "ReferenceError: no_such_name is not defined"))
        << log.dump();
}

} // namespace
