#include "support/TestMain.h"
#include "support/AnimationClock.h"
#include "support/ExpectQtWarnings.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// Any Qt warning, critical or fatal message fails the test that caused it: a QML binding that
// throws, an unknown property, an image that does not load all print a warning and carry on,
// so without this a broken screen passes every test that does not look at the broken part.
struct QtWarningsGate {
    // Qt-internal messages that say nothing about the app's code or QML. Keep it short; each
    // entry says why it may pass.
    static inline const char* const ALLOWED[] = {
        // A machine without a login session (CI, containers): Qt falls back to a private
        // folder of its own, which the tests never use.
        "^QStandardPaths: XDG_RUNTIME_DIR not set",
        // No sound server on a test machine: sound effects stay silent, which no test hears.
        "^PulseAudioService: pa_context_connect\\(\\) failed$",
        "^No audio device detected$",
    };

    static inline std::mutex mutex;
    static inline std::vector<ExpectQtWarnings*> guards;
    static inline QtMessageHandler previous = nullptr;
    static inline bool tests_done = false;
    static inline int late = 0;

    static bool allowed(const QString& message) {
        for (const char* pattern : ALLOWED)
            if (QRegularExpression(QString::fromLatin1(pattern)).match(message).hasMatch())
                return true;
        return false;
    }

    // True when a live guard expects the message (the innermost that matches counts it).
    static bool expected(const QString& message) {
        std::lock_guard lock(mutex);
        for (auto it = guards.rbegin(); it != guards.rend(); ++it)
            if ((*it)->m_pattern.match(message).hasMatch()) {
                ++(*it)->m_hits;
                return true;
            }
        return false;
    }

    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        previous(type, context, message); // printed as usual, so the output shows it in place
        if (type == QtDebugMsg || type == QtInfoMsg || type == QtFatalMsg)
            return; // a fatal message aborts the process anyway
        if (expected(message) || allowed(message))
            return;
        if (tests_done) {
            ++late;
            return;
        }
        std::string where;
        if (context.file)
            where = std::string(" (at ") + context.file + ":" + std::to_string(context.line) + ")";
        ADD_FAILURE() << "Qt " << (type == QtWarningMsg ? "warning" : "critical message") << ": "
                      << message.toStdString() << where;
    }
};

ExpectQtWarnings::ExpectQtWarnings(const QString& pattern, bool required)
    : m_pattern(pattern), m_required(required) {
    EXPECT_TRUE(m_pattern.isValid()) << pattern.toStdString();
    std::lock_guard lock(QtWarningsGate::mutex);
    QtWarningsGate::guards.push_back(this);
}

ExpectQtWarnings::~ExpectQtWarnings() {
    {
        std::lock_guard lock(QtWarningsGate::mutex);
        std::erase(QtWarningsGate::guards, this);
    }
    if (m_required && m_hits == 0)
        ADD_FAILURE() << "expected a Qt warning matching \"" << m_pattern.pattern().toStdString()
                      << "\", none came";
}

static std::vector<std::function<void()>>& cleanups_at_tests_end() {
    static std::vector<std::function<void()>> cleanups;
    return cleanups;
}

void at_tests_end(std::function<void()> cleanup) {
    cleanups_at_tests_end().push_back(std::move(cleanup));
}

int main(int argc, char** argv) {
    // Listing the tests for CTest must work without any display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QtWarningsGate::previous = qInstallMessageHandler(QtWarningsGate::handle);
    ::testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        QGuiApplication app(argc, argv);
        QGuiApplication::setApplicationName(QStringLiteral("zelvo-tests"));
        AnimationClock::instance();
        result = RUN_ALL_TESTS();
        for (auto& cleanup : cleanups_at_tests_end())
            cleanup();
        QtWarningsGate::tests_done = true;
    }
    if (QtWarningsGate::late > 0) {
        std::fprintf(stderr, "%d Qt warning(s) after the last test (shown above)\n",
                     QtWarningsGate::late);
        return 1;
    }
    return result;
}
