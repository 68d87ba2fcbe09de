#include "LogFile.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

bool LogFile::open(const QString& current_path, const QString& previous_path, QString* error) {
    QDir().mkpath(QFileInfo(current_path).absolutePath());
    if (QFile::exists(current_path)) {
        QFile::remove(previous_path);
        QFile::rename(current_path, previous_path);
    }
    m_file.setFileName(current_path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        if (error)
            *error = m_file.errorString();
        return false;
    }
    return true;
}

void LogFile::print(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    if (m_file.isOpen()) {
        m_file.write(line.data(), qint64(line.size()));
        m_file.write("\n", 1);
        m_file.flush();
    }
}
