#pragma once

#include "platform/Clock.h"
#include "platform/FrameLoop.h"
#include "platform/FrameTimer.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/WallClockWatch.h"
#include "singletons/CacheRecord.h"
#include "singletons/SaveWorker.h"
#include "singletons/SeriesEnds.h"
#include "singletons/SeriesStore.h"
#include "singletons/SettingsRecord.h"

#include <QObject>
#include <QSet>
#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using json = nlohmann::json;

class UploadService;

// The household's state: the settings record, the data record of measurement series, the
// current-value cache and the upload progress. The settings record and the cache are read and
// written through their accessors (settings(), cache()); the upload progress is a plain JSON
// record the uploads note through named operations; the data
// record lives in storage made for time series, read through the series accessors below and
// changed only by store_measurement and clear_data. Only the saves write the state files.
class DataStore : public QObject {
    Q_OBJECT
public:
    static constexpr const char* SETTINGS_SCHEMA = "1.11";
    static constexpr const char* DATA_SCHEMA = "1.1";
    static constexpr double DEFAULT_HIGHSCORE = 120;
    static constexpr qint64 DUPLICATE_RECORD_INTERVAL = 3;
    static constexpr double UPLOAD_TIMER_CHECK_INTERVAL = 300.0;
    static constexpr double SILENCE_TIMER_INTERVAL = 0.25;
    static constexpr double DEFAULT_SAVE_INTERVAL = 300.0;
    static constexpr qint64 INITIAL_LAST_UPDATED = 1588933916;
    // KiB/s an upload is expected to make before one has been measured.
    static constexpr double INITIAL_OBSERVED_SPEED = 150.0;
    static constexpr std::array<const char*, 8> SENSOR_TYPES = {
        "temperature", "brightness", "energy", "water", "trash", "activity", "entry", "voltage"};

    DataStore(const Clock& clock, FrameLoop& frame_loop, const Paths& paths, Random& random,
              QObject* parent = nullptr);
    ~DataStore() override;

    // The start-up order: defaults, both files, identifier, current values, timers, online_since.
    void start();

    // The settings record's members, typed.
    SettingsRecord& settings() { return m_settings; }
    const SettingsRecord& settings() const { return m_settings; }
    // Puts a whole record in place of the settings record, as a file read at start would; the
    // sensors' records are read again from it.
    void replace_settings(json record);
    // The current-value cache, typed. The store recomputes it from the readings; a write here
    // stands until the next recomputation.
    CacheRecord& cache() { return m_cache; }
    const CacheRecord& cache() const { return m_cache; }
    // The progress of the upload under way, as the uploads note it and the overlay's bar reads it:
    // target, bytes_total, started_at_ms (on the tick counter; 0 before any request went out) and
    // observed_speed (KiB/s).
    const json& upload_progress() const { return m_upload_progress; }
    void note_upload_started(const std::string& target, qint64 bytes_total, qint64 started_at_ms);
    void note_upload_speed(double kib_per_second);
    qint64 online_since = 0;

    // Default records, as a fresh installation has them.
    static json default_settings(qint64 now);
    static json default_data();
    static json default_cache();
    static json default_upload_progress();

    // --- Series of the data record, for the charts, the sensor settings and the upload.
    // The keys of a type's map in ascending order, the template "DUMMY0" (which has no points)
    // included; none for a type the record has no map for.
    std::vector<std::string> series_keys(const std::string& type) const;
    // One series; nothing when the type or the key is unknown. See SeriesView for how long the
    // view may be used.
    std::optional<SeriesView> series(const std::string& type, const std::string& key) const;
    // Every series of a type, in the order of series_keys().
    void for_each_series(const std::string& type,
                         const std::function<void(const SeriesView&)>& visit) const;
    // The newest last timestamp among a type's series that hold points; none when no series of
    // the type has any. Constant work, however many series there are.
    std::optional<double> newest_reading_timestamp(const std::string& type) const;
    // The whole data record as one JSON value, in its file form: for small records and tests.
    json data_record_json() const;
    // A snapshot of the data record, cheap to take, that another thread may print
    // (SeriesStore::print, compact for an upload): later recordings do not change it.
    std::shared_ptr<const SeriesStore> data_snapshot() const;

