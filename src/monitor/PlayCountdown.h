#pragma once

#include "navigation/SwitchScene.h"
#include "singletons/StoreComponent.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// How long until the play lock opens, for the text beside the play button: the fill still
// missing at the rate the lock fills while the mascot is fine (a quiz credit's rate while one
// waits). The lock only fills while the mascot is fine, so this is the time of good mood needed.
class PlayCountdown : public StoreComponent {
    Q_OBJECT
    QML_ELEMENT
    // No lock (yet): nothing to count down.
    Q_PROPERTY(SwitchScene* lock READ lock WRITE set_lock NOTIFY changed)
    // Whole minutes, rounded up; 0 while the lock is open or absent, -1 when it cannot fill.
    Q_PROPERTY(int minutes_left READ minutes_left NOTIFY changed)
public:
    explicit PlayCountdown(QObject* parent = nullptr);

    static int minutes_until_open(double max_block_time, double elapsed, double time_multiplier,
                                  double credits);

    SwitchScene* lock() const { return m_lock; }
    void set_lock(SwitchScene* lock);
    int minutes_left() const;

signals:
    void changed();

private:
    void on_start() override;

    QPointer<SwitchScene> m_lock;
    QMetaObject::Connection m_connection;
};
