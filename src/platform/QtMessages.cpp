#include "platform/QtMessages.h"

#include "platform/Log.h"
#include "platform/Text.h"

#include <QString>
#include <QStringList>

namespace {

void forward_to_log(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::string line = qt_message_line(context, text);
    if (!Log::file_logging()) {
        // No log to read them in: the warnings and errors go to the error output, so that a
        // broken screen is not silent.
        if (type == QtWarningMsg)
            Log::error_output(Log::Level::Warning, line);
        else if (type == QtCriticalMsg || type == QtFatalMsg)
            Log::error_output(Log::Level::Error, line);
        return;
    }
    switch (type) {
    case QtDebugMsg:
    case QtInfoMsg:
        Log::debug(line);
        break;
    case QtWarningMsg:
        Log::warning(line);
        break;
    case QtCriticalMsg:
    case QtFatalMsg: // Qt aborts once the handler returns
        Log::error(line);
        break;
    }
}

} // namespace

std::string qt_message_line(const QMessageLogContext& context, const QString& text) {
    QStringList parts = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& part : parts)
        part = part.trimmed();
    parts.removeAll(QString());
    QString line = parts.join(QLatin1Char(' '));
    const char* category = context.category;
    if (category && qstrcmp(category, "default") != 0)
        line = QString::fromUtf8(category) + QStringLiteral(": ") + line;
    return to_std(line);
}

QtMessageHandler install_qt_message_log() {
    return qInstallMessageHandler(forward_to_log);
}
