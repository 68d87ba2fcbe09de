/*
 * Shows the areas one at a time in random order without repeats and waits for each to be found.
 * m_remaining_areas holds the indices not yet shown, m_active_area the one on show, or -1 for
 * none. A find scores, plays the happy face and leaves a flag for the reveal that follows it.
 */
#include "play/AnimatedPlay.h"

#include <QVariantMap>

void AnimatedPlay::start_hide_game() {
    change_play_state_to(HIDE_ONE);
    _reset_score_start_timer(m_store->get_highscore("hide_one"));
    m_remaining_areas.clear();
    for (int i = 0; i < int(missing_areas.size()); ++i)
        m_remaining_areas.push_back(i);
    m_reveal_after_face = false;
    _reveal_new_active_missing_area();
    m_anim_timer->stop();
}

void AnimatedPlay::_reveal_new_active_missing_area() {
    set_active_area(-1);
    if (m_remaining_areas.empty())
        return;
    // The pick is a place in the list, not an area: with 1, 3 and 4 left, a pick of 1 shows area
    // 3.
    const int pick = random()->uniform_int(0, int(m_remaining_areas.size()) - 1);
    const int area = m_remaining_areas[size_t(pick)];
    m_remaining_areas.erase(m_remaining_areas.begin() + pick);
    set_active_area(area);
}

void AnimatedPlay::set_active_area(int area) {
    if (area == m_active_area)
        return;
    m_active_area = area;
    emit active_area_changed();
}

void AnimatedPlay::_on_MissingArea_released(int /*area*/) {
    // Whichever area reports the release, it counts for the one shown.
    if (!is_started() || m_state != HIDE_ONE)
        return;
    // Kept before the area is cleared; a second release during the face then finds -1 and does not
    // score.
    const bool found = m_active_area >= 0;
    if (found) {
        set_active_area(-1);
        _increase_score();
    }
    // The list is already empty while the last area is on show, so the game ends only when that
    // one is found.
    if (m_remaining_areas.empty() && found) {
        _game_ended(QStringLiteral("hide_one"));
        change_play_state_to(SELECT);
    }
    if (found) {
        emit sound_requested(QStringLiteral("Hihi"));
        play_face(QStringLiteral("happy"));
        m_reveal_after_face = true;
        start_anim_timer(happy_face_duration);
    }
}

// Averages the corners and adds the area's own offset: a 40 by 20 box at (100, 50) gives (120,
// 60). An empty outline gives the offset alone, a bad index (0, 0).
QPointF AnimatedPlay::area_hint_point(int area) const {
    if (area < 0 || area >= int(missing_areas.size()))
        return {};
    const QVariantMap map = missing_areas[area].toMap();
    const QVariantList outline = map.value(QStringLiteral("outline")).toList();
    QPointF sum;
    for (const QVariant& corner : outline)
        sum += corner.toPointF();
    const QPointF mean = outline.isEmpty() ? QPointF() : sum / double(outline.size());
    return mean + QPointF(map.value(QStringLiteral("x")).toDouble(),
                          map.value(QStringLiteral("y")).toDouble());
}
