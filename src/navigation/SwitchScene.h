#pragma once

#include "navigation/Navigation.h"
#include "platform/FrameTimer.h"
#include "platform/LogicComponent.h"
#include "singletons/DataStore.h"
#include "singletons/MoodSource.h"

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

// A screen-switch button's logic, with the optional play-time lock: the lock fills while the
// mascot is fine, empties while it is not, opens when full and closes, empty, when used. The
// lock is drawn as a pie over the icon that shrinks as it fills (`lock_polygon`).
class SwitchScene : public LogicComponent {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString change_to_scene MEMBER change_to_scene NOTIFY settings_changed)
    Q_PROPERTY(bool is_blockable READ is_blockable WRITE set_is_blockable NOTIFY settings_changed)
    Q_PROPERTY(double blocked_timer_period READ blocked_timer_period WRITE set_blocked_timer_period
                   NOTIFY settings_changed)
    // The mood the lock follows: an object implementing MoodSource (the monitor's state machine).
    Q_PROPERTY(
        QObject* state_machine READ state_machine WRITE set_state_machine NOTIFY services_changed)
    // Only a lockable button needs the store (its question credits).
    Q_PROPERTY(DataStore* data_store READ data_store WRITE set_data_store NOTIFY services_changed)
    // May be null when a screen is loaded alone: a press then reports that it cannot switch.
    Q_PROPERTY(Navigation* navigation READ navigation WRITE set_navigation NOTIFY services_changed
                   REQUIRED)
    Q_PROPERTY(bool is_blocked READ is_blocked NOTIFY lock_changed)
    Q_PROPERTY(double elapsed_blocked_time READ elapsed_blocked_time NOTIFY lock_changed)
    Q_PROPERTY(double max_block_time READ max_block_time NOTIFY lock_changed)
    Q_PROPERTY(double icon_height READ icon_height WRITE set_icon_height NOTIFY geometry_changed)
    Q_PROPERTY(QSizeF button_size READ button_size WRITE set_button_size NOTIFY geometry_changed)
    Q_PROPERTY(QVariantList lock_polygon READ lock_polygon NOTIFY lock_polygon_changed)
public:
    static constexpr double DEFAULT_MAX_BLOCK_TIME = 360.0;
    static constexpr double CREDIT_MULTIPLIER = 1000.0;

    explicit SwitchScene(QObject* parent = nullptr);
    ~SwitchScene() override;

    QString change_to_scene;

    Q_INVOKABLE void set_block_time(double max_block_time, double elapsed_time,
                                    double time_multiplier);
    Q_INVOKABLE void _on_Button_pressed();
    void _on_BlockedTimer_timeout();

    bool is_blockable() const { return m_is_blockable; }
    void set_is_blockable(bool blockable);
    double blocked_timer_period() const { return m_period; }
    void set_blocked_timer_period(double seconds);
    bool is_blocked() const { return m_is_blocked; }
    double elapsed_blocked_time() const { return m_elapsed_blocked_time; }
    double max_block_time() const { return m_max_block_time; }
    double time_multiplier() const { return m_time_multiplier; }

    QObject* state_machine() const { return m_state_machine; }
    void set_state_machine(QObject* machine);
    DataStore* data_store() const { return m_store; }
    void set_data_store(DataStore* store);
    Navigation* navigation() const { return m_navigation; }
    void set_navigation(Navigation* navigation);
    FrameTimer* blocked_timer() const { return m_timer.get(); }

    double icon_height() const { return m_icon_height; }
    void set_icon_height(double height);
    QSizeF button_size() const { return m_button_size; }
    void set_button_size(QSizeF size);

    // The pie over the icon, in the button's coordinates; empty while the lock is open.
    QVariantList lock_polygon() const;
    // Points the pie draws beyond the centre, less one (the segments); 0 with no pie.
    int lock_segments() const;

signals:
    void BlockedTimeChanged(double elapsed);
    void settings_changed();
    void lock_changed();
    void geometry_changed();
    void lock_polygon_changed();

private:
    // The lock's state is already set: closed by is_blockable, maybe opened by a hand-over.
    void on_start() override;
    void on_frame_loop_changed() override;
    void list_missing(std::vector<const char*>& missing) const override;
    void make_timer();
    void set_blocked(bool blocked);
    double credits() const;
    void spend_credit();

    bool m_is_blockable = false;
    double m_period = 1.0;
    double m_elapsed_blocked_time = 0.0;
    double m_time_multiplier = 0.0;
    bool m_is_blocked = false;
    double m_max_block_time = DEFAULT_MAX_BLOCK_TIME;

    // The mood source is read only while the object behind it lives.
    QPointer<QObject> m_state_machine;
    MoodSource* m_mood = nullptr;
    QPointer<DataStore> m_store;
    QPointer<Navigation> m_navigation;
    std::unique_ptr<FrameTimer> m_timer;

    double m_icon_height = 0.0;
    QSizeF m_button_size;
};
