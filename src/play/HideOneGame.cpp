/*
 * Keeps the indices of missing_areas that have not been shown yet and takes one out at random for
 * each reveal. A tap hides the shown area, reports a step and asks for the happy face;
 * face_ended() then brings the next area. An active area of -1 means that none is shown, as while
 * the face is on.
 */
#include "play/HideOneGame.h"

#include "platform/Random.h"

#include <QVariantMap>

HideOneGame::HideOneGame(Host& host, QObject* parent) : QObject(parent), m_host(host) {}

void HideOneGame::start() {
    m_remaining_areas.clear();
    for (int i = 0; i < int(missing_areas.size()); ++i)
        m_remaining_areas.push_back(i);
    _reveal_new_active_missing_area();
}

void HideOneGame::stop() {
    set_active_area(-1);
}

void HideOneGame::face_ended() {
    _reveal_new_active_missing_area();
}

void HideOneGame::_reveal_new_active_missing_area() {
    set_active_area(-1);
    if (m_remaining_areas.empty())
        return;
    const int pick = m_host.random_source().uniform_int(0, int(m_remaining_areas.size()) - 1);
    // The index leaves the list as it is drawn, so no area comes twice in a run: with 0, 2 and 3
    // left, a pick of 1 shows area 2 and keeps 0 and 3.
    const int area = m_remaining_areas[size_t(pick)];
    m_remaining_areas.erase(m_remaining_areas.begin() + pick);
    set_active_area(area);
}

void HideOneGame::set_active_area(int area) {
    if (area == m_active_area)
        return;
    m_active_area = area;
    emit active_area_changed();
}

void HideOneGame::_manage_missing_areas() {
    // None shown: the happy face of the last find is still on.
    if (m_active_area < 0)
        return;
    // Hidden before anything else, so a second tap during the face counts no step.
    set_active_area(-1);
    m_host.step();
    // The list shrinks at the reveal, not at the tap, so empty here means that the tapped area was
    // the last.
    if (m_remaining_areas.empty())
        m_host.finished();
    m_host.sound(QStringLiteral("Hihi"));
    m_host.show_face(Host::Face::Happy, true);
}

std::optional<PlayGame::Hint> HideOneGame::hint() const {
    if (m_active_area < 0)
        return std::nullopt;
    return Hint{QStringLiteral("Tap"), area_hint_point(m_active_area)};
}

QPointF HideOneGame::area_hint_point(int area) const {
    if (area < 0 || area >= int(missing_areas.size()))
        return {};
    const QVariantMap map = missing_areas[area].toMap();
    const QVariantList outline = map.value(QStringLiteral("outline")).toList();
    QPointF sum;
    for (const QVariant& corner : outline)
        sum += corner.toPointF();
    // An outline without corners would divide by zero; the area's own position is the point then.
    const QPointF mean = outline.isEmpty() ? QPointF() : sum / double(outline.size());
    return mean + QPointF(map.value(QStringLiteral("x")).toDouble(),
                          map.value(QStringLiteral("y")).toDouble());
}
