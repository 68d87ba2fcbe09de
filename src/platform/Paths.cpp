/*
 * Builds the app's file paths from two base directories. State files and logs live under the data
 * directory and the project override under the config directory, while asset paths point into the
 * bundled Qt resources. Only ensure_dirs() creates anything.
 */
#include "platform/Paths.h"

#include <QDir>
#include <QStandardPaths>

Paths::Paths(QString data_dir, QString config_dir)
    : m_data_dir(std::move(data_dir)), m_config_dir(std::move(config_dir)) {}

Paths Paths::standard() {
    // Qt derives both locations from the application and organisation names, so those must be set
    // before this call.
    return Paths(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                 QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

QString Paths::logs_dir() const {
    return QDir(m_data_dir).filePath(QStringLiteral("logs"));
}

QString Paths::data_file(const QString& name) const {
    return QDir(m_data_dir).filePath(name);
}

QString Paths::current_log_file() const {
    return QDir(logs_dir()).filePath(QStringLiteral("zelvo.log"));
}

QString Paths::previous_log_file() const {
    return QDir(logs_dir()).filePath(QStringLiteral("zelvo.previous.log"));
}

QString Paths::project_settings_override() const {
    return QDir(m_config_dir).filePath(QStringLiteral("project.json"));
}

bool Paths::ensure_dirs() const {
    QDir dir;
    // mkpath() also succeeds when the directory exists. The config directory is not created.
    return dir.mkpath(m_data_dir) && dir.mkpath(logs_dir());
}

QString Paths::asset(const QString& relative_path) {
    return QStringLiteral(":/qt/qml/Zelvo/assets/") + relative_path;
}

QString Paths::asset_url(const QString& relative_path) {
    return QStringLiteral("qrc:/qt/qml/Zelvo/assets/") + relative_path;
}
