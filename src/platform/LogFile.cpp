#include "platform/LogFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

LogFile::~LogFile() {
    flush_output();
    if (m_fd >= 0)
        ::close(m_fd);
}

void LogFile::flush_output() {
    std::fflush(stdout);
}

bool LogFile::open(const QString& current_path, const QString& previous_path, QString* error) {
    QDir().mkpath(QFileInfo(current_path).absolutePath());
    m_current_path = current_path;
    m_previous_path = previous_path;
    return rotate(error);
}

bool LogFile::rotate(QString* error) {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (QFile::exists(m_current_path)) {
        QFile::remove(m_previous_path);
        QFile::rename(m_current_path, m_previous_path);
    }
    m_size = 0;
    m_fd = ::open(QFile::encodeName(m_current_path).constData(),
                  O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

void LogFile::print(std::string_view line) {
    // Standard output keeps stdio's buffering (line by line on a terminal); flush_output() at the
    // end of every frame pushes out what a pipe holds. The file is the record: one write per line,
    // so a crash loses nothing that was printed.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    if (m_fd < 0)
        return;
    // A line never splits across the two files, so the upload reads whole lines only.
    if (m_size > 0 && m_size + qint64(line.size()) + 1 > m_max_bytes && !rotate(nullptr))
        return;
    m_line.assign(line);
    m_line += '\n';
    const char* data = m_line.data();
    size_t left = m_line.size();
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return; // a full disk must not stop the app; the line still reached stdout
        data += written;
        left -= size_t(written);
        m_size += written;
    }
}
