#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

// Crash-safe file writes for the state files: a temporary file beside the target, written whole,
// synced, renamed over the target, then the directory synced. A failure at any step leaves the
// previous file whole and no temporary file behind.
namespace StateFiles {

struct WriteFailure {
    int error_code; // errno of the step that failed
    const char* step;
};

std::optional<WriteFailure> write_atomically(const QString& path, const std::string& bytes);

// Removes temporary files that a save cut short by a crash left beside `path`.
void remove_stale_temporaries(const QString& path);

enum class ReadStatus { Read, CannotOpen };
// Reads a whole file; CannotOpen when it is missing or unreadable.
ReadStatus read_all(const QString& path, std::string& bytes);

} // namespace StateFiles
