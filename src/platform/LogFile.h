#pragma once

#include <QString>

#include <string>
#include <string_view>

// The current log file: a copy of every line the app prints to standard output, flushed line by
// line so that a crash loses nothing. The previous run's file is kept beside it once.
class LogFile {
public:
    // Starts a new current file; false (with the reason in `error`) when it cannot be opened.
    bool open(const QString& current_path, const QString& previous_path, QString* error = nullptr);
    bool is_open() const { return m_fd >= 0; }

    ~LogFile();

    // Prints one line to standard output and appends it to the file.
    void print(std::string_view line);
    // Pushes buffered standard output out; the app calls it once per frame.
    static void flush_output();

private:
    int m_fd = -1;
    std::string m_line;
};
