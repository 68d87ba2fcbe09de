/*
 * Edits the settings record as a whole, and reads and writes whole files.
 */
#include "TestSupport.h"

#include <QFile>

void edit_settings(DataStore& store, const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json record = store.settings().as_json();
    edit(record);
    store.replace_settings(std::move(record));
}

QByteArray read_file(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads the same as an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool write_file(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A short write counts as failure too.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}
