#pragma once

#include "navigation/Navigation.h"
#include "settings/UploadRun.h"
#include "singletons/StoreComponent.h"
#include "singletons/UploadService.h"

#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <string>

// The app settings screen: household size, lamp powers and thresholds straight into the
// settings record, the two upload options, the upload on request with its overlay and failure
// dialog, and a save of both state files whenever the screen is left.
//
// Spin boxes are named; `values` holds, by name, what each bound spin box shows from the record,
// and a spin box hands a change of its own to _on_config_value_changed(value, name). It reads
// `values` once the record is loaded and reports only what the user changes, so loading writes
// nothing back.
class AppSettingsRoot : public StoreComponent {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap values READ values NOTIFY values_changed)
    Q_PROPERTY(bool upload_daily READ upload_daily NOTIFY values_changed)
    Q_PROPERTY(bool upload_logs READ upload_logs NOTIFY values_changed)
    // The names of the spin boxes directly inside ThresholdSettingsPanel, set by the screen.
    Q_PROPERTY(QStringList threshold_panel_controls MEMBER threshold_panel_controls)
    // An object implementing UploadService (the research uploader).
    Q_PROPERTY(QObject* uploader READ uploader WRITE set_uploader NOTIFY services_changed)
    // The window whose input an upload switches off.
    Q_PROPERTY(QWindow* window READ window WRITE set_window NOTIFY services_changed)
    // Saves on leaving: the navigation tells when the screen is replaced.
    Q_PROPERTY(Navigation* navigation READ navigation WRITE set_navigation NOTIFY services_changed)
    Q_PROPERTY(bool uploading READ uploading NOTIFY uploading_changed)
    Q_PROPERTY(bool input_enabled READ input_enabled NOTIFY uploading_changed)
    Q_PROPERTY(bool failure_shown READ failure_shown NOTIFY failure_shown_changed)
    // What an upload would send now, per file: {target, file_name, size, first_lines, summary
    // (in words), raw (its beginning, breakable at JSON punctuation)}.
    Q_PROPERTY(QVariantList files_to_send READ files_to_send NOTIFY files_to_send_changed)
    // The files are being built; what files_to_send holds is from before.
    Q_PROPERTY(bool files_preparing READ files_preparing NOTIFY files_to_send_changed)
    // Unix seconds of the last upload that went through in this run; 0 when none did.
    Q_PROPERTY(double last_upload_success READ last_upload_success NOTIFY upload_status_changed)
    // The last failure: {kind, target, status}, empty when none. Kinds: "no_connection",
    // "not_sent", "no_answer", "rejected", "no_log_file", "no_log_entries".
    Q_PROPERTY(QVariantMap upload_problem READ upload_problem NOTIFY upload_status_changed)
    Q_PROPERTY(bool has_upload_problem READ has_upload_problem NOTIFY upload_status_changed)
public:
    explicit AppSettingsRoot(QObject* parent = nullptr);

    // Control name -> key of config, and -> key of config's thresholds.
    static const std::map<std::string, std::string>& control_to_config_key();
    static const std::map<std::string, std::string>& control_to_threshold_key();

    QStringList threshold_panel_controls;

    Q_INVOKABLE void _on_config_value_changed(double value, const QString& emitter);
    Q_INVOKABLE void _on_UploadEveryDayCheckBox_toggled(bool pressed);
    Q_INVOKABLE void _on_UploadLogsCheckBox_toggled(bool pressed);
    Q_INVOKABLE void _on_UploadDataButton_pressed();
    Q_INVOKABLE void _on_upload_finished(bool success);
    Q_INVOKABLE void _on_About_link_activated(const QString& link);
    Q_INVOKABLE void _on_failure_dialog_closed();
    Q_INVOKABLE void refresh_files_to_send();

    // How links open; the system browser unless a test puts something else here.
    std::function<bool(const QUrl&)> open_url;

    QVariantMap values() const { return m_values; }
    bool upload_daily() const;
    bool upload_logs() const;
    QObject* uploader() const { return m_uploader; }
    void set_uploader(QObject* uploader);
    QWindow* window() const { return m_window; }
    void set_window(QWindow* window);
    Navigation* navigation() const { return m_navigation; }
    void set_navigation(Navigation* navigation);
    bool uploading() const { return m_uploading; }
    bool input_enabled() const { return !UploadRun::input_blocked(m_window); }
    bool failure_shown() const { return m_failure_shown; }
    QVariantList files_to_send() const { return m_files; }
    bool files_preparing() const { return m_files_asked != m_files_answered; }
    double last_upload_success() const { return m_last_upload_success; }
    QVariantMap upload_problem() const { return m_upload_problem; }
    bool has_upload_problem() const { return !m_upload_problem.isEmpty(); }
    static QVariantMap problem_map(const std::optional<UploadProblem>& problem);

    // The first lines of a file's text, at most `lines` of at most `width` characters.
    static QString first_lines(const QByteArray& text, int lines = 3, int width = 72);

public slots:
    // Reads the uploader's status again; the uploader's upload_status_changed() calls it.
    void refresh_upload_status();

signals:
    void values_changed();
    void uploading_changed();
    void failure_shown_changed();
    void files_to_send_changed();
    void upload_status_changed();
    // The upload's overall result.
    void on_HTTP_upload_completed(bool success);

private:
    void on_start() override;
    void load_values();
    void on_scene_changed();

    QVariantMap m_values;
    QPointer<QObject> m_uploader;
    QPointer<QWindow> m_window;
    QPointer<Navigation> m_navigation;
    bool m_uploading = false;
    bool m_failure_shown = false;
    // The navigation's next scene change is this screen's own opening.
    bool m_own_opening_pending = false;
    double m_last_upload_success = 0.0;
    QVariantMap m_upload_problem;
    QVariantList m_files;
    // Refreshes asked and the last one answered: only the newest answer is shown.
    quint64 m_files_asked = 0;
    quint64 m_files_answered = 0;
};
