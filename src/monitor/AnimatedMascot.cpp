/*
 * Turns the state machine's mood, water level and trash level into properties the screen draws.
 * `on_start` creates the timer and sets the resting picture; from then on `process` compares the
 * machine's values with the stored ones each frame and acts on differences. A new mood restarts
 * the strip and the timer, while a new water level starts a glide that `advance_glide` carries on
 * in later frames. The timer's timeout replays the current mood between changes.
 */
#include "monitor/AnimatedMascot.h"

#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/ShownNumbers.h"
#include "platform/WallClockWatch.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

AnimatedMascot::AnimatedMascot(QObject* parent)
    : StoreComponent("AnimatedMascot", Frames::Each, parent) {}

AnimatedMascot::~AnimatedMascot() = default;

QVariantMap AnimatedMascot::animations() {
    // Read once, on the first call. A failed read is kept as an empty map too, so it is logged
    // once and not tried again.
    static const QVariantMap table = [] {
        QFile file(Paths::asset(QStringLiteral("static/mascot/animations.json")));
        if (!file.open(QIODevice::ReadOnly)) {
            Log::error("The mascot's animation table is missing");
            return QVariantMap();
        }
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
        if (!doc.isObject())
            Log::error("The mascot's animation table is not a JSON object");
        return doc.object().toVariantMap();
    }();
    return table;
}

void AnimatedMascot::set_state_machine(EmotionStateMachine* machine) {
    m_state_machine = machine;
    emit peers_changed();
}

void AnimatedMascot::set_play_button(SwitchScene* button) {
    if (m_play_button == button)
        return;
    // The old button is let go first; otherwise its blocked time would still be written to the
    // settings beside the new one's.
    if (m_play_button)
        disconnect(m_play_button, nullptr, this, nullptr);
    m_play_button = button;
    if (m_play_button)
        connect(m_play_button, &SwitchScene::BlockedTimeChanged, this,
                &AnimatedMascot::_on_PlayButton_BlockedTimeChanged);
    emit peers_changed();
}

double AnimatedMascot::wave_offset_for(double level) const {
    const double H = m_animation_height;
    // With a height of 400, level 0 gives 100, level 0.5 gives 0 and level 0.9 gives -80. Higher
    // levels stay at -80, so the waves stop rising there.
    return (H / 2.0 - H * std::min(0.9, level)) * 0.5;
}

// The clock text, the touch record and the random waits rely on these two, so they are named along
// with what the base class requires.
void AnimatedMascot::list_missing(std::vector<const char*>& missing) const {
    StoreComponent::list_missing(missing);
    if (!clock())
        missing.push_back("clock");
    if (!random())
        missing.push_back("random source");
}

void AnimatedMascot::on_start() {
    m_anim_timer = std::make_unique<FrameTimer>(*frame_loop(), anim_timer_first_wait, true, this);
    connect(m_anim_timer.get(), &FrameTimer::timeout, this, &AnimatedMascot::_on_AnimTimer_timeout);
    // Must follow the timer's creation only for the `start` below; playing sets `m_animation`, so
    // a machine that already reports "fine" does not restart the strip in the first frame.
    play(QStringLiteral("fine"), 1);
    m_anim_timer->start();

    // Set before the first offset is worked out, since `wave_offset_for` scales by this height.
    m_animation_height = frame_height * vertical_scale;
    set_waves(false, false);
    set_wave_offset(wave_offset_for(m_water_level));

    // A flag (or a number other than 0); a file that lacks it keeps the default, shown.
    if (m_store->settings().config_flag("show_clock")) {
        m_clock_visible = true;
        update_clock();
    }

    if (m_play_button) {
        m_play_button->set_block_time(m_store->settings().config_number("game_block_time"),
                                      m_store->settings().elapsed_blocked_play_time(),
                                      m_store->settings().config_number("time_multiplier"));
    }
}

