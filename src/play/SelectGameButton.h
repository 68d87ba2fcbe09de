#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The logic of one game button: once pressed it stays disabled and dimmed while its screen
// lives, so each game is played once per visit.
class SelectGameButton : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool disabled READ disabled NOTIFY disabled_changed)
    // The colour factor the button's picture is drawn with.
    Q_PROPERTY(QColor modulate READ modulate NOTIFY disabled_changed)
public:
    explicit SelectGameButton(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE void disable_button();
    bool disabled() const { return m_disabled; }
    QColor modulate() const {
        return m_disabled ? QColor::fromRgbF(0.5f, 0.5f, 0.5f, 1.0f) : QColor(Qt::white);
    }

signals:
    void disabled_changed();

private:
    bool m_disabled = false;
};
