#pragma once

#include "platform/FrameTimer.h"
#include "play/BallBody.h"
#include "play/PlayPhysics.h"
#include "play/SelectGameButton.h"
#include "play/TimeBar.h"
#include "singletons/StoreComponent.h"

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

// The play screen's mascot and the logic of the screen around it: the state, the choice of a
// game, the step markers, the records, the faces and blinks, the hints of the pointing finger,
// and the two games, hide-one and bounce (the bounce game on a Box2D world owned here).
//
// The layout hands its values in as properties (areas, head and cage rectangles in screen
// pixels, waits); QML draws from the read-only properties and forwards input to the
// invokables. Sounds are asked for by name through sound_requested.
class AnimatedPlay : public StoreComponent {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TimeBar* time_bar MEMBER m_time_bar NOTIFY peers_changed)
    Q_PROPERTY(SelectGameButton* play_hidden MEMBER m_play_hidden NOTIFY peers_changed)
    Q_PROPERTY(SelectGameButton* play_bounce MEMBER m_play_bounce NOTIFY peers_changed)

    Q_PROPERTY(int play_hint_times MEMBER play_hint_times)
    Q_PROPERTY(double happy_face_duration MEMBER happy_face_duration)
    Q_PROPERTY(double fun_face_duration MEMBER fun_face_duration)
    Q_PROPERTY(double rnd_blink_interval_shortest MEMBER rnd_blink_interval_shortest)
    Q_PROPERTY(double rnd_blink_interval_longest MEMBER rnd_blink_interval_longest)
    Q_PROPERTY(double good_ball_fall_speed_th MEMBER good_ball_fall_speed_th)
    Q_PROPERTY(double anim_timer_wait MEMBER anim_timer_wait)
    Q_PROPERTY(double inactivity_wait MEMBER inactivity_wait)
    Q_PROPERTY(bool inactivity_repeats MEMBER inactivity_repeats)
    Q_PROPERTY(double label_hide_wait MEMBER label_hide_wait)
    Q_PROPERTY(double hint_duration MEMBER hint_duration)
    Q_PROPERTY(int step_count MEMBER step_count)
    // [{x, y, outline: [point, ...]}]: each area's position and its corners relative to it.
    Q_PROPERTY(QVariantList missing_areas MEMBER missing_areas)
    Q_PROPERTY(QPointF select_hint_position MEMBER select_hint_position)
    Q_PROPERTY(double screen_width MEMBER screen_width)
    Q_PROPERTY(double ball_width MEMBER ball_width)
    Q_PROPERTY(double arrow_height MEMBER arrow_height)
    // Where the drag area stands when the screen opens; its y is every spawn point's.
    Q_PROPERTY(QPointF drag_area_start MEMBER drag_area_start)
    Q_PROPERTY(QRectF head_area MEMBER head_area)
    Q_PROPERTY(QRectF cage_area MEMBER cage_area)

    Q_PROPERTY(PlayState state READ state NOTIFY state_changed)
    Q_PROPERTY(QString animation READ animation NOTIFY face_changed)
    Q_PROPERTY(bool animation_playing READ animation_playing NOTIFY face_changed)
    Q_PROPERTY(int restart_count READ restart_count NOTIFY face_changed)
    Q_PROPERTY(QVariantList markers READ markers NOTIFY markers_changed)
    Q_PROPERTY(int active_area READ active_area NOTIFY active_area_changed)
    Q_PROPERTY(bool finger_visible READ finger_visible NOTIFY hint_changed)
    Q_PROPERTY(QPointF finger_position READ finger_position NOTIFY hint_changed)
    Q_PROPERTY(QString hint_name READ hint_name NOTIFY hint_changed)
    // 0 to 1 along the hint animation; a backward play runs from 1 to 0.
    Q_PROPERTY(double hint_progress READ hint_progress NOTIFY hint_progress_changed)
    Q_PROPERTY(bool highscore_label_visible READ highscore_label_visible NOTIFY labels_changed)
    Q_PROPERTY(bool goodscore_label_visible READ goodscore_label_visible NOTIFY labels_changed)
    Q_PROPERTY(BallBody* ball READ ball NOTIFY ball_changed)
    Q_PROPERTY(QPointF drag_area_position READ drag_area_position NOTIFY drag_area_changed)
    Q_PROPERTY(bool arrow_visible READ arrow_visible NOTIFY arrow_changed)
    Q_PROPERTY(QPointF arrow_position READ arrow_position NOTIFY arrow_changed)
    Q_PROPERTY(double arrow_scale_y READ arrow_scale_y NOTIFY arrow_changed)
    // Degrees, clockwise; 0 points up.
    Q_PROPERTY(double arrow_rotation READ arrow_rotation NOTIFY arrow_changed)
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
    double good_ball_fall_speed_th = 750.0;
    double anim_timer_wait = 3.0;
    double inactivity_wait = 6.0;
    bool inactivity_repeats = true;
    double label_hide_wait = 3.0;
    double hint_duration = 0.8;
    int step_count = 6;
    QVariantList missing_areas;
    QPointF select_hint_position;
    double screen_width = 800;
    double ball_width = 64;
    double arrow_height = 100;
    QPointF drag_area_start{400, 120};
    QRectF head_area;
    QRectF cage_area;

    void process(double delta) override;

    // ---- The frame
    Q_INVOKABLE void change_play_state_to(int new_state);
    Q_INVOKABLE void _reset_score_start_timer(double prev_record);
    Q_INVOKABLE int _increase_score();
    Q_INVOKABLE void _game_ended(const QString& game_name);
    Q_INVOKABLE void _on_PlayHidden_pressed();
    Q_INVOKABLE void _on_PlayBounce_pressed();
    // The screen goes, by whatever way: a ball outside it must go too.
    Q_INVOKABLE void leave_screen();
    void _on_AnimTimer_timeout();
    void _on_InactivityTimer_timeout();
    void _on_hint_animation_finished();

    // ---- Hide-one
    Q_INVOKABLE void start_hide_game();
    Q_INVOKABLE void _on_MissingArea_released(int area);
    void _reveal_new_active_missing_area();
    // Where the finger points for an area: the mean of its outline's corners plus its position.
    QPointF area_hint_point(int area) const;

    // ---- Bounce
    Q_INVOKABLE void start_bounce_game();
    // Where a drag from the waiting ball lets go so that the ball drops onto the head: no speed
    // upward, the sideways speed that carries it to the head's centre in the time of its fall.
    // A screen reader's throw, which cannot drag.
    Q_INVOKABLE QPointF pull_onto_head() const;
    Q_INVOKABLE void _on_BallDragArea_pressed(QPointF position);
    Q_INVOKABLE void _on_BallDragArea_moved(QPointF position);
    Q_INVOKABLE void _on_BallDragArea_released(QPointF position);
    Q_INVOKABLE void _on_BallDragArea_mouse_exited();
    void _new_bounce_ball();
    void _physics_step();
    void _check_for_bounce(b2Body* body);
    void _on_cage_exited(b2Body* body);

    PlayState state() const { return m_state; }
    QString animation() const { return m_animation; }
    bool animation_playing() const { return m_animation_playing; }
    int restart_count() const { return m_restart_count; }
    QVariantList markers() const;
    int markers_shown() const;
    int active_area() const { return m_active_area; }
    const std::vector<int>& remaining_areas() const { return m_remaining_areas; }
    bool finger_visible() const { return m_finger_visible; }
    QPointF finger_position() const { return m_finger_position; }
    QString hint_name() const { return m_hint_name; }
    bool hint_playing() const { return !m_hint_name.isEmpty() && m_hint_running; }
    bool hint_forward() const { return m_hint_forward; }
    double hint_progress() const { return m_hint_progress; }
    int hint_played_times() const { return m_hint_played_times; }
    bool highscore_label_visible() const { return m_highscore_label; }
    bool goodscore_label_visible() const { return m_goodscore_label; }
    BallBody* ball() const { return m_ball; }
    bool ball_flying() const { return m_ball_flying; }
    bool dragging_arrow() const { return m_dragging_arrow; }
    QPointF dragging_impulse() const { return m_dragging_impulse; }
    std::optional<QPointF> reset_ball_to() const { return m_reset_ball_to; }
    double ball_initial_y() const { return m_ball_initial_y; }
    QPointF drag_area_position() const { return m_drag_area_position; }
    bool arrow_visible() const { return m_arrow_visible; }
    QPointF arrow_position() const { return m_arrow_position; }
    double arrow_scale_y() const { return m_arrow_scale_y; }
    double arrow_rotation() const { return m_arrow_rotation; }

    PlayPhysics* physics() const { return m_physics.get(); }
    const FrameTimer* anim_timer() const { return m_anim_timer.get(); }
    const FrameTimer* inactivity_timer() const { return m_inactivity_timer.get(); }
    const FrameTimer* highscore_hide_timer() const { return m_highscore_hide_timer.get(); }

