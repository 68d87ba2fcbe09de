#pragma once

#include "platform/FrameTimer.h"
#include "play/BounceGame.h"
#include "play/HideOneGame.h"
#include "play/PlayGame.h"
#include "play/SelectGameButton.h"
#include "play/TimeBar.h"
#include "singletons/StoreComponent.h"

#include <QPointF>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

// The play frame: the play screen's mascot and everything around the games: the state, the
// choice of a game, the step markers, the clock against the records, the faces and blinks, the
// labels after a game and the hints of the pointing finger. It owns the two games, hide-one
// and bounce, and drives the one that runs through PlayGame; QML binds to the games' own
// properties through `hide_one` and `bounce`.
//
// The layout hands its values in as properties (waits, the hint's place; each game's own on
// the game); QML draws from the read-only properties and forwards input to the invokables.
// Sounds are asked for by name through sound_requested.
class AnimatedPlay : public StoreComponent, private PlayGame::Host {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TimeBar* time_bar MEMBER m_time_bar NOTIFY peers_changed)
    Q_PROPERTY(SelectGameButton* play_hidden MEMBER m_play_hidden NOTIFY peers_changed)
    Q_PROPERTY(SelectGameButton* play_bounce MEMBER m_play_bounce NOTIFY peers_changed)
    Q_PROPERTY(HideOneGame* hide_one READ hide_one CONSTANT)
    Q_PROPERTY(BounceGame* bounce READ bounce CONSTANT)

    Q_PROPERTY(int play_hint_times MEMBER play_hint_times)
    Q_PROPERTY(double happy_face_duration MEMBER happy_face_duration)
    Q_PROPERTY(double fun_face_duration MEMBER fun_face_duration)
    Q_PROPERTY(double rnd_blink_interval_shortest MEMBER rnd_blink_interval_shortest)
    Q_PROPERTY(double rnd_blink_interval_longest MEMBER rnd_blink_interval_longest)
    Q_PROPERTY(double anim_timer_wait MEMBER anim_timer_wait)
    Q_PROPERTY(double inactivity_wait MEMBER inactivity_wait)
    Q_PROPERTY(bool inactivity_repeats MEMBER inactivity_repeats)
    Q_PROPERTY(double label_hide_wait MEMBER label_hide_wait)
    Q_PROPERTY(double hint_duration MEMBER hint_duration)
    Q_PROPERTY(int step_count MEMBER step_count)
    Q_PROPERTY(QPointF select_hint_position MEMBER select_hint_position)

    Q_PROPERTY(PlayState state READ state NOTIFY state_changed)
    Q_PROPERTY(QString animation READ animation NOTIFY face_changed)
    Q_PROPERTY(bool animation_playing READ animation_playing NOTIFY face_changed)
    Q_PROPERTY(int restart_count READ restart_count NOTIFY face_changed)
    Q_PROPERTY(QVariantList markers READ markers NOTIFY markers_changed)
    Q_PROPERTY(bool finger_visible READ finger_visible NOTIFY hint_changed)
    Q_PROPERTY(QPointF finger_position READ finger_position NOTIFY hint_changed)
    Q_PROPERTY(QString hint_name READ hint_name NOTIFY hint_changed)
    // 0 to 1 along the hint animation; a backward play runs from 1 to 0.
    Q_PROPERTY(double hint_progress READ hint_progress NOTIFY hint_progress_changed)
    Q_PROPERTY(bool highscore_label_visible READ highscore_label_visible NOTIFY labels_changed)
    Q_PROPERTY(bool goodscore_label_visible READ goodscore_label_visible NOTIFY labels_changed)
