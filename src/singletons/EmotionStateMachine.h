#pragma once

#include "platform/FrameTimer.h"
#include "singletons/DataStore.h"
#include "singletons/MoodSource.h"
#include "singletons/StoreComponent.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <string>

// What an evaluation reads: the current value and the silence of a measurement type.
class MeasurementSource {
public:
    virtual ~MeasurementSource() = default;
    virtual double get_current(const std::string& type) const = 0;
    virtual double get_silence(const std::string& type) const = 0;
};

// The mascot's mood, worked out from the household's current values. Hosted by the monitor
// screen (as `StateMachine`); every opening of the screen starts afresh in "fine".
class EmotionStateMachine : public StoreComponent, public MoodSource {
    Q_OBJECT
    Q_INTERFACES(MoodSource)
    QML_ELEMENT
    Q_PROPERTY(QString state READ state_name NOTIFY state_changed)
    Q_PROPERTY(double update_interval MEMBER update_interval)
    Q_PROPERTY(double min_duration MEMBER min_duration)
    Q_PROPERTY(double interaction_emotion_duration MEMBER interaction_emotion_duration)
    Q_PROPERTY(double inactive_after_duration MEMBER inactive_after_duration)
    Q_PROPERTY(double state_cycle_interval MEMBER state_cycle_interval)
    Q_PROPERTY(double min_sleeping_duration MEMBER min_sleeping_duration)
public:
    explicit EmotionStateMachine(QObject* parent = nullptr);
    ~EmotionStateMachine() override;

    // Tunables (seconds).
    double update_interval = 0.25;
    double min_duration = 0.5;
    double interaction_emotion_duration = 2.0;
    double inactive_after_duration = 2.0;
    double state_cycle_interval = 2.5;
    double min_sleeping_duration = 5.0;

    // One evaluation over any source offering get_current(type) and get_silence(type).
    template <typename Source> void update_state(const Source& from_datastore);

    std::string state = "fine";
    QString state_name() const { return QString::fromStdString(state); }
    Q_INVOKABLE bool is_not_fine() const override;
    Q_INVOKABLE double get_water_usage_level() const;
    Q_INVOKABLE double get_trash_level() const;

    void process(double delta) override;

    // Running state, read-only, for whoever wants to look (tests, diagnostics).
    double duration() const { return _duration; }
    int active_alert_state() const { return _active_alert_state; }
    bool previous_interaction_ended() const { return _previous_interaction_ended; }
    bool has_timer() const { return m_timer != nullptr; }

signals:
    void state_changed();

private:
    template <typename Source> class SourceAdapter final : public MeasurementSource {
    public:
        explicit SourceAdapter(const Source& source) : m_source(source) {}
        double get_current(const std::string& type) const override {
            return m_source.get_current(type);
        }
        double get_silence(const std::string& type) const override {
            return m_source.get_silence(type);
        }

    private:
        const Source& m_source;
    };

    struct Thresholds {
        double cold_th = 1.0;
        double hot_th = 1.0;
        double energyc_high_th = 1.0;
        double energyc_very_high_th = 1.0;
        double lights_on_th = 1.0;
        double trash_high_th = 1.0;
        double trash_very_high_th = 1.0;
        double water_high_th = 1.0;
        double water_very_high_th = 1.0;
        double activity_close_th = 1.0;
        double activity_recent_th = 1.0;
    };

    void _update_state(const MeasurementSource& source);
    void _state_changes_if_human_activity_ended(const MeasurementSource& source);
    std::string _state_for_energy_use(const MeasurementSource& source) const;
    std::string _state_for_trash(const MeasurementSource& source) const;
    std::string _state_for_temperature(const MeasurementSource& source) const;
    std::string _state_for_water_use(const MeasurementSource& source) const;
    void _state_changes_if_human_interacts(const MeasurementSource& source);
    void _set_state(const std::string& new_state);
    bool _is_interaction_state() const { return state == "happy" || state == "sad"; }
    void _on_update_timer_timeout();
    // Reads the thresholds, as they are now, and starts the evaluation timer.
    void on_start() override;
    void on_frame_loop_changed() override;
    void make_timer();

    std::unique_ptr<FrameTimer> m_timer;
    Thresholds m_th;

    double _duration = 0.0;
    int _active_alert_state = 0;
    bool _previous_interaction_ended = false;
};

template <typename Source> void EmotionStateMachine::update_state(const Source& from_datastore) {
    _update_state(SourceAdapter<Source>(from_datastore));
}