    // --- State files
    // The settings record to use: the parsed file or `defaults`.
    json load_from_json_file(const std::string& target_name, const QString& file_path,
                             const json& defaults);
    // The same for the data record, parsed straight into the series storage.
    SeriesStore load_from_json_file(const std::string& target_name, const QString& file_path,
                                    const SeriesStore& defaults);
    // Writes one record now, on the calling thread, and logs the result. True when the file was
    // written whole; on failure the previous file is untouched.
    bool save_to_json_file(const std::string& target, const json& object, const QString& file_path);
    bool save_to_json_file(const std::string& target, const SeriesStore& object,
                           const QString& file_path);
    // Both files, off the frame loop: a snapshot is taken now, a worker prints and writes it,
    // and the log lines follow on the frame loop once the write has finished. A save asked for
    // while one runs is made once more after it, from the state of that moment.
    void save_state_to_files();
    // The final save, for quit: waits for a running save, then writes the state of this moment
    // on the calling thread. Nothing recorded before the call is lost. What failed, if anything:
    // the first file that could not be saved, with the step and its error.
    std::optional<std::string> save_state_to_files_and_wait();
    // The periodic save: as save_state_to_files, unless neither record changed since the last
    // save that wrote both files whole (a flash card is not rewritten for nothing).
    void save_state_if_changed();
    // A save is being written, or one more is due after it.
    bool is_saving() const { return bool(m_running_save) || m_save_again; }
    // The pace of the periodic saves: `seconds` instead of the settings' save_interval_s; 0
    // goes back to the settings. A running pace changes at once.
    void set_save_interval_override(double seconds);
    // The pace of the daily upload's checks: `seconds` instead of 300; 0 goes back to 300.
    void set_upload_check_interval_override(double seconds);
    // Seconds between periodic saves, as start() chose them.
    double save_interval() const { return m_save_timer.wait(); }
    // Runs the saves on `worker` (which must outlive the store) instead of the store's own
    // thread; for tests that hold a save while they change the record.
    void use_save_worker(SaveWorker& worker);

    double get_highscore(const std::string& game_name) const;
    void set_highscore(const std::string& game_name, double new_highscore);
    std::string _generate_random_uuid();

    // --- Recording
    void store_measurement(const std::string& type, const std::string& uuid, qint64 code,
                           double value, qint64 timestamp, bool is_cumulative);
    void clear_data(const std::string& sensor_uuid);
    void _update_running_average(const std::string& type, const std::string& uuid, qint64 code,
                                 double value, qint64 timestamp);
    static double _update_EMAn(double eman, double t, double x, double prev_t, double prev_x,
                               double T);

    // --- Current values and thresholds
    void update_current(const std::string& type);
    void update_current_values_cache();
    double get_current(const std::string& type) const;
    double get_silence(const std::string& type) const;
    void _on_silence_timer_timeout();
    double get_household_size_multiplier(const std::string& for_type_or_threshold) const;
    double get_threshold_value(const std::string& threshold_name) const;
    // The current value a type takes while no reading of it is recent (0 for an unknown type).
    static double default_current(const std::string& type);

    // --- Lights estimate
    double get_current_energy_use_of_lights();
    int get_number_of_active_lights_on() const;

    // --- Research upload, carried out by the upload service; without one each answers false.
    // The sequence: settings, data, then the logs when upload_logs is on; stops at a failure.
    void upload_to_HTTP_server(std::function<void(bool)> done);
    // One record as one JSON file, printed compact.
    void _upload_JSON_to_HTTP_server(const std::string& target, const json& data_dict,
                                     std::function<void(bool)> done);
    void _upload_logs_to_HTTP_server(std::function<void(bool)> done);
    // The daily check.
    void _on_upload_timer_timeout();
    // Who sends the research data, handed over once both exist; it must outlive the store's
    // frames (the daily check calls it).
    void set_upload_service(UploadService* service) { m_upload_service = service; }

