// DataStore: the file adapter that loads and saves the state files, and the saves that run off
// the frame loop.
#include "singletons/DataStore.h"

#include "platform/JsonText.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "singletons/StateFiles.h"

#include <atomic>
#include <cstring>
#include <string_view>

namespace {

// The step that failed and its error in words, as every save error line names them.
std::string failure_text(const StateFiles::WriteFailure& failure) {
    return sformat("the %s failed: %s (err %d)", failure.step, std::strerror(failure.error_code),
                   failure.error_code);
}

QString refused_path(const QString& file_path) {
    return file_path + QStringLiteral(".refused");
}

// A refused file would be overwritten by the next save; keep its bytes once beside it.
void keep_refused(const std::string& target_name, const QString& file_path,
                  std::optional<std::string_view> bytes) {
    const QString copy = refused_path(file_path);
    std::string text;
    std::optional<StateFiles::WriteFailure> failure;
    if (!bytes && StateFiles::read_all(file_path, text) != StateFiles::ReadStatus::Read)
        failure = StateFiles::WriteFailure{errno, "read"};
    else if (!bytes)
        failure = StateFiles::write_atomically(copy, text);
    else
        failure = StateFiles::write_atomically(
            copy, [&](StateFiles::ChunkWriter& out) { out.write(bytes->data(), bytes->size()); });
    if (failure)
        Log::error(sformat("Could not keep the refused %s file as %s: %s", target_name.c_str(),
                           to_std(copy).c_str(), failure_text(*failure).c_str()));
    else
        Log::warning(
            sformat("Kept the refused %s file as %s", target_name.c_str(), to_std(copy).c_str()));
}

void log_parse_failure(const std::string& target_name, const QString& file_path) {
    Log::error(sformat("Failed to parse JSON for %s from file: %s", target_name.c_str(),
                       to_std(file_path).c_str()));
}

void log_loaded(const std::string& target_name, const QString& file_path) {
    Log::debug(sformat("Loaded %s from file: %s", target_name.c_str(), to_std(file_path).c_str()));
}

void log_incompatible(const std::string& target_name, const QString& file_path) {
    Log::warning(sformat("Incompatible schema for %s in file %s, not using the stored values.",
                         target_name.c_str(), to_std(file_path).c_str()));
}

// Feeds the serializer's output to the file in chunks; the bytes are those of dump().
class ChunkOutput final : public nlohmann::detail::output_adapter_protocol<char> {
public:
    explicit ChunkOutput(StateFiles::ChunkWriter& out) : m_out(out) {}
    void write_character(char c) override { m_out.put(c); }
    void write_characters(const char* s, std::size_t length) override { m_out.write(s, length); }

private:
    StateFiles::ChunkWriter& m_out;
};

// The writes of one save; neither logs, so either may run on the worker.
// `pace`: see StateFiles::Pacer.
std::optional<StateFiles::WriteFailure> write_record(const json& object, const QString& path,
                                                     const StateFiles::Pace& pace = {}) {
    return StateFiles::write_atomically(
        path,
        [&object](StateFiles::ChunkWriter& out) {
            // As dump(2): two-space indentation; replacement keeps invalid UTF-8 from throwing.
            const auto output = std::make_shared<ChunkOutput>(out);
            nlohmann::detail::serializer<json> serializer(output, ' ',
                                                          json::error_handler_t::replace);
            json_text::print(object, serializer, *output, true);
        },
        pace);
}

std::optional<StateFiles::WriteFailure> write_record(const SeriesStore& object, const QString& path,
                                                     const StateFiles::Pace& pace = {}) {
    return StateFiles::write_atomically(
        path,
        [&object](StateFiles::ChunkWriter& out) {
            object.print([&out](const char* data, size_t size) { out.write(data, size); }, true);
        },
        pace);
}

void log_write(const std::string& target, const QString& path,
               const std::optional<StateFiles::WriteFailure>& failure) {
    if (!failure)
        Log::debug(sformat("Wrote %s file to %s", target.c_str(), to_std(path).c_str()));
    else if (std::string_view(failure->step) == "open")
        Log::error(sformat("File write open failed b/c err %d", failure->error_code));
    else
        Log::error(sformat("Could not save the %s file %s: %s", target.c_str(),
                           to_std(path).c_str(), failure_text(*failure).c_str()));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Loading

// An unreadable file cannot be copied, so the file itself goes aside; where even that fails,
// no save of this run may replace it.
void DataStore::keep_unreadable(const std::string& target_name, const QString& file_path) {
    const QString aside = refused_path(file_path);
    if (const auto error = StateFiles::move(file_path, aside)) {
        m_kept_in_place.insert(file_path);
        Log::error(sformat("Could not read the %s file %s nor move it aside as %s (%s); it is "
                           "not saved over in this run",
                           target_name.c_str(), to_std(file_path).c_str(), to_std(aside).c_str(),
                           failure_text({*error, "rename"}).c_str()));
        return;
    }
    Log::warning(
        sformat("Kept the unreadable %s file as %s", target_name.c_str(), to_std(aside).c_str()));
}

bool DataStore::may_save_over(const std::string& target, const QString& file_path) const {
    if (!m_kept_in_place.contains(file_path))
        return true;
    Log::error(sformat("Not saving the %s file %s: the file there could not be read and is kept",
                       target.c_str(), to_std(file_path).c_str()));
    return false;
}

json DataStore::load_from_json_file(const std::string& target_name, const QString& file_path,
                                    const json& defaults) {
    StateFiles::remove_stale_temporaries(file_path);
    json parsed;
    StateFiles::ReadStatus status;
    {
        // Parsed straight from the file: the record is never held as text as well.
        StateFiles::ChunkReader reader(file_path);
        if (reader.status() == StateFiles::ReadStatus::Read)
            parsed = json_text::parse(reader.begin(), reader.end());
        status = reader.status();
    }
    if (status == StateFiles::ReadStatus::Missing)
        return defaults;
    if (status == StateFiles::ReadStatus::Unreadable) {
        keep_unreadable(target_name, file_path);
        return defaults;
    }
    if (parsed.is_discarded() || !parsed.is_object()) {
        log_parse_failure(target_name, file_path);
        keep_refused(target_name, file_path, std::nullopt);
        return defaults;
    }
    const auto schema = parsed.find("schema");
    if (schema == parsed.end() || (defaults.contains("schema") && *schema == defaults["schema"])) {
        log_loaded(target_name, file_path);
        return parsed;
    }
    log_incompatible(target_name, file_path);
    keep_refused(target_name, file_path, std::nullopt);
    return defaults;
}

SeriesStore DataStore::load_from_json_file(const std::string& target_name, const QString& file_path,
                                           const SeriesStore& defaults) {
    StateFiles::remove_stale_temporaries(file_path);
    // Mapped, not read: the parser takes the bytes straight from the page cache.
    const StateFiles::MappedFile file(file_path, SeriesStore::parse_padding());
    if (file.status() == StateFiles::ReadStatus::Missing)
        return defaults;
    if (file.status() == StateFiles::ReadStatus::Unreadable) {
        keep_unreadable(target_name, file_path);
        return defaults;
    }
    const std::string_view text(file.data(), file.size());

    SeriesStore parsed;
    if (SeriesStore::parse(file.data(), file.size(), parsed) != SeriesStore::ParseResult::Parsed) {
        log_parse_failure(target_name, file_path);
        keep_refused(target_name, file_path, text);
        return defaults;
    }
    // The same rule as for a JSON record: no "schema", or the defaults' one.
    const auto expected = defaults.others.find("schema");
    const auto schema = parsed.others.find("schema");
    const bool has_schema = schema != parsed.others.end() || parsed.maps.count("schema") != 0;
    if (!has_schema || (expected != defaults.others.end() && schema != parsed.others.end() &&
                        schema->second == expected->second)) {
        log_loaded(target_name, file_path);
        return parsed;
    }
    log_incompatible(target_name, file_path);
    keep_refused(target_name, file_path, text);
    return defaults;
}

// ---------------------------------------------------------------------------------------------
// Saving now

bool DataStore::save_to_json_file(const std::string& target, const json& object,
                                  const QString& file_path) {
    if (!may_save_over(target, file_path))
        return false;
    const auto failure = write_record(object, file_path);
    log_write(target, file_path, failure);
    return !failure;
}

bool DataStore::save_to_json_file(const std::string& target, const SeriesStore& object,
                                  const QString& file_path) {
    if (!may_save_over(target, file_path))
        return false;
    const auto failure = write_record(object, file_path);
    log_write(target, file_path, failure);
    return !failure;
}

// ---------------------------------------------------------------------------------------------
// Saving off the frame loop

// What one save writes, and what came of it. The worker fills in the results and then sets
// `done`; the frame loop reads them only after it has seen `done`.
struct DataStore::RunningSave {
    SeriesStore data;
    json settings;
    QString data_path;
    QString settings_path;
    quint64 data_changes = 0;
    bool write_data = true;
    bool write_settings = true;
    std::optional<StateFiles::WriteFailure> data_failure;
    std::optional<StateFiles::WriteFailure> settings_failure;
    std::atomic<bool> done{false};
    // Set by the frame loop when it waits for the save: the worker writes on without rests.
    std::atomic<bool> hurry{false};
};

void DataStore::SaveWatcher::process(double) {
    m_store.finish_save_if_done(false);
}

void DataStore::use_save_worker(SaveWorker& worker) {
    // A save running on the old worker ends there first; one still due goes to the new one.
    const bool again = m_save_again;
    finish_save_if_done(true);
    m_worker = &worker;
    if (again) {
        m_save_again = false;
        start_save();
    }
}

void DataStore::save_state_to_files() {
    if (m_running_save) {
        m_save_again = true;
        return;
    }
    start_save();
}

void DataStore::save_state_if_changed() {
    if (!m_running_save && m_saved && m_saved->first == m_data_changes &&
        m_saved->second == m_settings.as_json()) {
        Log::debug("Nothing changed since the last save; the files are not written again");
        return;
    }
    save_state_to_files();
}

void DataStore::start_save() {
    if (!m_worker) {
        m_own_worker = make_thread_save_worker();
        m_worker = m_own_worker.get();
    }
    auto save = std::make_shared<RunningSave>();
    // The snapshot: shared chunks of the series and a copy of the small records.
    save->data = m_data.snapshot();
    save->settings = m_settings.as_json();
    save->data_changes = m_data_changes;
    save->data_path = m_paths.sensordata_file();
    save->settings_path = m_paths.settings_file();
    save->write_data = may_save_over("sensordata", save->data_path);
    save->write_settings = may_save_over("settings", save->settings_path);
    m_running_save = save;
    m_frame_loop.add(&m_save_watcher);
    m_worker->start([save, share = m_worker->work_share()] {
        const StateFiles::Pace pace{share, &save->hurry};
        // The data record first, then the settings; a failure of one does not stop the other.
        if (save->write_data)
            save->data_failure = write_record(save->data, save->data_path, pace);
        if (save->write_settings)
            save->settings_failure = write_record(save->settings, save->settings_path, pace);
        save->done.store(true, std::memory_order_release);
    });
}

bool DataStore::finish_save_if_done(bool wait) {
    if (!m_running_save)
        return false;
    if (wait) {
        m_running_save->hurry.store(true, std::memory_order_relaxed);
        m_worker->wait_idle();
    }
    if (!m_running_save->done.load(std::memory_order_acquire))
        return false;
    const std::shared_ptr<RunningSave> save = std::move(m_running_save);
    m_running_save.reset();
    m_frame_loop.remove(&m_save_watcher);
    if (save->write_data)
        log_write("sensordata", save->data_path, save->data_failure);
    if (save->write_settings)
        log_write("settings", save->settings_path, save->settings_failure);
    if (save->write_data && save->write_settings && !save->data_failure && !save->settings_failure)
        m_saved.emplace(save->data_changes, std::move(save->settings));
    else
        m_saved.reset();
    if (m_save_again && !wait) {
        m_save_again = false;
        start_save();
    }
    return true;
}

std::optional<std::string> DataStore::save_state_to_files_and_wait() {
    finish_save_if_done(true);
    m_save_again = false;
    std::optional<std::string> problem;
    const auto save = [&](const char* target, const auto& record, const QString& path) {
        if (!may_save_over(target, path)) {
            problem = sformat("the %s file is kept as it was", target);
            return;
        }
        const auto failure = write_record(record, path);
        log_write(target, path, failure);
        if (failure && !problem)
            problem = sformat("the %s file: %s", target, failure_text(*failure).c_str());
    };
    save("sensordata", m_data, m_paths.sensordata_file());
    save("settings", m_settings.as_json(), m_paths.settings_file());
    return problem;
}
