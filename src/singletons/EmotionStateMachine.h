#pragma once

#include "DataStore.h"
#include "FrameLoop.h"
#include "FrameTimer.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <string>

// The mascot's mood, worked out from the household's current values. Hosted by the monitor
// screen (as `StateMachine`); every opening of the screen starts afresh in "fine".
class EmotionStateMachine : public QObject, public FrameClient, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(DataStore* data_store READ data_store WRITE set_data_store NOTIFY services_changed)
    Q_PROPERTY(FrameLoop* frame_loop READ frame_loop WRITE set_frame_loop NOTIFY services_changed)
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

    // Reads the thresholds and starts the evaluation timer; called by QML at component
    // completion, by C++ owners after setting the services.
    void start();

    // One evaluation over any source offering get_current(type) and get_silence(type).
    template <typename Source> void update_state(const Source& from_datastore);

    std::string state = "fine";
    QString state_name() const { return QString::fromStdString(state); }
    Q_INVOKABLE bool is_not_fine() const;
    Q_INVOKABLE double get_water_usage_level() const;
    Q_INVOKABLE double get_trash_level() const;

    void process(double delta) override;

    DataStore* data_store() const { return m_store; }
    void set_data_store(DataStore* store);
    FrameLoop* frame_loop() const { return m_loop; }
    void set_frame_loop(FrameLoop* loop);

    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void state_changed();
    void services_changed();

private:
    // Implementation detail for the helper that fills this class in.
    DataStore* m_store = nullptr;
    FrameLoop* m_loop = nullptr;
    std::unique_ptr<FrameTimer> m_timer;
};
