#pragma once

#include "singletons/SensorManager.h"
#include "singletons/StoreComponent.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <set>
#include <string>
#include <vector>

// The items of SensorList: text (the uuid), icon, the name the household gave it (empty for
// none), the age of its last reading, and its room's window and types in words.
class SensorListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Role { TextRole = Qt::UserRole + 1, IconRole, DetailsRole, NameRole, AgeRole };
    struct Item {
        QString text;
        QUrl icon;
        QString details;
        QString name;
        QString age;
    };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<Item>& items() const { return m_items; }
    void append(const Item& item);
    void remove(int row);
    // Changes only what differs, and tells the view only then.
    void set_icon(int row, const QUrl& icon);
    void set_details(int row, const QString& details, const QString& age);
    void set_name(int row, const QString& name);

private:
    std::vector<Item> m_items;
};

// The sensor settings screen: lists every registered sensor with an icon for its health, loads
// the selected sensor's settings into the panel, shows its latest readings, configures it and
// removes it with its data.
//
// The panel's controls are named. `values` holds what each spin box shows; a spin box reports a
// change by the user with edit_control(name, value) and tells its range with
// set_control_range(name, minimum, maximum). The window-direction list shows
// `direction_options` (ids 0..9) and reports its choice with select_direction(position).
class SensorSettingsRoot : public StoreComponent {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SensorManager* sensor_manager READ sensor_manager WRITE set_sensor_manager NOTIFY
                   services_changed REQUIRED)
    // The names of the spin boxes directly inside SensorSettingsPanel, set by the screen.
    Q_PROPERTY(QStringList panel_controls MEMBER panel_controls)
    Q_PROPERTY(QAbstractListModel* sensor_model READ sensor_model CONSTANT)
    Q_PROPERTY(int selected READ selected NOTIFY selection_changed)
    Q_PROPERTY(QString selected_uuid READ selected_uuid NOTIFY selection_changed)
    Q_PROPERTY(double interval_maximum READ interval_maximum NOTIFY interval_maximum_changed)
    Q_PROPERTY(QVariantMap values READ values NOTIFY panel_changed)
    // Control name -> true for each control in invalid_value_for_control.
    Q_PROPERTY(QVariantMap invalid_controls READ invalid_controls NOTIFY panel_changed)
    Q_PROPERTY(bool controls_disabled READ controls_disabled NOTIFY panel_changed)
    Q_PROPERTY(int direction_position READ direction_position NOTIFY panel_changed)
    Q_PROPERTY(int pressed_flags READ pressed_flags NOTIFY panel_changed)
    Q_PROPERTY(QVariantList direction_options READ direction_options CONSTANT)
    Q_PROPERTY(QStringList recent_values READ recent_values NOTIFY recent_values_changed)
    // The same readings in the household's words: "Temperature 17.3 °C · 3 min ago".
    Q_PROPERTY(QStringList recent_readings READ recent_readings NOTIFY recent_values_changed)
    // The selected sensor's name; empty when it has none.
    Q_PROPERTY(QString selected_name READ selected_name NOTIFY selection_changed)