signals:
    void peers_changed();
    void state_changed();
    void face_changed();
    void markers_changed();
    void active_area_changed();
    void hint_changed();
    void hint_progress_changed();
    void labels_changed();
    void ball_changed();
    void drag_area_changed();
    void arrow_changed();
    // One of the screen's sound effects by name: Cheer, Yeee, Plop, Ump, Hihi.
    void sound_requested(const QString& name);

private:
    void on_start() override;
    void list_missing(std::vector<const char*>& missing) const override;

    // "play" restarts a face from its first frame; "switch" only shows it.
    void play_face(const QString& name);
    void switch_face(const QString& name);
    void start_anim_timer(double wait);
    void set_finger(bool visible, QPointF position = {});
    void start_hint(const QString& name);
    void stop_hint();
    void advance_hint(double delta);
    void hide_labels();
    void set_active_area(int area);
    void set_arrow(bool visible);
    void _start_ball_drag(QPointF position);
    void _stretch_arrow(QPointF pointer);
    void _launch_ball();
    void remove_ball();

    QPointer<TimeBar> m_time_bar;
    QPointer<SelectGameButton> m_play_hidden;
    QPointer<SelectGameButton> m_play_bounce;
    std::unique_ptr<FrameTimer> m_anim_timer;
    std::unique_ptr<FrameTimer> m_inactivity_timer;
    std::unique_ptr<FrameTimer> m_highscore_hide_timer;
    std::unique_ptr<FrameTimer> m_goodscore_hide_timer;
    std::unique_ptr<PlayPhysics> m_physics;

    PlayState m_state = SELECT;
    QString m_animation;
    bool m_animation_playing = false;
    int m_restart_count = 0;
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

    int m_active_area = -1;
    std::vector<int> m_remaining_areas;
    // A find waits for the happy face's end before the next area shows.
    bool m_reveal_after_face = false;

    BallBody* m_ball = nullptr;
    bool m_ball_flying = false;
    bool m_dragging_arrow = false;
    QPointF m_dragging_impulse;
    std::optional<QPointF> m_reset_ball_to;
    double m_ball_initial_y = 0.0;
    bool m_new_ball_at_frame_end = false;
    QPointF m_drag_area_position;
    bool m_arrow_visible = false;
    QPointF m_arrow_position;
    double m_arrow_scale_y = 0.0;
    double m_arrow_rotation = 0.0;
};
