#pragma once

#include "play/PlayGame.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

// Hide-one: the wasteful things of the room show one at a time, in random order, each once;
// a tap on the shown one is a step, and after the happy face the next one shows.
class HideOneGame : public QObject, public PlayGame {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the play frame")
    // [{x, y, outline: [point, ...]}]: each area's position and its corners relative to it.
    Q_PROPERTY(QVariantList missing_areas MEMBER missing_areas)
    Q_PROPERTY(int active_area READ active_area NOTIFY active_area_changed)
public:
    HideOneGame(Host& host, QObject* parent);

    QVariantList missing_areas;

    const char* record_name() const override { return "hide_one"; }
    void start() override;
    void stop() override;
    std::optional<Hint> hint() const override;
    void face_ended() override;

    // A release on any area counts for the one shown.
    void _manage_missing_areas();
    // Where the finger points for an area: the mean of its outline's corners plus its position.
    QPointF area_hint_point(int area) const;

    int active_area() const { return m_active_area; }
    const std::vector<int>& remaining_areas() const { return m_remaining_areas; }

signals:
    void active_area_changed();

private:
    void _reveal_new_active_missing_area();
    void set_active_area(int area);

    Host& m_host;
    int m_active_area = -1;
    std::vector<int> m_remaining_areas;
};
