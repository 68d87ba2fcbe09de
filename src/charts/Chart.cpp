/*
 * Scales lists of numbers to pixel points, derives ticks and level marks from them, and paints the
 * result as scene-graph rectangles. A plot call checks the sizes, places the points in m_lines and
 * then marks the axes; the value range and height it stores let set_levels place levels between
 * plots. Positions are worked out at plotting time, in pixels, and updatePaintNode later reads
 * them as they are. Plotting adds a line to those already there, so a caller that wants a fresh
 * chart clears first.
 */
#include "charts/Chart.h"

#include "platform/ShownNumbers.h"

#include <QMatrix4x4>
#include <QQuickWindow>
#include <QSGRectangleNode>
#include <QSGTransformNode>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Misuse goes to the platform's error output, not to the app's log.
void report(const char* message) {
    std::fprintf(stderr, "%s\n", message);
    std::fflush(stderr);
}

// Starts as not-a-number at both ends, meaning nothing taken yet. Values that are not finite are
// passed over, so the first take makes both ends finite together and valid() can test the low end
// alone. Taking 3, a gap and 1 gives 1 to 3.
struct Range {
    double low = NaN;
    double high = NaN;
    bool valid() const { return std::isfinite(low); }
    void take(double v) {
        if (!std::isfinite(v))
            return;
        // The first value has to replace the not-a-number outright: comparisons with it are false,
        // so std::min(low, v) would keep returning it.
        low = valid() ? std::min(low, v) : v;
        high = std::isfinite(high) ? std::max(high, v) : v;
    }
};

Range range_of(const std::vector<double>& values, bool from_zero = false) {
    Range range;
    for (double v : values)
        range.take(v);
    // Zero widens a range that already has values: 3 to 8 becomes 0 to 8, and -4 to -1 becomes -4
    // to 0. A series of gaps stays without a range instead of turning into 0 to 0.
    if (from_zero && range.valid())
        range.take(0.0);
    return range;
}

// Position along an axis of `length` pixels from `padding`; a range of nothing is the middle.
double along(double v, const Range& range, double padding, double length) {
    const double span = range.high - range.low;
    // Written as a negation so that the not-a-number span of an empty range also ends here, along
    // with the zero span that would divide by zero.
    if (!(span > 0.0))
        return padding + length / 2.0;
    // With a padding of 5, a length of 100 and a range of 10 to 20, the value 15 lands at 5 + 0.5
    // * 100 = 55.
    return padding + (v - range.low) / span * length;
}

// Keeps one entry per input so that x, y and labels stay matched by index. What is null or does
// not convert to a number becomes a gap instead of a 0.
std::vector<double> numbers(const QVariantList& list) {
    std::vector<double> out;
    out.reserve(size_t(list.size()));
    for (const QVariant& v : list) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        out.push_back(ok && !v.isNull() ? d : NaN);
    }
    return out;
}

QString tick_text(double value, double step, const QString& unit) {
    // A step of 0.5 has a logarithm of about -0.3, floored to -1, hence one decimal; a step of 20
    // gives a negative count, raised to 0. The small addition keeps a step such as 0.01 from
    // falling just under -2 by rounding and gaining a decimal.
    const int decimals = std::max(0, int(-std::floor(std::log10(step) + 1e-9)));
    // A tick at -0.0 reads as 0.
    const double shown = std::abs(value) < step * 1e-6 ? 0.0 : value;
    return ShownNumbers::with_unit(shown, decimals, unit);
}

// The window makes the node, so it suits the scene graph backend in use. The caller has to append
// it to a parent, which then deletes it along with itself.
QSGRectangleNode* box(QQuickWindow* window, const QRectF& rect, const QColor& color) {
    QSGRectangleNode* node = window->createRectangleNode();
    node->setRect(rect);
    node->setColor(color);
    return node;
}

// A straight segment of the given width: a thin rectangle turned along it, which every scene
// graph backend draws (the software one draws no custom geometry).
QSGNode* segment(QQuickWindow* window, QPointF from, QPointF to, double width,
                 const QColor& color) {
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    auto* turn = new QSGTransformNode;
    QMatrix4x4 matrix;
    // The turn is applied to the rectangle first and the shift second, so the segment pivots
    // around its own start. The angle is converted because rotate takes degrees.
    matrix.translate(float(from.x()), float(from.y()));
    matrix.rotate(float(std::atan2(d.y(), d.x()) * 180.0 / std::numbers::pi), 0.0f, 0.0f, 1.0f);
    turn->setMatrix(matrix);
    // Half a width more at each end closes the joints between segments.
    turn->appendChildNode(
        box(window, QRectF(-width / 2, -width / 2, length + width, width), color));
    return turn;
}

} // namespace

