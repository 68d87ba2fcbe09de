#pragma once

#include "singletons/EmotionStateMachine.h"
#include "singletons/StoreComponent.h"

#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

// Why the mascot feels as it does, from the same current values and thresholds the state
// machine reads: each thing that drives the mood now, and whether a number is only a default
// or an estimate. The screen puts them in words.
class MoodReasons : public StoreComponent {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(EmotionStateMachine* state_machine READ state_machine WRITE set_state_machine NOTIFY
                   state_machine_changed REQUIRED)
    // [{kind, value, limit, count}], most telling first. Kinds: "energy_very_high",
    // "energy_high", "energy_assumed" (no meter reports: value is the default), "lamps" (count
    // rooms, about value W, estimated from light), "sleeping" (lights off after high use),
    // "trash_very_high", "trash_high", "water_very_high", "water_high", "cold", "hot",
    // "not_measured" (value: the type's default stands in for a missing sensor; on `type`),
    // "somebody_near", "nobody_near" (value: hours).
    Q_PROPERTY(QVariantList reasons READ reasons NOTIFY reasons_changed)
public:
    static constexpr double REFRESH_SECONDS = 1.0;

    explicit MoodReasons(QObject* parent = nullptr);

    struct Reason {
        QString kind;
        double value = 0.0;
        double limit = 0.0;
        int count = 0;
        QString type;
        bool operator==(const Reason&) const = default;
    };
    struct Inputs {
        std::string state = "fine";
        double energy = 0.0, trash = 0.0, temperature = 0.0, water = 0.0;
        double energyc_high_th = 1.0, energyc_very_high_th = 1.0;
        double trash_high_th = 1.0, trash_very_high_th = 1.0;
        double water_high_th = 1.0, water_very_high_th = 1.0;
        double cold_th = 1.0, hot_th = 1.0;
        // Which types a sensor measured lately; the others hold their defaults.
        bool energy_measured = false, trash_measured = false, temperature_measured = false,
             water_measured = false;
        double energy_from_meters = 0.0; // the energy value less the lamps' estimate
        int lamps_on = 0;
        double activity_silence = 0.0; // seconds
    };
    // The reasons for one set of inputs; none when nothing drives the mood.
    static std::vector<Reason> explain(const Inputs& in);

    QVariantList reasons() const;
    EmotionStateMachine* state_machine() const { return m_machine; }
    void set_state_machine(EmotionStateMachine* machine);
    void process(double delta) override;

signals:
    void state_machine_changed();
    void reasons_changed();

private:
    void list_missing(std::vector<const char*>& missing) const override;
    void on_start() override;
    void refresh();
    Inputs read_inputs() const;

    QPointer<EmotionStateMachine> m_machine;
    std::vector<Reason> m_reasons;
    double m_since_refresh = 0.0;
};
