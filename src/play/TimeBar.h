#pragma once

#include "platform/FrameTimer.h"
#include "platform/LogicComponent.h"

#include <QColor>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The game clock of the play screen: a bar that fills toward the record being played against
// and blinks in the hot colour once the player is slower than it.
class TimeBar : public LogicComponent {
    Q_OBJECT
    QML_ELEMENT
    // The layout's fill colour, read at start.
    Q_PROPERTY(QColor set_color MEMBER m_set_color)
    // Seconds between two colour swaps once the record is passed (BlinkBarTimer's wait).
    Q_PROPERTY(double blink_wait MEMBER m_blink_wait)
    Q_PROPERTY(QColor fill_color READ fill_color NOTIFY fill_color_changed)
    Q_PROPERTY(double maximum READ maximum NOTIFY bar_changed)
    Q_PROPERTY(double value READ value NOTIFY bar_changed)
    Q_PROPERTY(QString label_text READ label_text NOTIFY bar_changed)
    // The word after the seconds, in the interface's language ("s").
    Q_PROPERTY(QString unit_text READ unit_text WRITE set_unit_text NOTIFY bar_changed)
    Q_PROPERTY(bool measuring READ measuring NOTIFY bar_changed)
public:
    explicit TimeBar(QObject* parent = nullptr);
    ~TimeBar() override;

    // Each of red, green and blue a fifth of the way to full; opacity kept.
    static QColor hot_color(const QColor& color);

    Q_INVOKABLE void start_measuring(double prev_record);
    Q_INVOKABLE double stop_measuring();

    void process(double delta) override;

    QColor fill_color() const { return m_hot ? hot_color(m_start_color) : m_start_color; }
    double maximum() const { return m_maximum; }
    double value() const { return m_value; }
    QString label_text() const { return m_label_text; }
    bool measuring() const { return m_measuring_active; }
    QString unit_text() const { return m_unit_text; }
    void set_unit_text(const QString& unit);
    double elapsed_time() const { return m_elapsed_time; }
    const FrameTimer* blink_timer() const { return m_blink_timer.get(); }

signals:
    void fill_color_changed();
    void bar_changed();

private:
    void on_start() override;
    void on_frame_loop_changed() override;
    void make_timer();
    void _on_BlinkBarTimer_timeout();
    void set_hot(bool hot);
    void update_label();

    QColor m_set_color{QStringLiteral("#7cb86a")};
    QColor m_start_color = m_set_color;
    double m_blink_wait = 0.3;
    std::unique_ptr<FrameTimer> m_blink_timer;
    bool m_measuring_active = false;
    double m_elapsed_time = 0.0;
    double m_maximum = 120.0;
    double m_value = 0.0;
    bool m_hot = false;
    // Hundredths once a game has run a frame; before it one place, which promises less.
    int m_places = 1;
    QString m_unit_text = QStringLiteral("s");
    QString m_label_text = QStringLiteral("0.0 s");
};