Chart::Chart(QQuickItem* parent) : QQuickItem(parent) {
    // Without this flag Qt Quick does not call updatePaintNode for the item.
    setFlag(ItemHasContents, true);
}

double Chart::tick_step(double low, double high) {
    const double span = high - low;
    // A span of zero, below zero or not finite has no usable logarithm. The step of 1 returned
    // instead is positive, so loops that add it move on.
    if (!(span > 0.0) || !std::isfinite(span))
        return 1.0;
    const double raw = span / 4.0;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double norm = raw / magnitude;
    // Rounds a quarter of the span to a near round number. A span of 10 gives 2.5, so steps of 2;
    // a span of 30 gives 7.5, so steps of 10.
    const double factor = norm < 1.5 ? 1.0 : norm < 3.0 ? 2.0 : norm < 7.0 ? 5.0 : 10.0;
    return factor * magnitude;
}

// Returns one point for each x, in the same order, and reads y at the same indexes, so y must be
// at least as long. A missing value spoils just its own coordinate: a gap in y still has a
// horizontal position for its time label.
Chart::Line Chart::place(const std::vector<double>& x, const std::vector<double>& y, QSizeF size,
                         int padding, bool from_zero) {
    const Range xs = range_of(x);
    const Range ys = range_of(y, from_zero);
    const double width = size.width() - 2.0 * padding;
    // For a height of 100 and a padding of 5 this is 90: the lowest value then lands at 95 and the
    // largest at 5, counted from the top.
    const double height = size.height() - 2.0 * padding;
    Line line;
    line.reserve(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        const double px = std::isfinite(x[i]) ? along(x[i], xs, padding, width) : NaN;
        // Turned: the largest value at the top of the drawing area.
        const double py =
            std::isfinite(y[i]) ? size.height() - along(y[i], ys, padding, height) : NaN;
        line.emplace_back(px, py);
    }
    return line;
}

// The levels themselves are kept. With the range gone they have no marks until the next plot
// places them again.
void Chart::clear() {
    m_lines.clear();
    m_value_ticks.clear();
    m_time_ticks.clear();
    m_level_marks.clear();
    m_has_range = false;
    emit lines_changed();
    redraw();
}

void Chart::plot(const QVariantList& x, const QVariantList& y, const QStringList& y_labels) {
    plot(numbers(x), numbers(y), y_labels);
}

void Chart::plot(const std::vector<double>& x, const std::vector<double>& y,
                 const QStringList& y_labels) {
    // A refused plot returns before anything is stored or signalled, so earlier lines and ticks
    // stay. Empty labels are accepted and simply give no time ticks.
    if (x.empty()) {
        report(NO_POINTS);
        return;
    }
    if (x.size() != y.size() || (!y_labels.isEmpty() && size_t(y_labels.size()) != y.size())) {
        report(SIZE_MISMATCH);
        return;
    }
    // The line has to be stored before mark runs, which takes the horizontal positions of the
    // labels from the last line. Each line is scaled to its own range, while the ticks describe
    // the newest one.
    m_lines.push_back(place(x, y, size(), m_axis_padding, m_from_zero));
    mark(y, y_labels);
    emit lines_changed();
    redraw();
}

