#pragma once

#include "navigation/SwitchScene.h"
#include "singletons/DataStore.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// How long until the play lock opens, for the text beside the play button: the fill still
// missing at the rate the lock fills while the mascot is fine (a quiz credit's rate while one
// waits). The lock only fills while the mascot is fine, so this is the time of good mood needed.
class PlayCountdown : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SwitchScene* lock READ lock WRITE set_lock NOTIFY changed)
    Q_PROPERTY(DataStore* data_store READ data_store WRITE set_data_store NOTIFY changed)
    // Whole minutes, rounded up; 0 while the lock is open or absent, -1 when it cannot fill.
    Q_PROPERTY(int minutes_left READ minutes_left NOTIFY changed)
public:
    explicit PlayCountdown(QObject* parent = nullptr) : QObject(parent) {}

    static int minutes_until_open(double max_block_time, double elapsed, double time_multiplier,
                                  double credits);

    SwitchScene* lock() const { return m_lock; }
    void set_lock(SwitchScene* lock);
    DataStore* data_store() const { return m_store; }
    void set_data_store(DataStore* store);
    int minutes_left() const;

signals:
    void changed();

private:
    QPointer<SwitchScene> m_lock;
    QPointer<DataStore> m_store;
    QMetaObject::Connection m_connection;
};