void AnimatedMascot::process(double delta) {
    // Runs ahead of the machine check, so a glide under way still reaches its end if the machine
    // goes away.
    advance_glide(delta);
    if (!m_state_machine)
        return;

    const QString state = m_state_machine->state_name();
    const double water = m_state_machine->get_water_usage_level();
    const double trash = m_state_machine->get_trash_level();

    if (state != m_animation) {
        play(state, 0);
        // Counts the wait afresh, so that a replay left over from the previous mood does not cut
        // into the new one.
        m_anim_timer->start();
    }

    if (water != m_water_level) {
        set_waves(true, true);
        // Taken from the old level, so `m_water_level` may be overwritten only after this line.
        m_glide_from = wave_offset_for(m_water_level);
        m_glide_to = wave_offset_for(water);
        m_glide_elapsed = 0.0;
        m_glide_running = true;
        set_wave_offset(m_glide_from);
        m_water_level = water;
        emit levels_changed();
    }

    if (trash != m_trash_level) {
        m_trash_level = trash;
        emit levels_changed();
    }

    if (m_clock_visible)
        update_clock();
}

void AnimatedMascot::advance_glide(double delta) {
    if (!m_glide_running)
        return;
    // Going from offset 100 to 0, a quarter of a second into the one-second glide gives 100 + (0 -
    // 100) * 0.25 = 75.
    m_glide_elapsed += delta;
    // Frame times do not sum exactly to the glide's length; a hair short counts as there.
    if (m_glide_elapsed >= WAVE_GLIDE_SECONDS - 1e-9) {
        // Sets the goal itself rather than an interpolated value, so a long last frame cannot
        // overshoot it.
        set_wave_offset(m_glide_to);
        m_glide_running = false;
        on_glide_completed();
        return;
    }
    set_wave_offset(m_glide_from +
                    (m_glide_to - m_glide_from) * (m_glide_elapsed / WAVE_GLIDE_SECONDS));
}

void AnimatedMascot::on_glide_completed() {
    // The waves are hidden only here, after the glide, so they are seen sinking when water use
    // falls to zero.
    if (m_water_level == 0.0)
        set_waves(false, false);
    emit wave_glide_completed();
}

void AnimatedMascot::_on_AnimTimer_timeout() {
    // Same mood again: only the restart count changes, which is what makes the strip replay. Moods
    // not named below keep the wait that was set last.
    play(m_animation, 0);
    Random& random = *this->random();
    if (m_animation == QLatin1String("fine"))
        m_anim_timer->set_wait(
            random.uniform_real(rnd_blink_interval_shortest, rnd_blink_interval_longest));
    else if (m_animation == QLatin1String("sleepy") || m_animation == QLatin1String("exhausted"))
        m_anim_timer->set_wait(
            random.uniform_real(rnd_yawn_interval_shortest, rnd_yawn_interval_longest));
}

void AnimatedMascot::_on_touch_pressed() {
    if (!is_started())
        return;
    // A touch stamped 1970 would land after the year's history; the clock is set soon.
    const qint64 now = clock()->unix_time();
    if (WallClockWatch::is_valid_time(now))
        m_store->store_measurement("activity", "touch", 0, 1.0, now, false);
}

void AnimatedMascot::_on_PlayButton_BlockedTimeChanged(double elapsed) {
    // The button may report before this component has its store; such a report is dropped.
    if (m_store)
        m_store->settings().set_elapsed_blocked_play_time(elapsed);
}

void AnimatedMascot::play(const QString& name, int from_frame) {
    const bool changed = name != m_animation;
    m_animation = name;
    m_start_frame = from_frame;
    // Name and start frame are stored before either signal goes out, so a listener to the restart
    // count reads the matching pair.
    ++m_restart_count;
    if (changed)
        emit animation_changed();
    emit restart_count_changed();
}

void AnimatedMascot::set_waves(bool visible, bool animation_running) {
    if (visible == m_waves_visible && animation_running == m_wave_animation_running)
        return;
    m_waves_visible = visible;
    m_wave_animation_running = animation_running;
    emit waves_changed();
}

void AnimatedMascot::set_wave_offset(double offset) {
    if (offset == m_wave_offset)
        return;
    m_wave_offset = offset;
    emit wave_offset_changed();
}

void AnimatedMascot::update_clock() {
    const LocalTime now = clock()->local_time();
    const QString text = ShownNumbers::clock_time(QTime(now.hour, now.minute));
    // Called every frame while the clock shows, but the text holds no seconds, so listeners hear
    // of it only when the shown time changes.
    if (text == m_clock_text)
        return;
    m_clock_text = text;
    emit clock_changed();
}
