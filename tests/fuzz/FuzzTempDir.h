#pragma once

#include <QDir>
#include <QString>

// A QTemporaryDir template in memory where the system has it: the disk would be most of the
// time per input.
inline QString in_memory_temp_template(const QString& name) {
    const QString shm = QStringLiteral("/dev/shm");
    return (QDir(shm).exists() ? shm : QDir::tempPath()) + QLatin1Char('/') + name +
           QStringLiteral("-XXXXXX");
}
