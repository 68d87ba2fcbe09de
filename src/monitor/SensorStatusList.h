#pragma once

#include "monitor/ReadingAge.h"
#include "singletons/SensorManager.h"
#include "singletons/StoreComponent.h"

#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string>

// The panel behind the warning icon: the sensors that are lost or low on battery, each with
// the age of its last reading; it closes by itself `close_after` seconds after it opened.
// Each entry is a map of plain values: uuid, lost, low_battery, age_count, age_unit; the lost
// come first, each group in the registry's order.
class SensorStatusList : public StoreComponent {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SensorManager* sensor_manager READ sensor_manager WRITE set_sensor_manager NOTIFY
                   sensor_manager_changed REQUIRED)
    Q_PROPERTY(double close_after MEMBER close_after)
    Q_PROPERTY(bool open READ is_open NOTIFY open_changed)
    Q_PROPERTY(QVariantList entries READ entries NOTIFY entries_changed)
public:
    explicit SensorStatusList(QObject* parent = nullptr);

    double close_after = 10.0;
    // The ages tick on while the panel is open.
    static constexpr double REFRESH_INTERVAL = 1.0;

    // Whether a sensor belongs on the panel.
    static bool listed(int state, bool low_battery);
    static ReadingAgeText age_text(std::optional<qint64> newest, qint64 now);
    // The newest reading of one sensor over all its series; none when it has none.
    static std::optional<qint64> newest_reading_of(const DataStore& store, const std::string& uuid);

    Q_INVOKABLE void show();
    Q_INVOKABLE void hide();

    void process(double delta) override;

    bool is_open() const { return m_open; }
    QVariantList entries() const { return m_entries; }
    SensorManager* sensor_manager() const { return m_sensors; }
    void set_sensor_manager(SensorManager* sensors);

signals:
    void sensor_manager_changed();
    void open_changed();
    void entries_changed();

private:
    void list_missing(std::vector<const char*>& missing) const override;
    void on_start() override {}
    void refresh();

    QPointer<SensorManager> m_sensors;
    QVariantList m_entries;
    bool m_open = false;
    qint64 m_close_at = 0;
    double m_since_refresh = 0.0;
};
