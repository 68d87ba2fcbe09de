#pragma once

#include <QString>

#include <string>
#include <string_view>

// The current log file: a copy of every line the app prints to standard output, flushed line by
// line so that a crash loses nothing. The previous file is kept beside it once: the last run's,
// or this run's earlier lines once the current file reached its bound.
class LogFile {
public:
    // Past this size the current file becomes the previous one and the one before is dropped,
    // so however long the app runs its log takes at most two files of this size.
    static constexpr qint64 DEFAULT_MAX_BYTES = 16 * 1024 * 1024;

    explicit LogFile(qint64 max_bytes = DEFAULT_MAX_BYTES) : m_max_bytes(max_bytes) {}

    // Starts a new current file; false (with the reason in `error`) when it cannot be opened.
    bool open(const QString& current_path, const QString& previous_path, QString* error = nullptr);
    bool is_open() const { return m_fd >= 0; }
    qint64 size() const { return m_size; }

    ~LogFile();

    // Prints one line to standard output and appends it to the file.
    void print(std::string_view line);
    // Pushes buffered standard output out; the app calls it once per frame.
    static void flush_output();

private:
    // Current becomes previous and a new current starts; the file stays closed on failure.
    bool rotate(QString* error);

    qint64 m_max_bytes;
    qint64 m_size = 0;
    QString m_current_path;
    QString m_previous_path;
    int m_fd = -1;
    std::string m_line;
};
