/*
 * Moves values between the settings controls and the stored record, and follows an upload from
 * request to result. Two tables tie control names to record keys: starting fills the value map
 * from them, and a reported change goes to the record first and then into the map. The uploader is
 * reached by a cast to UploadService, so previews and status fall back to defaults when the object
 * is not one. The navigation has to be set before the start, because its signal is connected only
 * there.
 */
#include "settings/AppSettingsRoot.h"

#include "settings/UploadSummary.h"

#include "platform/Log.h"
#include "platform/Text.h"

#include <QDesktopServices>

AppSettingsRoot::AppSettingsRoot(QObject* parent)
    : StoreComponent("AppSettingsRoot", Frames::None, parent),
      open_url([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {}

const std::map<std::string, std::string>& AppSettingsRoot::control_to_config_key() {
    static const std::map<std::string, std::string> table = {
        {"HouseholdSpinBox", "household_size"},
        {"LightsOnPowerSpinBox", "lights_on_power"},
        {"FullLightsPowerSpinBox", "lights_full_power"},
    };
    return table;
}

// Names here must differ from those in the config table. Loading writes this table last and a
// change looks here first, so a shared name would hide its config key.
const std::map<std::string, std::string>& AppSettingsRoot::control_to_threshold_key() {
    static const std::map<std::string, std::string> table = {
        {"ColdSpinBox", "cold_th"},
        {"HotSpinBox", "hot_th"},
        {"HighEnergySpinBox", "energyc_high_th"},
        {"VHighEnergySpinBox", "energyc_very_high_th"},
        {"LightsOnSpinBox", "lights_on_th"},
        {"FullLightsSpinBox", "lights_full_th"},
        {"SomeTrashSpinBox", "trash_high_th"},
        {"PlentyTrashSpinBox", "trash_very_high_th"},
        {"SomeWaterSpinBox", "water_high_th"},
        {"PlentyWaterSpinBox", "water_very_high_th"},
    };
    return table;
}

void AppSettingsRoot::on_start() {
    load_values();
    // Only a warning: a listed spin box found in neither table still shows, but
    // _on_config_value_changed turns its changes away.
    for (const QString& name : threshold_panel_controls) {
        const std::string control = to_std(name);
        if (!control_to_config_key().count(control) && !control_to_threshold_key().count(control))
            Log::warning(sformat("%s was not connected to a config variable", control.c_str()));
    }
    // The run's callback only emits this signal. Without the connection m_uploading would stay
    // true and later presses of the upload button would be ignored.
    connect(this, &AppSettingsRoot::on_HTTP_upload_completed, this,
            &AppSettingsRoot::_on_upload_finished);
    if (m_navigation) {
        // Opened by the navigation, its next scene change announces this very screen.
        m_own_opening_pending = m_navigation->is_switching();
        connect(m_navigation, &Navigation::scene_changed, this, &AppSettingsRoot::on_scene_changed);
    }
    refresh_files_to_send();
    refresh_upload_status();
}

void AppSettingsRoot::load_values() {
    m_values.clear();
    for (const auto& [control, key] : control_to_config_key())
        m_values.insert(to_q(control), m_store->settings().config_number(key));
    for (const auto& [control, key] : control_to_threshold_key())
        m_values.insert(to_q(control), m_store->settings().threshold_number(key));
    emit values_changed();
}

void AppSettingsRoot::on_scene_changed() {
    // When a switch opened the screen, the first signal only clears the flag and the second one
    // saves. When no switch was running at the start, the first signal saves already.
    if (m_own_opening_pending) {
        m_own_opening_pending = false;
        return;
    }
    // Any switch away from this screen (a screen button or go-back) saves what was changed here.
    disconnect(m_navigation, &Navigation::scene_changed, this, &AppSettingsRoot::on_scene_changed);
    if (m_store)
        m_store->save_state_to_files();
}

void AppSettingsRoot::_on_config_value_changed(double value, const QString& emitter) {
    const std::string control = to_std(emitter);
    if (!is_started())
        return;
    const auto threshold = control_to_threshold_key().find(control);
    if (threshold != control_to_threshold_key().end()) {
        m_store->settings().set_threshold_number(threshold->second, value);
    } else if (const auto config = control_to_config_key().find(control);
               config != control_to_config_key().end()) {
        m_store->settings().set_config_number(config->second, value);
    } else {
        Log::error(
            sformat("The control %s was not set to change any config setting", control.c_str()));
        return;
    }
    // The map takes the value as it was given, not as read back from the record. An unknown name
    // has returned above and leaves both untouched.
    m_values.insert(emitter, value);
    emit values_changed();
}

bool AppSettingsRoot::upload_daily() const {
    return m_store && m_store->settings().upload_daily();
}

bool AppSettingsRoot::upload_logs() const {
    return m_store && m_store->settings().upload_logs();
}

void AppSettingsRoot::_on_UploadEveryDayCheckBox_toggled(bool pressed) {
    if (!is_started())
        return;
    m_store->settings().set_config_flag("upload_daily", pressed);
    emit values_changed();
}

void AppSettingsRoot::_on_UploadLogsCheckBox_toggled(bool pressed) {
    if (!is_started())
        return;
    m_store->settings().set_config_flag("upload_logs", pressed);
    emit values_changed();
    // Asked only after the flag is stored, so the new previews are requested with the new option
    // in the record.
    refresh_files_to_send();
}

void AppSettingsRoot::_on_UploadDataButton_pressed() {
    if (!is_started() || m_uploading)
        return;
    // Set before the run starts: a result delivered within start() resets the flag, and setting it
    // afterwards would leave it stuck at true.
    m_uploading = true;
    // The result may come after the screen is gone; the guarded pointer is then null and the
    // callback does nothing.
    QPointer<AppSettingsRoot> self(this);
    UploadRun::start(m_uploader, m_window, this, [self](bool success) {
        if (self)
            emit self->on_HTTP_upload_completed(success);
    });
    // input_enabled shares this signal and asks UploadRun about the window, so it is announced
    // once start() has returned.
    emit uploading_changed();
}

void AppSettingsRoot::_on_upload_finished(bool success) {
    // Refreshed first, so whoever reacts to uploading_changed already reads the new status.
    refresh_upload_status();
    m_uploading = false;
    emit uploading_changed();
    if (!success && !m_failure_shown) {
        m_failure_shown = true;
        emit failure_shown_changed();
    }
}

void AppSettingsRoot::_on_failure_dialog_closed() {
    if (!m_failure_shown)
        return;
    m_failure_shown = false;
    emit failure_shown_changed();
}

void AppSettingsRoot::_on_About_link_activated(const QString& link) {
    // Calling an empty std::function throws, so it is tested first. An empty one and a failed
    // opening end in the same log line.
    if (!open_url || !open_url(QUrl(link)))
        Log::error("Could not open link.");
}

void AppSettingsRoot::set_uploader(QObject* uploader) {
    if (uploader == m_uploader)
        return;
    // Drops the former uploader's connections to this object, so its later status signals no
    // longer cause a refresh here.
    if (m_uploader)
        disconnect(m_uploader, nullptr, this, nullptr);
    m_uploader = uploader;
    // The daily upload may end while the screen is open.
    if (uploader && uploader->metaObject()->indexOfSignal("upload_status_changed()") >= 0)
        connect(uploader, SIGNAL(upload_status_changed()), this, SLOT(refresh_upload_status()));
    emit services_changed();
    // Before the start nothing is refreshed here, since on_start does both refreshes itself.
    if (is_started()) {
        refresh_files_to_send();
        refresh_upload_status();
    }
}

QVariantMap AppSettingsRoot::problem_map(const std::optional<UploadProblem>& problem) {
    if (!problem)
        return {};
    // Each kind that can occur needs an entry, because at() throws for a missing one.
    static const std::map<UploadProblem::Kind, const char*> kinds = {
        {UploadProblem::Kind::NoConnection, "no_connection"},
        {UploadProblem::Kind::NotSent, "not_sent"},
        {UploadProblem::Kind::NoAnswer, "no_answer"},
        {UploadProblem::Kind::Rejected, "rejected"},
        {UploadProblem::Kind::NoLogFile, "no_log_file"},
        {UploadProblem::Kind::NoLogEntries, "no_log_entries"},
    };
    // The "at" value takes part in the comparison in refresh_upload_status, so the same failure
    // with another "at" is still announced.
    return {{QStringLiteral("kind"), QString::fromLatin1(kinds.at(problem->kind))},
            {QStringLiteral("target"), to_q(problem->target)},
            {QStringLiteral("status"), problem->status},
            {QStringLiteral("at"), double(problem->at)}};
}

void AppSettingsRoot::refresh_upload_status() {
    const auto* service = dynamic_cast<const UploadService*>(m_uploader.data());
    const UploadStatus status = service ? service->upload_status() : UploadStatus{};
    const double success = status.last_success ? double(*status.last_success) : 0.0;
    const QVariantMap problem = problem_map(status.last_problem);
    // Several paths lead here, among them the start, the uploader's signal and the end of a run;
    // an unchanged status is not announced again.
    if (success == m_last_upload_success && problem == m_upload_problem)
        return;
    m_last_upload_success = success;
    m_upload_problem = problem;
    emit upload_status_changed();
}

void AppSettingsRoot::set_window(QWindow* window) {
    if (window == m_window)
        return;
    m_window = window;
    emit services_changed();
}

void AppSettingsRoot::set_navigation(Navigation* navigation) {
    if (navigation == m_navigation)
        return;
    m_navigation = navigation;
    emit services_changed();
}

// With the defaults at most 3 * 72 * 4 = 864 bytes are decoded, however large the file. Four bytes
// is the longest UTF-8 character, so the cut takes nothing from the lines shown.
QString AppSettingsRoot::first_lines(const QByteArray& text, int lines, int width) {
    // Compact JSON is one long line: it is wrapped at `width` to show its beginning.
    const QString head = QString::fromUtf8(text.left(qsizetype(lines) * width * 4));
    QStringList shown;
    for (const QString& line : head.split(QLatin1Char('\n'))) {
        // The second condition lets an empty line in for one pass, so it still shows as a blank
        // row. A line of 150 characters gives pieces starting at 0, 72 and 144.
        for (qsizetype at = 0; at < line.size() || (at == 0 && line.isEmpty()); at += width) {
            if (shown.size() == lines)
                return shown.join(QLatin1Char('\n'));
            shown.append(line.mid(at, width));
            if (line.isEmpty())
                break;
        }
    }
    return shown.join(QLatin1Char('\n'));
}

void AppSettingsRoot::refresh_files_to_send() {
    auto* service = dynamic_cast<UploadService*>(m_uploader.data());
    if (!service) {
        m_files.clear();
        // Equal counters make files_preparing false, to go with the emptied list.
        m_files_answered = m_files_asked;
        emit files_to_send_changed();
        return;
    }
    // Numbers each request. If request 5 is made while 4 is open, the answer to 4 is dropped and
    // files_preparing stays true until 5 is answered.
    const quint64 asked = ++m_files_asked;
    QPointer<AppSettingsRoot> self(this);
    service->files_to_send([self, asked](std::vector<UploadFilePreview> files) {
        if (!self || asked != self->m_files_asked)
            return;
        const int utc_offset = self->clock() ? self->clock()->utc_offset_seconds() : 0;
        self->m_files.clear();
        for (const UploadFilePreview& file : files) {
            QVariantMap entry;
            entry.insert(QStringLiteral("target"), file.target);
            entry.insert(QStringLiteral("file_name"), file.file_name);
            entry.insert(QStringLiteral("size"), double(file.json.size()));
            entry.insert(QStringLiteral("first_lines"), first_lines(file.json));
            entry.insert(QStringLiteral("summary"),
                         upload_summary_text(summarize_upload_file(file), utc_offset));
            entry.insert(QStringLiteral("raw"), readable_json_start(file.json));
            self->m_files.append(entry);
        }
        self->m_files_answered = asked;
        emit self->files_to_send_changed();
    });
    // The increment above turned files_preparing true, which needs announcing. If the service
    // answered within the call, the counters are equal again and the signal merely repeats.
    emit files_to_send_changed();
}