void Chart::mark(const std::vector<double>& y, const QStringList& labels) {
    const Range ys = range_of(y, m_from_zero);
    const double pad = m_axis_padding;
    const double height = this->height() - 2.0 * pad;
    const Line& line = m_lines.back();

    m_time_ticks.clear();
    for (qsizetype i = 0; i < labels.size(); ++i) {
        // The label count was checked against the points in plot, so the index is within the line.
        // A label whose time is not a number has no place and is dropped.
        if (std::isfinite(line[size_t(i)].x()))
            m_time_ticks.append(QVariantMap{{QStringLiteral("x"), line[size_t(i)].x()},
                                            {QStringLiteral("text"), labels[i]}});
    }

    m_value_ticks.clear();
    m_has_range = ys.valid();
    // Range and height are kept so that levels set later line up with the plotted points, even
    // when the item's height has changed since.
    m_low = ys.low;
    m_high = ys.high;
    m_plot_height = this->height();
    if (m_has_range) {
        const double step = tick_step(ys.low, ys.high);
        // The first tick is the lowest multiple of the step within the range: for 3 to 11 the step
        // is 2 and the ticks are 4, 6, 8 and 10. The small slack keeps a low end that is itself a
        // multiple from being rounded up to the next one.
        const double first = ys.high > ys.low ? std::ceil(ys.low / step - 1e-9) * step : ys.low;
        // Repeated addition gathers rounding error; the slack lets a tick meant for the high end
        // still count.
        for (double v = first; v <= ys.high + step * 1e-9; v += step) {
            m_value_ticks.append(
                QVariantMap{{QStringLiteral("y"), this->height() - along(v, ys, pad, height)},
                            {QStringLiteral("text"), tick_text(v, step, m_unit)}});
            // A range of a single value gets one tick, at that value. Leaving here also ends the
            // loop for a value so large that adding the step would not change it.
            if (!(ys.high > ys.low))
                break;
        }
    }
    // The levels are unchanged here, so levels_changed stays silent, but their marks are placed
    // anew for the new range and lines_changed goes out.
    set_levels(m_levels);
}

bool Chart::empty() const {
    for (const Line& line : m_lines)
        for (const QPointF& p : line)
            if (std::isfinite(p.x()) && std::isfinite(p.y()))
                return false;
    return true;
}

QVariantList Chart::lines_variant() const {
    QVariantList out;
    for (const Line& line : m_lines) {
        QVariantList points;
        for (const QPointF& p : line)
            points.append(p);
        out.append(QVariant(points));
    }
    return out;
}

void Chart::set_levels(const QVariantList& levels) {
    // Has to be compared before the assignment below, after which both sides would be equal.
    const bool changed = levels != m_levels;
    m_levels = levels;
    m_level_marks.clear();
    if (m_has_range) {
        const Range ys{m_low, m_high};
        const double pad = m_axis_padding;
        for (const QVariant& level : levels) {
            const QVariantMap map = level.toMap();
            const double v = map.value(QStringLiteral("value")).toDouble();
            // A level outside the values would lie outside the drawing area.
            const bool inside = m_high > m_low ? v >= m_low && v <= m_high : v == m_low;
            if (!inside)
                continue;
            // The mark is a copy of the level's map with y added, so its colour and other entries
            // reach the screen and the painting code.
            QVariantMap placed = map;
            placed.insert(QStringLiteral("y"),
                          m_plot_height - along(v, ys, pad, m_plot_height - 2 * pad));
            m_level_marks.append(placed);
        }
    }
    if (changed)
        emit levels_changed();
    emit lines_changed();
    redraw();
}

void Chart::set_axis_padding(int padding) {
    if (padding == m_axis_padding)
        return;
    m_axis_padding = padding;
    emit style_changed();
    redraw();
}

// Writing the value already held does nothing, which spares a signal and a repaint. Colours, line
// width and the partial flag are read when painting; the unit and the zero start are read in plot
// and mark, so they must be set before plotting.
#define ZELVO_CHART_SETTER(name, member, type)                                                     \
    void Chart::name(type value) {                                                                 \
        if (value == member)                                                                       \
            return;                                                                                \
        member = value;                                                                            \
        emit style_changed();                                                                      \
        redraw();                                                                                  \
    }
ZELVO_CHART_SETTER(set_background_color, m_background_color, const QColor&)
ZELVO_CHART_SETTER(set_line_color, m_line_color, const QColor&)
ZELVO_CHART_SETTER(set_axis_color, m_axis_color, const QColor&)
ZELVO_CHART_SETTER(set_grid_color, m_grid_color, const QColor&)
ZELVO_CHART_SETTER(set_line_width, m_line_width, double)
ZELVO_CHART_SETTER(set_unit, m_unit, const QString&)
ZELVO_CHART_SETTER(set_partial_last, m_partial_last, bool)
ZELVO_CHART_SETTER(set_from_zero, m_from_zero, bool)
#undef ZELVO_CHART_SETTER

void Chart::redraw() {
    update();
}

void Chart::geometryChange(const QRectF& now, const QRectF& before) {
    QQuickItem::geometryChange(now, before);
    // A mere move keeps the nodes valid, since they are positioned relative to the item.
    if (now.size() != before.size())
        redraw();
}

