#pragma once

#include "navigation/SwitchScene.h"
#include "platform/FrameTimer.h"
#include "singletons/EmotionStateMachine.h"
#include "singletons/StoreComponent.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The mascot of the monitor screen: plays the mood of the state machine, replays it now and
// then (blinks, yawns), raises the water waves with water use, shows the clock, records a
// touch as activity and keeps the play lock's fill in the settings.
//
// The sprite itself lives in QML: it shows the strip of `animation` and replays it whenever
// `restart_count` grows, starting at `start_frame`.
class AnimatedMascot : public StoreComponent {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(EmotionStateMachine* state_machine READ state_machine WRITE set_state_machine NOTIFY
                   peers_changed)
    Q_PROPERTY(SwitchScene* play_button READ play_button WRITE set_play_button NOTIFY peers_changed)
    Q_PROPERTY(double rnd_blink_interval_shortest MEMBER rnd_blink_interval_shortest)
    Q_PROPERTY(double rnd_blink_interval_longest MEMBER rnd_blink_interval_longest)
    Q_PROPERTY(double rnd_yawn_interval_shortest MEMBER rnd_yawn_interval_shortest)
    Q_PROPERTY(double rnd_yawn_interval_longest MEMBER rnd_yawn_interval_longest)
    Q_PROPERTY(double anim_timer_first_wait MEMBER anim_timer_first_wait)
    Q_PROPERTY(double frame_height MEMBER frame_height)
    Q_PROPERTY(double vertical_scale MEMBER vertical_scale)
    // Frames and milliseconds per frame of each mood's strip, as the art ships them:
    // {"fine": {"frames": 6, "frame_ms": 120}, ...}.
    Q_PROPERTY(QVariantMap animations READ animations CONSTANT)
    Q_PROPERTY(QString animation READ animation NOTIFY animation_changed)
    Q_PROPERTY(int restart_count READ restart_count NOTIFY restart_count_changed)
    Q_PROPERTY(int start_frame READ start_frame NOTIFY restart_count_changed)
    Q_PROPERTY(bool waves_visible READ waves_visible NOTIFY waves_changed)
    Q_PROPERTY(double wave_offset READ wave_offset NOTIFY wave_offset_changed)
    Q_PROPERTY(bool wave_animation_running READ wave_animation_running NOTIFY waves_changed)
    Q_PROPERTY(bool clock_visible READ clock_visible NOTIFY clock_changed)
    Q_PROPERTY(QString clock_text READ clock_text NOTIFY clock_changed)
    Q_PROPERTY(double water_level READ water_level NOTIFY levels_changed)
    Q_PROPERTY(double trash_level READ trash_level NOTIFY levels_changed)
public:
    static constexpr double WAVE_GLIDE_SECONDS = 1.0;

    explicit AnimatedMascot(QObject* parent = nullptr);
    ~AnimatedMascot() override;

    double rnd_blink_interval_shortest = 2;
    double rnd_blink_interval_longest = 4;
    double rnd_yawn_interval_shortest = 4;
    double rnd_yawn_interval_longest = 8;
    double anim_timer_first_wait = 3.0;
    double frame_height = 400;
    double vertical_scale = 1.0;

    void process(double delta) override;

    Q_INVOKABLE void _on_touch_pressed();
    void _on_PlayButton_BlockedTimeChanged(double elapsed);
    void _on_AnimTimer_timeout();

    // Vertical drawing offset of the waves for a water level; larger draws lower.
    double wave_offset_for(double level) const;

    static QVariantMap animations();
    QString animation() const { return m_animation; }
    int restart_count() const { return m_restart_count; }
    int start_frame() const { return m_start_frame; }
    bool waves_visible() const { return m_waves_visible; }
    double wave_offset() const { return m_wave_offset; }
    bool wave_animation_running() const { return m_wave_animation_running; }
    bool wave_glide_running() const { return m_glide_running; }
    bool clock_visible() const { return m_clock_visible; }
    QString clock_text() const { return m_clock_text; }
    double water_level() const { return m_water_level; }
    double trash_level() const { return m_trash_level; }
    double animation_height() const { return m_animation_height; }
    const FrameTimer* anim_timer() const { return m_anim_timer.get(); }

    EmotionStateMachine* state_machine() const { return m_state_machine; }
    void set_state_machine(EmotionStateMachine* machine);
    SwitchScene* play_button() const { return m_play_button; }
    void set_play_button(SwitchScene* button);

signals:
    void peers_changed();
    void animation_changed();
    void restart_count_changed();
    void waves_changed();
    void wave_offset_changed();
    void clock_changed();
    void levels_changed();
    // The wave glide reached its end.
    void wave_glide_completed();

private:
    // Start order: "fine" from its second frame, waves hidden, clock, the lock's fill.
    void on_start() override;
    void list_missing(std::vector<const char*>& missing) const override;
    void play(const QString& name, int from_frame);
    void set_waves(bool visible, bool animation_running);
    void set_wave_offset(double offset);
    void advance_glide(double delta);
    void on_glide_completed();
    void update_clock();

    QPointer<EmotionStateMachine> m_state_machine;
    QPointer<SwitchScene> m_play_button;
    std::unique_ptr<FrameTimer> m_anim_timer;

    QString m_animation;
    int m_restart_count = 0;
    int m_start_frame = 0;
    double m_animation_height = 400;
    double m_water_level = 0.0;
    double m_trash_level = 0.0;
    bool m_waves_visible = false;
    bool m_wave_animation_running = false;
    double m_wave_offset = 0.0;
    bool m_glide_running = false;
    double m_glide_from = 0.0;
    double m_glide_to = 0.0;
    double m_glide_elapsed = 0.0;
    bool m_clock_visible = false;
    QString m_clock_text;
};
