#pragma once

#include "monitor/ReadingAge.h"
#include "singletons/StoreComponent.h"

#include <QColor>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One bar of the monitor screen: glides toward the current value of its measurement type,
// keeps its value within range and at its step, and glows while the type's data is fresh.
// The label tells the measured number even where the bar, full or empty, cannot; once the
// sensors fall silent it tells the last measured value and how old it is, never a default.
class DataBar : public StoreComponent {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString datastore_type MEMBER datastore_type NOTIFY type_changed)
    Q_PROPERTY(double glow_for_seconds_when_new_data MEMBER glow_for_seconds_when_new_data)
    Q_PROPERTY(double minimum READ minimum WRITE set_minimum NOTIFY range_changed)
    Q_PROPERTY(double maximum READ maximum WRITE set_maximum NOTIFY range_changed)
    Q_PROPERTY(double step READ step WRITE set_step NOTIFY range_changed)
    Q_PROPERTY(double value READ value NOTIFY value_changed)
    // 0..1 of the range, for drawing the fill.
    Q_PROPERTY(double fraction READ fraction NOTIFY value_changed)
    Q_PROPERTY(QColor base_color READ base_color WRITE set_base_color NOTIFY colors_changed)
    Q_PROPERTY(QColor glow_color READ glow_color NOTIFY colors_changed)
    Q_PROPERTY(QColor fill_color READ fill_color NOTIFY colors_changed)
    Q_PROPERTY(bool glowing READ glowing NOTIFY colors_changed)
    Q_PROPERTY(QString label_text READ label_text WRITE set_label_text NOTIFY label_text_changed)
    // False until the type's first reading since the installation: the value is a placeholder
    // then, and the label shows a dash instead of a number.
    Q_PROPERTY(bool reported READ reported NOTIFY freshness_changed)
    // The newest reading is older than the longest report interval of a sensor.
    Q_PROPERTY(bool stale READ stale NOTIFY freshness_changed)
    // The number the label shows, unclamped: it glides as the bar does.
    Q_PROPERTY(double reading READ reading NOTIFY label_text_changed)
    // How old the newest reading is, while stale: a count and "seconds", "minutes", "hours" or
    // "days" ("none" otherwise), for the screen to put in words.
    Q_PROPERTY(int age_count READ age_count NOTIFY age_changed)
    Q_PROPERTY(QString age_unit READ age_unit NOTIFY age_changed)
public:
    // How often the age of the newest reading is looked at again.
    static constexpr double FRESHNESS_CHECK_SECONDS = 1.0;

    explicit DataBar(QObject* parent = nullptr);

    QString datastore_type;
    double glow_for_seconds_when_new_data = 0.5;

    void process(double delta) override;
    Q_INVOKABLE void update_label_text();

    // The lighter colour a fresh reading shows: each channel a fifth of the way to full.
    static QColor lightened(const QColor& color, double amount = 0.2);

    double minimum() const { return m_minimum; }
    void set_minimum(double value);
    double maximum() const { return m_maximum; }
    void set_maximum(double value);
    double step() const { return m_step; }
    void set_step(double value);
    double value() const { return m_value; }
    // Stores the value as the bar can hold it: at its step and within its range.
    void set_value(double value);
    double fraction() const;
    QColor base_color() const { return m_base_color; }
    void set_base_color(const QColor& color);
    QColor glow_color() const { return m_glow_color; }
    QColor fill_color() const { return m_glowing ? m_glow_color : m_base_color; }
    bool glowing() const { return m_glowing; }
    QString label_text() const { return m_label_text; }
    void set_label_text(const QString& text);
    bool reported() const { return m_freshness != Freshness::Never; }
    bool stale() const { return m_freshness == Freshness::Stale; }
    double reading() const { return m_reading; }
    int age_count() const { return m_age.count; }
    QString age_unit() const { return m_age.unit; }

signals:
    void type_changed();
    void range_changed();
    void value_changed();
    void colors_changed();
    void label_text_changed();
    void freshness_changed();
    void age_changed();

private:
    // Scales the range by the household, takes the current value, rewrites the label.
    void on_start() override;
    std::string type() const { return datastore_type.toStdString(); }
    void update_freshness();
    // What the bar follows: the current value, or the last measured one while stale.
    double target() const;
    double at_step(double value) const;
    // Moves the reading (and with it the bar) to `reading`, at the step.
    void set_reading(double reading);

    double m_minimum = 0.0;
    double m_maximum = 100.0;
    double m_step = 1.0;
    double m_value = 0.0;
    QColor m_base_color{QStringLiteral("#7cb86a")};
    QColor m_glow_color = lightened(m_base_color);
    bool m_glowing = false;
    QString m_label_text;
    Freshness m_freshness = Freshness::Never;
    double m_reading = 0.0;
    std::optional<double> m_last_measured;
    ReadingAgeText m_age{0, QStringLiteral("none")};
    double m_since_freshness_check = 0.0;
};