public:
    enum PlayState { SELECT, HIDE_ONE, JUGGLE, BOUNCE };
    Q_ENUM(PlayState)

    explicit AnimatedPlay(QObject* parent = nullptr);
    ~AnimatedPlay() override;

    int play_hint_times = 5;
    double happy_face_duration = 0.75;
    double fun_face_duration = 0.5;
    double rnd_blink_interval_shortest = 2.0;
    double rnd_blink_interval_longest = 4.0;
    double anim_timer_wait = 3.0;
    double inactivity_wait = 6.0;
    bool inactivity_repeats = true;
    double label_hide_wait = 3.0;
    double hint_duration = 0.8;
    int step_count = 6;
    QPointF select_hint_position;

    void process(double delta) override;

    Q_INVOKABLE void change_play_state_to(int new_state);
    Q_INVOKABLE void _reset_score_start_timer(double prev_record);
    Q_INVOKABLE int _increase_score();
    Q_INVOKABLE void _game_ended(const QString& game_name);
    Q_INVOKABLE void _on_PlayHidden_pressed();
    Q_INVOKABLE void _on_PlayBounce_pressed();
    void _on_AnimTimer_timeout();
    void _on_InactivityTimer_timeout();
    void _on_hint_animation_finished();

    Q_INVOKABLE void start_hide_game();
    Q_INVOKABLE void start_bounce_game();
    // The games' input, passed on to the game while it runs.
    Q_INVOKABLE void _on_MissingArea_released(int area);
    Q_INVOKABLE void _on_BallDragArea_pressed(QPointF position);
    Q_INVOKABLE void _on_BallDragArea_moved(QPointF position);
    Q_INVOKABLE void _on_BallDragArea_released(QPointF position);
    Q_INVOKABLE void _on_BallDragArea_mouse_exited();

    HideOneGame* hide_one() const { return m_hide_one; }
    BounceGame* bounce() const { return m_bounce; }

    PlayState state() const { return m_state; }
    QString animation() const { return m_animation; }
    bool animation_playing() const { return m_animation_playing; }
    int restart_count() const { return m_restart_count; }
    QVariantList markers() const;
    int markers_shown() const;
    bool finger_visible() const { return m_finger_visible; }
    QPointF finger_position() const { return m_finger_position; }
    QString hint_name() const { return m_hint_name; }
    bool hint_playing() const { return !m_hint_name.isEmpty() && m_hint_running; }
    bool hint_forward() const { return m_hint_forward; }
    double hint_progress() const { return m_hint_progress; }
    int hint_played_times() const { return m_hint_played_times; }
    bool highscore_label_visible() const { return m_highscore_label; }
    bool goodscore_label_visible() const { return m_goodscore_label; }

    const FrameTimer* anim_timer() const { return m_anim_timer.get(); }
    const FrameTimer* inactivity_timer() const { return m_inactivity_timer.get(); }
    const FrameTimer* highscore_hide_timer() const { return m_highscore_hide_timer.get(); }

signals:
    void peers_changed();
    void state_changed();
    void face_changed();
    void markers_changed();
    void hint_changed();
    void hint_progress_changed();
    void labels_changed();
    // One of the screen's sound effects by name: Cheer, Yeee, Plop, Ump, Hihi.
    void sound_requested(const QString& name);

private:
    void on_start() override;
    // The screen goes, replaced or destroyed: a ball outside it must go too.
    void on_leave_screen() override;
    void list_missing(std::vector<const char*>& missing) const override;

    // What the games ask for.
    void show_face(Face face, bool tell_when_over) override;
    void sound(const QString& name) override;
    int step() override { return _increase_score(); }
    void player_acted() override;
    void finished() override;
    Random& random_source() override { return *random(); }

    // The game of the state, if the state has one.
    PlayGame* running_game() const;
    void start_game(PlayGame& game, PlayState state);
    // "play" restarts a face from its first frame; "switch" only shows it.
    void play_face(const QString& name);
    void switch_face(const QString& name);
    void set_finger(bool visible, QPointF position = {});
    void start_hint(const QString& name);
    void stop_hint();
    void advance_hint(double delta);
    void hide_labels();

    QPointer<TimeBar> m_time_bar;
    QPointer<SelectGameButton> m_play_hidden;
    QPointer<SelectGameButton> m_play_bounce;
    HideOneGame* m_hide_one;
    BounceGame* m_bounce;
    std::unique_ptr<FrameTimer> m_anim_timer;
    std::unique_ptr<FrameTimer> m_inactivity_timer;
    std::unique_ptr<FrameTimer> m_highscore_hide_timer;
    std::unique_ptr<FrameTimer> m_goodscore_hide_timer;

    PlayState m_state = SELECT;
    QString m_animation;
    bool m_animation_playing = false;
    int m_restart_count = 0;
    // The running game hears when the face it asked for is over.
    bool m_tell_after_face = false;
    std::vector<bool> m_markers;

    bool m_finger_visible = false;
    QPointF m_finger_position;
    QString m_hint_name;
    bool m_hint_running = false;
    bool m_hint_forward = true;
    double m_hint_progress = 0.0;
    int m_hint_played_times = 0;
    bool m_highscore_label = false;
    bool m_goodscore_label = false;
};
