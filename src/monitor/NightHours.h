#pragma once

#include "singletons/StoreComponent.h"

#include <QtQml/qqmlregistration.h>

// The household's night: from `from_hour` until `until_hour`, local hours 0 to 23, kept in the
// settings' config. Equal hours mean no night by the clock.
class NightHours : public StoreComponent {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int from_hour READ from_hour WRITE set_from_hour NOTIFY hours_changed)
    Q_PROPERTY(int until_hour READ until_hour WRITE set_until_hour NOTIFY hours_changed)
public:
    static constexpr const char* FROM_KEY = "night_from_hour";
    static constexpr const char* UNTIL_KEY = "night_until_hour";

    explicit NightHours(QObject* parent = nullptr);

    // Whether `hour` lies in the night from `from` until `until` (which may wrap past midnight).
    static bool is_night_hour(int hour, int from, int until);
    // An hour of the record as a whole hour 0..23: a wild number is taken modulo a day.
    static int hour_of(double stored);

    int from_hour() const;
    int until_hour() const;
    void set_from_hour(int hour);
    void set_until_hour(int hour);

signals:
    void hours_changed();

private:
    void on_start() override { emit hours_changed(); }
    void write(const char* key, int hour);
};
