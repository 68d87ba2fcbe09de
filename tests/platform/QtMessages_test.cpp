#include "platform/QtMessages.h"
#include "support/TestSupport.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryFile>

#include <cstdio>
#include <memory>
#include <unistd.h>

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

// What the process writes to standard error, caught in a file while it lives.
class CaughtStandardError {
public:
    CaughtStandardError() {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        if (m_file.open())
            ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~CaughtStandardError() {
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
    }
    std::string text() {
        std::fflush(stderr);
        return read_file(m_file.fileName()).toStdString();
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};

// A message of each kind, and one in a category of the app's.
void send_each_kind() {
    qDebug("a debug");
    qInfo("an info");
    qWarning("a warning");
    qCritical("a critical one");
    qCWarning(lcSample, "with a category");
}

// An object of a screen whose binding fails at run time, which QML reports as a warning; the
// component's error when it could not be made at all.
std::string make_object_with_failing_binding() {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml\nQtObject {\n    property int size: no_such_name.length\n}\n",
                      QUrl(QStringLiteral("qrc:/qt/qml/Zelvo/scenes/Sample.qml")));
    std::unique_ptr<QObject> object(component.create());
    return object ? std::string() : component.errorString().toStdString();
}
const std::string FAILING_BINDING_WARNING =
    "qrc:/qt/qml/Zelvo/scenes/Sample.qml:3: ReferenceError: no_such_name is not defined";

TEST(QtMessages, EachKindBecomesOneLogLineOfItsLevel) {
    FakeClock clock;
    LogCapture log(&clock);
    {
        QtMessageLog forwarding;
        send_each_kind();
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
    ASSERT_EQ(make_object_with_failing_binding(), "");
    EXPECT_TRUE(log.has(Log::Level::Warning, FAILING_BINDING_WARNING)) << log.dump();
}

// With file logging off no line reaches the log, but Qt's warnings and errors (a broken screen
// among them) still reach standard error, as log lines; its chatter does not.
TEST(QtMessages, WithoutFileLoggingWarningsAndErrorsGoToStandardError) {
    FakeClock clock;
    LogCapture log(&clock, false, true);
    CaughtStandardError caught;
    {
        QtMessageLog forwarding;
        send_each_kind();
        ASSERT_EQ(make_object_with_failing_binding(), "");
    }
    EXPECT_EQ(caught.text(), "22:13:20 - warning - a warning\n"
                             "22:13:20 - error - a critical one\n"
                             "22:13:20 - warning - zelvo.sample: with a category\n"
                             "22:13:20 - warning - " +
                                 FAILING_BINDING_WARNING + "\n");
    EXPECT_TRUE(log.lines().empty()) << log.dump();
}

} // namespace