    // --- The sensors map, settings["sensors"]. Every change goes through the operations
    // below, which keep the lights estimate's rooms in step with the records' windows.
    // The map for reading; an empty map when the record has none (nothing is added).
    const json& sensors_view() const;
    // Adds a sensor's record or replaces it.
    void set_sensor_record(const std::string& uuid, json record);
    // Changes a sensor's record in place: edit(json& record). False, with nothing done, when the
    // sensor has no record.
    template <class Edit> bool edit_sensor_record(const std::string& uuid, Edit&& edit) {
        json* record = sensor_record_to_edit(uuid);
        if (!record)
            return false;
        const SensorRecordEdit edited{*this, uuid};
        edit(*record);
        return true;
    }
    // Changes every record in turn: edit(const std::string& uuid, json& record). It may change
    // the records, not add or remove any.
    template <class Edit> void edit_each_sensor_record(Edit&& edit) {
        for (auto& [uuid, record] : sensors_to_edit().items()) {
            const SensorRecordEdit edited{*this, uuid};
            edit(uuid, record);
        }
    }
    void remove_sensor_record(const std::string& uuid);
    const Paths& paths() const { return m_paths; }

    // --- The wall clock
    // Whether the wall clock read a valid time at the last look (readings are stamped with it).
    bool wall_clock_valid() const { return m_wall_clock.valid(); }
    // Steps of the wall clock seen so far.
    quint64 wall_clock_steps() const { return m_wall_clock.steps(); }
    // Looks at the wall clock now (the silence timer does so four times a second). After a step
    // the times that were read off the same clock move with it: online_since, and last_upload
    // when it was made while the clock was not yet set.
    void check_wall_clock();

signals:
    // A type's current value was recomputed.
    void current_value_changed(const QString& type);
    // The wall clock stepped by `msecs` against the monotonic clock.
    void wall_clock_stepped(qint64 msecs);

private:
    // Brings the incremental state up to date with a sensor's record once an edit of it ends,
    // however it ends.
    struct SensorRecordEdit {
        DataStore& store;
        const std::string& uuid;
        ~SensorRecordEdit() { store.sensor_record_changed(uuid); }
    };
    json& sensors_to_edit();
    json* sensor_record_to_edit(const std::string& uuid);
    void sensor_record_changed(const std::string& uuid);

    struct RunningSave;
    // Takes part in the frames while a save runs, to report it on the frame loop.
    class SaveWatcher final : public FrameClient {
    public:
        explicit SaveWatcher(DataStore& store) : m_store(store) {}
        void process(double delta) override;

    private:
        DataStore& m_store;
    };
    friend class SaveWatcher;
    void start_save();
    // Logs a finished save's lines; true when it had finished.
    bool finish_save_if_done(bool wait);
    void reset_to_defaults();
    double chosen_save_interval() const;
    void keep_unreadable(const std::string& target_name, const QString& file_path);
    // False, with its error line, for a file kept in place by keep_unreadable.
    bool may_save_over(const std::string& target, const QString& file_path) const;

    const Clock& m_clock;
    WallClockWatch m_wall_clock{m_clock};
    FrameLoop& m_frame_loop;
    const Paths& m_paths;
    Random& m_random;
    FrameTimer m_upload_timer;
    FrameTimer m_silence_timer;
    FrameTimer m_save_timer;
    double m_save_interval_override = 0.0;
    double m_upload_check_interval = UPLOAD_TIMER_CHECK_INTERVAL;
    SettingsRecord m_settings;
    CacheRecord m_cache;
    UploadService* m_upload_service = nullptr;
    json m_upload_progress;
    SeriesStore m_data;
    // Counts the changes to m_data, so a save can tell whether its record is the one saved.
    quint64 m_data_changes = 0;
    // What the last save that wrote both files whole held: m_data's change count and the
    // settings. None until one has, and after any save that failed.
    std::optional<std::pair<quint64, json>> m_saved;
    // The last points of m_data's series, kept with every change to them.
    SeriesEnds m_ends;
    // State files that could be neither read nor moved aside: never saved over in this run.
    QSet<QString> m_kept_in_place;

    std::unique_ptr<SaveWorker> m_own_worker;
    SaveWorker* m_worker = nullptr;
    std::shared_ptr<RunningSave> m_running_save;
    bool m_save_again = false;
    SaveWatcher m_save_watcher{*this};
};
