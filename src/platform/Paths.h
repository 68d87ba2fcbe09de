#pragma once

#include <QString>

// Where the app keeps its files. The app uses the per-user standard locations; tests point a
// Paths at a temporary directory.
class Paths {
public:
    Paths(QString data_dir, QString config_dir);
    static Paths standard();

    QString data_dir() const { return m_data_dir; }
    QString config_dir() const { return m_config_dir; }
    QString logs_dir() const;
    QString data_file(const QString& name) const;
    QString settings_file() const { return data_file(QStringLiteral("settings.json")); }
    QString sensordata_file() const { return data_file(QStringLiteral("sensordata.json")); }
    QString current_log_file() const;
    QString previous_log_file() const;
    QString project_settings_override() const;

    // Creates the data and logs directories; false when that is impossible.
    bool ensure_dirs() const;

    // Read-only assets bundled with the app.
    static QString asset(const QString& relative_path);
    static QString asset_url(const QString& relative_path);

private:
    QString m_data_dir;
    QString m_config_dir;
};
