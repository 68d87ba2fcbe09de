#pragma once

#include <QColor>
#include <QPointF>
#include <QQuickItem>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

// A rectangle that draws lines through points scaled to its own size, with value and time
// ticks and dashed level lines, all as scene-graph nodes. Larger values stand higher; a point
// without a value (not a number) is a gap; a line whose values or times span nothing lies in
// the middle of that axis. Texts are left to the screen: the chart hands out where they go.
class Chart : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int axis_padding READ axis_padding WRITE set_axis_padding NOTIFY style_changed)
    Q_PROPERTY(QColor background_color MEMBER m_background_color WRITE set_background_color NOTIFY
                   style_changed)
    Q_PROPERTY(QColor line_color MEMBER m_line_color WRITE set_line_color NOTIFY style_changed)
    Q_PROPERTY(QColor axis_color MEMBER m_axis_color WRITE set_axis_color NOTIFY style_changed)
    Q_PROPERTY(QColor grid_color MEMBER m_grid_color WRITE set_grid_color NOTIFY style_changed)
    Q_PROPERTY(double line_width MEMBER m_line_width WRITE set_line_width NOTIFY style_changed)
    // The text after each value tick's number ("°C"); none when empty.
    Q_PROPERTY(QString unit MEMBER m_unit WRITE set_unit NOTIFY style_changed)
    // Values to mark with a dashed line: [{value: number, color: colour, ...}].
    Q_PROPERTY(QVariantList levels READ levels WRITE set_levels NOTIFY levels_changed)
    // [[point, ...], ...] in the chart's pixels; a gap's vertical position is not a number.
    Q_PROPERTY(QVariantList lines READ lines_variant NOTIFY lines_changed)
    // Where the texts go, for the last plotted line: [{y, text}], [{x, text}], and the levels
    // inside its values, each with its y added.
    Q_PROPERTY(QVariantList value_ticks READ value_ticks NOTIFY lines_changed)
    Q_PROPERTY(QVariantList time_ticks READ time_ticks NOTIFY lines_changed)
    Q_PROPERTY(QVariantList level_marks READ level_marks NOTIFY lines_changed)
    // No line holds a point with a value.
    Q_PROPERTY(bool empty READ empty NOTIFY lines_changed)
    // The last point of a line stands for a step still under way: drawn hollow, joined dashed.
    Q_PROPERTY(bool partial_last READ partial_last WRITE set_partial_last NOTIFY style_changed)
    // The value axis starts at zero (an amount of use), whatever the values.
    Q_PROPERTY(bool from_zero READ from_zero WRITE set_from_zero NOTIFY style_changed)
public:
    static constexpr const char* NO_POINTS = "Must have at least one datapoint to plot.";
    static constexpr const char* SIZE_MISMATCH =
        "Arrays x and y (and y_labels) must be of the same size.";

    using Line = std::vector<QPointF>;

    explicit Chart(QQuickItem* parent = nullptr);

    Q_INVOKABLE void clear();
    Q_INVOKABLE void plot(const QVariantList& x, const QVariantList& y,
                          const QStringList& y_labels);
    void plot(const std::vector<double>& x, const std::vector<double>& y,
              const QStringList& y_labels);

    // The points in pixels of an area `size` less `padding` on every edge, larger values up.
    static Line place(const std::vector<double>& x, const std::vector<double>& y, QSizeF size,
                      int padding, bool from_zero = false);
    // About four round steps (1, 2 or 5 times a power of ten) across [low, high].
    static double tick_step(double low, double high);

    const std::vector<Line>& lines() const { return m_lines; }
    QVariantList lines_variant() const;
    QVariantList value_ticks() const { return m_value_ticks; }
    QVariantList time_ticks() const { return m_time_ticks; }
    QVariantList level_marks() const { return m_level_marks; }
    bool empty() const;

    int axis_padding() const { return m_axis_padding; }
    void set_axis_padding(int padding);
    void set_background_color(const QColor& color);
    void set_line_color(const QColor& color);
    void set_axis_color(const QColor& color);
    void set_grid_color(const QColor& color);
    void set_line_width(double width);
    QString unit() const { return m_unit; }
    void set_unit(const QString& unit);
    QVariantList levels() const { return m_levels; }
    bool partial_last() const { return m_partial_last; }
    void set_partial_last(bool partial);
    bool from_zero() const { return m_from_zero; }
    void set_from_zero(bool from_zero);
    void set_levels(const QVariantList& levels);

signals:
    void style_changed();
    void levels_changed();
    void lines_changed();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& now, const QRectF& before) override;

private:
    // Ticks and level marks for the last plotted values, from the size at plotting.
    void mark(const std::vector<double>& y, const QStringList& labels);
    void redraw();

    int m_axis_padding = 5;
    QColor m_background_color{Qt::white};
    QColor m_line_color{QStringLiteral("#d0603a")};
    QColor m_axis_color{QStringLiteral("#6b5440")};
    QColor m_grid_color{QStringLiteral("#ece0cf")};
    double m_line_width = 3.0;
    QString m_unit;
    QVariantList m_levels;
    bool m_partial_last = false;
    bool m_from_zero = false;

    std::vector<Line> m_lines;
    QVariantList m_value_ticks;
    QVariantList m_time_ticks;
    QVariantList m_level_marks;
    // The value range of the last plot, for the level marks: {low, high}, or none.
    bool m_has_range = false;
    double m_low = 0.0;
    double m_high = 0.0;
    double m_plot_height = 0.0;
};
