#pragma once

#include "singletons/EmotionStateMachine.h"
#include "singletons/StoreComponent.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Whether the monitor is dimmed for the night: in the household's night hours, in a dark room
// that nobody is near, or while the mascot sleeps; unless a touch woke the screen less than
// `wake_duration` seconds ago.
class NightDimmer : public StoreComponent {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(EmotionStateMachine* state_machine READ state_machine WRITE set_state_machine NOTIFY
                   state_machine_changed REQUIRED)
    Q_PROPERTY(double wake_duration MEMBER wake_duration)
    Q_PROPERTY(double empty_after MEMBER empty_after)
    Q_PROPERTY(bool dimmed READ dimmed NOTIFY dimmed_changed)
    // Why it is night: "sleeping", "hours", "dark" or "" by day.
    Q_PROPERTY(QString reason READ reason NOTIFY dimmed_changed)
public:
    // How often the clock and the room are looked at again.
    static constexpr double CHECK_SECONDS = 1.0;

    explicit NightDimmer(QObject* parent = nullptr);

    double wake_duration = 60.0;
    // Seconds without anybody close after which a room counts as empty.
    double empty_after = 600.0;

    // What the room tells: its light as a sensor measured it lately, and how close somebody is.
    struct Room {
        bool light_measured = false; // a brightness reading within the longest report interval
        double brightness = 0.0;
        double lights_on_th = 0.0;
        double activity = 0.0; // the current activity value: a distance, lower is closer
        double activity_close_th = 0.0;
        double activity_silence = 0.0;
        double empty_after = 600.0;
    };
    // Dark by a measured light below the lights-on threshold, and nobody close for a while.
    // A default brightness is no measurement: a house without a light sensor dims by the clock.
    static bool dark_and_empty(const Room& room);
    // The night's reason, by precedence; "" when it is day.
    static QString night_reason(bool sleeping, bool night_hours, bool dark_room);
    // The decision, on the monotonic tick: dim at night once the wake has run out.
    // `awake_until_msecs` is none (< 0) before the first wake.
    static bool should_dim(bool night, qint64 now_msecs, qint64 awake_until_msecs);

    // A touch on the screen: lit for `wake_duration` from now (a touch while lit extends it).
    Q_INVOKABLE void wake();

    void process(double delta) override;

    bool dimmed() const { return m_dimmed; }
    QString reason() const { return m_dimmed ? m_reason : QString(); }
    EmotionStateMachine* state_machine() const { return m_machine; }
    void set_state_machine(EmotionStateMachine* machine);

signals:
    void state_machine_changed();
    void dimmed_changed();

private:
    void list_missing(std::vector<const char*>& missing) const override;
    void on_start() override;
    // Looks at the clock and the room again.
    void check_night();
    void update();

    QPointer<EmotionStateMachine> m_machine;
    qint64 m_awake_until = -1;
    bool m_dimmed = false;
    // The clock's and the room's part, refreshed every CHECK_SECONDS.
    QString m_outside_reason;
    QString m_reason;
    double m_since_check = 0.0;
};
