#pragma once

#include <QtGlobal>

#include <string>

// Qt's own messages (QML errors and warnings among them) as one log line each: warnings as
// warning lines, critical and fatal ones as error lines, debug and info as debug lines. While
// file logging is off the warning and error lines go to standard error instead.
// Returns the handler it replaced.
QtMessageHandler install_qt_message_log();

// The line a Qt message becomes: its category (when not the default one) and text, on one line.
std::string qt_message_line(const QMessageLogContext& context, const QString& text);