public:
    static constexpr const char* DIRECTION_CONTROL = "WindowDirectionOptions";

    explicit SensorSettingsRoot(QObject* parent = nullptr);

    // Control name -> SensorRecord key.
    static const std::vector<std::pair<std::string, std::string>>& control_to_sensor_setting();
    // Toggle name -> SensorCodeFlags bit.
    static const std::vector<std::pair<std::string, int>>& toggle_to_flag();
    // Option item id (0..9) -> CompassDirection value.
    static int direction_for_id(int id);
    static constexpr int DIRECTION_IDS = 10;
    // The state icon for a sensor's state and battery.
    static QUrl icon_for(int state, bool low_battery);
    // The SensorCodeFlags member name of a code, "N/A" for none.
    static std::string code_name(long long code);
    // "%s = %.1f @ %02d:%02d" with the timestamp's time of day shifted by `utc_offset_seconds`.
    static std::string recent_value_text(long long code, double value, double timestamp,
                                         int utc_offset_seconds);
    // "just now", "2 min ago", "3 h ago", "4 d ago"; "never heard" for a sensor never heard.
    static QString age_text(double last_timestamp, qint64 now);
    // A measurement type in words ("Temperature"), and the unit its stored values are in.
    static QString type_words(const std::string& type);
    static QString type_unit(const std::string& type);
    // A room's window in words, from a CompassDirection value.
    static QString window_words(double direction);
    // "Temperature 17.3 °C · 3 min ago"; a reading an hour old or more gives its local time of
    // day ("at 13:05"), one from another day its date too. Numbers in the interface's locale.
    static QString reading_text(const std::string& type, double value, double timestamp, qint64 now,
                                int utc_offset_seconds);
    // Names are kept short and on one line.
    static constexpr int NAME_LENGTH = 40;

    QStringList panel_controls;

    void process(double delta) override;

    Q_INVOKABLE void set_control_range(const QString& control, double minimum, double maximum);
    Q_INVOKABLE void select_sensor(int position);
    Q_INVOKABLE void clear_selection();
    Q_INVOKABLE void edit_control(const QString& control, double value);
    Q_INVOKABLE void select_direction(int position);
    Q_INVOKABLE void set_toggle(const QString& toggle, bool pressed);
    Q_INVOKABLE void _on_ConfigureSensorButton_pressed();
    Q_INVOKABLE void _on_RemoveSensorButton_pressed();
    // Names the selected sensor, kept in its record; an empty name gives the uuid back.
    Q_INVOKABLE void rename_selected(const QString& name);

    void update_sensor_list_icons();
    void _add_missing_sensors(bool from_here = false);
    void _disable_sensor_controls(bool disable);
    void update_latest_values_list(const std::string& sensor_uuid);
    int _get_value_for_selection(int position) const;

    const std::map<std::string, int>& listed_sensors() const { return m_listed; }
    const std::set<std::string>& invalid_value_for_control() const { return m_invalid; }

    SensorManager* sensor_manager() const { return m_sensors; }
    void set_sensor_manager(SensorManager* sensors);
    QAbstractListModel* sensor_model() { return &m_model; }
    const SensorListModel& model() const { return m_model; }
    int selected() const { return m_selected; }
    QString selected_uuid() const;
    double interval_maximum() const { return m_interval_maximum; }
    QVariantMap values() const { return m_values; }
    QVariantMap invalid_controls() const;
    bool controls_disabled() const { return m_disabled; }
    int direction_position() const { return m_direction_position; }
    int pressed_flags() const { return m_flags; }
    QVariantList direction_options() const;
    QStringList recent_values() const { return m_recent; }
    QStringList recent_readings() const { return m_readings; }
    QString selected_name() const;

signals:
    void selection_changed();
    void interval_maximum_changed();
    void panel_changed();
    void recent_values_changed();

private:
    void on_start() override;
    void list_missing(std::vector<const char*>& missing) const override;
    void add_item(const std::string& uuid);
    QString details_for(const std::string& uuid) const;
    QString age_for(const std::string& uuid) const;
    QStringList readings_of(const std::string& uuid) const;
    void set_invalid(const std::string& control, bool invalid);
    // The range the screen gave a spin box; unbounded when it gave none.
    std::pair<double, double> range_of(const std::string& control) const;

    QPointer<SensorManager> m_sensors;
    SensorListModel m_model;
    std::map<std::string, int> m_listed;
    std::set<std::string> m_invalid;
    std::map<std::string, std::pair<double, double>> m_ranges;
    // The types each listed sensor reports, read when it is listed or selected.
    std::map<std::string, QString> m_types;
    int m_selected = -1;
    double m_interval_maximum = 900.0;
    QVariantMap m_values;
    bool m_disabled = true;
    int m_direction_position = -1;
    int m_flags = 0;
    QStringList m_recent;
    QStringList m_readings;
};
