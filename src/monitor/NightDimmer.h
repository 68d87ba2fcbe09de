#pragma once

#include "platform/LogicComponent.h"
#include "singletons/EmotionStateMachine.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

// Whether the monitor is dimmed for the night: while the mascot sleeps, unless a touch woke
// the screen less than `wake_duration` seconds ago.
class NightDimmer : public LogicComponent {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(EmotionStateMachine* state_machine READ state_machine WRITE set_state_machine NOTIFY
                   state_machine_changed REQUIRED)
    Q_PROPERTY(double wake_duration MEMBER wake_duration)
    Q_PROPERTY(bool dimmed READ dimmed NOTIFY dimmed_changed)
public:
    explicit NightDimmer(QObject* parent = nullptr);

    double wake_duration = 60.0;

    // The decision, on the monotonic tick: dim while sleeping once the wake has run out.
    // `awake_until_msecs` is none (< 0) before the first wake.
    static bool should_dim(bool sleeping, qint64 now_msecs, qint64 awake_until_msecs);

    // A touch on the screen: lit for `wake_duration` from now (a touch while lit extends it).
    Q_INVOKABLE void wake();

    void process(double delta) override;

    bool dimmed() const { return m_dimmed; }
    EmotionStateMachine* state_machine() const { return m_machine; }
    void set_state_machine(EmotionStateMachine* machine);

signals:
    void state_machine_changed();
    void dimmed_changed();

private:
    void list_missing(std::vector<const char*>& missing) const override;
    void on_start() override { update(); }
    void update();

    QPointer<EmotionStateMachine> m_machine;
    qint64 m_awake_until = -1;
    bool m_dimmed = false;
};