QSGNode* Chart::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    QQuickWindow* win = window();
    if (!win)
        return old;
    // A transform node as the root: the software renderer keeps the position of its subtree
    // by the nearest transform node, and a plain node of new children would lose it.
    QSGNode* root = old ? old : new QSGTransformNode;
    // All children are rebuilt at each paint; left in place, the old ones would pile up under the
    // new. Nodes are drawn in the order they are appended below: background, grid, levels, axes,
    // then lines with their dots.
    while (QSGNode* child = root->firstChild()) {
        root->removeChildNode(child);
        delete child;
    }
    const QSizeF area = size();
    if (area.isEmpty())
        return root;
    const double pad = m_axis_padding;
    const double w = m_line_width;
    const double left = pad;
    const double right = area.width() - pad;
    const double bottom = area.height() - pad;
    const double thin = std::max(1.0, w / 2.0);

    root->appendChildNode(box(win, QRectF(QPointF(0, 0), area), m_background_color));
    for (const QVariant& tick : m_value_ticks) {
        const double y = tick.toMap().value(QStringLiteral("y")).toDouble();
        root->appendChildNode(
            box(win, QRectF(left, y - thin / 2, right - left, thin), m_grid_color));
    }
    for (const QVariant& mark : m_level_marks) {
        const QVariantMap map = mark.toMap();
        const double y = map.value(QStringLiteral("y")).toDouble();
        // A level without a valid colour is drawn in the axis colour.
        const QColor color = map.value(QStringLiteral("color")).value<QColor>().isValid()
                                 ? map.value(QStringLiteral("color")).value<QColor>()
                                 : m_axis_color;
        const double dash = 4.0 * w;
        for (double x = left; x < right; x += dash * 1.8)
            root->appendChildNode(
                box(win, QRectF(x, y - thin / 2, std::min(dash, right - x), thin), color));
    }
    // Both axis lines lie just outside the drawing area. The vertical one runs one thickness past
    // the bottom so that the corner is filled.
    root->appendChildNode(
        box(win, QRectF(left - thin, pad, thin, bottom - pad + thin), m_axis_color));
    root->appendChildNode(
        box(win, QRectF(left - thin, bottom, right - left + thin, thin), m_axis_color));

    const auto drawn = [](const QPointF& p) {
        return std::isfinite(p.x()) && std::isfinite(p.y());
    };
    for (const Line& line : m_lines) {
        for (size_t i = 0; i < line.size(); ++i) {
            // A gap gets neither dot nor segment, and the check of the next point below keeps a
            // segment from ending in one. No coordinate that is not a number reaches a node this
            // way.
            if (!drawn(line[i]))
                continue;
            // True for the second-to-last point, whose segment leads to the last one. In a line of
            // five points that is index 3.
            const bool into_partial = m_partial_last && i + 2 == line.size();
            if (i + 1 < line.size() && drawn(line[i + 1])) {
                if (into_partial) {
                    // Dashes toward a step that is still under way.
                    const QPointF along_line = line[i + 1] - line[i];
                    const double length = std::hypot(along_line.x(), along_line.y());
                    const double dash = 3.0 * w;
                    for (double at = 0.0; at < length; at += dash * 2.0) {
                        const double to = std::min(length, at + dash);
                        root->appendChildNode(segment(win, line[i] + along_line * (at / length),
                                                      line[i] + along_line * (to / length), w,
                                                      m_line_color));
                    }
                } else {
                    root->appendChildNode(segment(win, line[i], line[i + 1], w, m_line_color));
                }
            }
            // A dot at every step shows where the averages lie, and a lone one between gaps;
            // the partial step's is hollow.
            const double dot = w * 2.4;
            const QRectF at(line[i].x() - dot / 2, line[i].y() - dot / 2, dot, dot);
            root->appendChildNode(box(win, at, m_line_color));
            // The inner box shrinks by half a line width on each side: at a width of 3 the dot is
            // 7.2 across and its hollow 4.2. It comes after the segments, so it also hides the
            // dashes that end beneath it.
            if (m_partial_last && i + 1 == line.size())
                root->appendChildNode(
                    box(win, at.adjusted(w / 2, w / 2, -w / 2, -w / 2), m_background_color));
        }
    }
    return root;
}
