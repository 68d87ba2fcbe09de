#pragma once

#include "singletons/DataStore.h"
#include "singletons/SensorTypes.h"

#include <QObject>

#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

// The registry of the household's sensors (settings["sensors"] of the DataStore, which keeps
// the only copy), the conversion of raw readings by each sensor's settings, the sensors' health
// states and the window queries of the lights estimate.
class SensorManager : public QObject {
    Q_OBJECT
    // True while the receiver could not bind its port: no reading reaches the registry then.
    Q_PROPERTY(bool receiver_blocked READ receiver_blocked NOTIFY receiver_changed)
    Q_PROPERTY(int receiver_port READ receiver_port NOTIFY receiver_changed)
public:
    static constexpr double BATTERY_CHARGED_UP_MULTIPLIER = 1.05;
    static constexpr double JUST_UPDATED_DURATION = 1.0;
    // Any host on the home network can make up uuids; past this many sensors a reading from a
    // new one is answered but neither registered nor stored.
    static constexpr size_t MAX_REGISTERED_SENSORS = 4096;
    // The warning about readings turned away comes at most once in this time.
    static constexpr qint64 TURNED_AWAY_WARNING_INTERVAL_MSECS = 60'000;
    // A gap longer than sensor_max_report_interval times this is an outage, not a pace.
    static constexpr double MAX_LEARNED_INTERVAL_FACTOR = 2.0;

    SensorManager(DataStore& store, const Clock& clock, QObject* parent = nullptr);

    // Brings the states read back from the settings file up to date.
    void start();

    // The receiver reports each attempt to bind its port here.
    void set_receiver_state(bool listening, int port);
    bool receiver_blocked() const { return m_receiver_blocked; }
    int receiver_port() const { return m_receiver_port; }

    static json default_sensor_values();

    void record_measurement_value(const std::string& from_ip, const std::string& type,
                                  const std::string& sensor_uuid, qint64 code, double value,
                                  qint64 timestamp);
    json get_sensor_setting(const std::string& sensor_uuid, const std::string& setting_name);
    void set_sensor_configuration(const std::string& sensor_uuid, const std::string& setting_name,
                                  const json& new_value);
    std::vector<std::string> get_registered_sensor_list() const;
    void send_configuration_messages(const std::string& sensor_uuid, double interval,
                                     qint64 sensor_flags);
    void remove_sensor_and_clear_data(const std::string& sensor_uuid);

    // --- Health
    void refresh_sensor_states();
    int get_sensor_state(const std::string& uuid) const;
    int get_numer_of_low_battery_warnings() const;
    bool has_low_battery(const std::string& sensor_uuid) const;
    double get_portion_of_sensors_not_connected();

    // --- Window queries of the lights estimate
    int get_sensor_room_window_count(const std::string& sensor_uuid) const;
    int get_window_direction(const std::string& sensor_uuid) const;

    // Last raw reading of each absolute meter this run: uuid -> code -> reading.
    std::map<std::string, std::map<qint64, double>> cached_cumulative_raw_values;

signals:
    void receiver_changed();

private:
    // Registers the sensor when it has no record (or an unreadable one) and the registry has
    // room; false when it has none and the registry is full.
    bool register_if_new(const std::string& sensor_uuid);
    void turn_away(const std::string& sensor_uuid);

    DataStore& m_store;
    const Clock& m_clock;
    bool m_receiver_blocked = false;
    int m_receiver_port = 0;
    // Readings turned away since the last warning about them.
    qint64 m_turned_away = 0;
    std::optional<qint64> m_turned_away_warned_at;
    // Sensors whose gap to their next reading spans a step of the wall clock.
    std::unordered_set<std::string> m_gap_spans_step;
};
