/*
 * Condenses the readings of one datatype over a chosen span into a fixed number of time steps and
 * plots them. Choosing a datatype or a span leads through show_binding to show_data, which needs a
 * chart, a store and a clock. Two sets of steps are computed there: average_steps fills the
 * published points, while drawn_steps feeds the chart and the lowest and highest texts. A step
 * without a value is not a number in both, which the chart draws as a gap.
 */
#include "charts/DataCharts.h"

#include "platform/Log.h"
#include "platform/ShownNumbers.h"

#include <QDateTime>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

DataCharts::DataCharts(QObject* parent) : StoreComponent("DataCharts", Frames::None, parent) {}

// The clock is named here because show_data draws nothing without it: it supplies the end of the
// span.
void DataCharts::list_missing(std::vector<const char*>& missing) const {
    StoreComponent::list_missing(missing);
    if (!clock())
        missing.push_back("clock");
}

void DataCharts::on_start() {
    if (!m_request)
        return;
    const ChartsRequest::Taken taken = m_request->take();
    // The datatype goes in before the span. While no span is chosen it draws nothing, so the chart
    // is filled once, by the span call, and already with the right type. A request without a
    // positive span leaves the present one alone.
    set_datatype(taken.datatype);
    if (taken.dataspan_hours > 0)
        _on_SpanOptions_item_selected(taken.dataspan_hours);
}

void DataCharts::set_chart(Chart* chart) {
    if (chart == m_chart)
        return;
    // The former chart has to be let go first, or its style changes would go on refreshing a
    // summary that no longer takes its unit from it.
    if (m_chart)
        disconnect(m_chart, &Chart::style_changed, this, &DataCharts::summary_changed);
    m_chart = chart;
    // The summary's unit is the chart's.
    if (m_chart)
        connect(m_chart, &Chart::style_changed, this, &DataCharts::summary_changed);
    emit chart_changed();
    emit summary_changed();
}

void DataCharts::set_datatype(const QString& type) {
    if (type == m_datatype)
        return;
    m_datatype = type;
    emit datatype_changed();
    show_binding();
}

// The id is the span in hours itself. Choosing the same span again emits no change but still
// redraws, which brings the steps up to the present time.
void DataCharts::_on_SpanOptions_item_selected(int id) {
    if (m_dataspan_hours != id) {
        m_dataspan_hours = id;
        emit dataspan_changed();
    }
    show_binding();
}

void DataCharts::show_binding() {
    if (m_dataspan_hours > 0 && m_chart && is_started())
        show_data(m_chart, m_dataspan_hours, m_datatype);
}

// These names are the keys thresholds() looks up in the store; a type without any yields an empty
// list.
std::vector<const char*> DataCharts::threshold_names(const std::string& type) {
    if (type == "temperature")
        return {"cold_th", "hot_th"};
    return {};
}

QVariantList DataCharts::thresholds() const {
    QVariantList out;
    if (!m_store)
        return out;
    for (const char* name : threshold_names(m_datatype.toStdString()))
        out.append(QVariantMap{{QStringLiteral("name"), QString::fromLatin1(name)},
                               {QStringLiteral("value"), m_store->get_threshold_value(name)}});
    return out;
}

// Under 72 hours the time of day is enough, from 72 to below 200 both day and time are given on
// two lines, and from 200 on just the day; a week, at 168 hours, gets both. The times are in UTC,
// unlike those of local_label.
QString DataCharts::step_label(qint64 unix_time, double dataspan_hours) {
    const QDateTime at = QDateTime::fromSecsSinceEpoch(unix_time, Qt::UTC);
    const QDate date = at.date();
    const QTime time = at.time();
    const QString clock = QStringLiteral("%1:%2").arg(time.hour()).arg(time.minute());
    const QString day = QStringLiteral("%1.%2.").arg(date.month()).arg(date.day());
    if (dataspan_hours < 72)
        return clock;
    if (dataspan_hours < 200)
        return day + QLatin1Char('\n') + clock;
    return day;
}

// Each step is the mean of the series' own means, so a series that reports often does not outweigh
// the others: 10 and 20 from one and 30 from another give (15 + 30) / 2 = 22.5, not 20.
DataCharts::Steps DataCharts::average_steps(const std::vector<SeriesView>& series, qint64 now,
                                            double dataspan_hours) {
    const double span = dataspan_hours * 3600.0;
    const double start = double(now) - span;
    const double step_length = span / STEPS;
    std::vector<size_t> position(series.size(), 0);

    Steps steps;
    steps.x.reserve(STEPS);
    steps.y.reserve(STEPS);
    for (int k = 0; k < STEPS; ++k) {
        const qint64 end = qint64(std::floor(start + k * step_length));
        double sum_of_means = 0.0;
        int series_with_values = 0;
        for (size_t s = 0; s < series.size(); ++s) {
            const SeriesView& view = series[s];
            // A reference into position, so the place reached carries over to the next step and a
            // reading is counted in one step at most.
            size_t& i = position[s];
            double sum = 0.0;
            size_t taken = 0;
            while (i < view.size() && view.timestamp(i) < double(end)) {
                sum += view.value(i);
                ++taken;
                ++i;
            }
            if (taken > 0) {
                sum_of_means += sum / double(taken);
                ++series_with_values;
            }
        }
        steps.x.push_back(double(end));
        steps.y.push_back(series_with_values > 0 ? sum_of_means / series_with_values
                                                 : std::numeric_limits<double>::quiet_NaN());
        steps.labels.append(step_label(end, dataspan_hours));
    }
    return steps;
}

void DataCharts::show_data(Chart* chart, double dataspan_hours, const QString& datatype) {
    if (!chart || !m_store || !clock())
        return;
    // Plotting adds lines, so the former one has to go first.
    chart->clear();
    const std::vector<SeriesView> series = series_of(*m_store, datatype.toStdString());
    // Read once, so that the published points and the drawn ones refer to the same moment.
    const qint64 now = clock()->unix_time();
    const Steps steps = average_steps(series, now, dataspan_hours);
    m_points.clear();
    for (size_t k = 0; k < steps.x.size(); ++k)
        m_points.append(QVariantMap{{QStringLiteral("x"), steps.x[k]},
                                    {QStringLiteral("y"), steps.y[k]},
                                    {QStringLiteral("label"), steps.labels[qsizetype(k)]}});
    emit points_changed();
    const Steps drawn = drawn_steps(series, now, dataspan_hours, datatype.toStdString());
    m_extremes = extremes(drawn.y);
    emit summary_changed();
    chart->set_partial_last(true);
    // Has to be set before plot, which uses it to scale the points and place the ticks. Rates
    // start at zero, other types at their lowest value.
    chart->set_from_zero(is_rate(datatype.toStdString()));
    chart->plot(drawn.x, drawn.y, drawn.labels);
}

// Decides two things together: whether drawn_steps adds readings up over time instead of averaging
// them, and whether the value axis starts at zero.
bool DataCharts::is_rate(const std::string& type) {
    return type == "energy" || type == "water" || type == "trash";
}

int DataCharts::shown_decimals(const std::string& type) {
    return type == "energy" || type == "brightness" ? 0 : 1;
}

// Gaps are passed over: 7, a gap and 3 give 3 and 7. Without a finite value there is no result,
// and both summary texts are then empty.
std::optional<DataCharts::Extremes> DataCharts::extremes(const std::vector<double>& y) {
    std::optional<Extremes> found;
    for (double v : y) {
        if (!std::isfinite(v))
            continue;
        found =
            found ? Extremes{std::min(found->low, v), std::max(found->high, v)} : Extremes{v, v};
    }
    return found;
}

QString DataCharts::lowest_text() const {
    if (!m_extremes)
        return {};
    return ShownNumbers::decimal(m_extremes->low, shown_decimals(m_datatype.toStdString()));
}

QString DataCharts::highest_text() const {
    if (!m_extremes)
        return {};
    return ShownNumbers::with_unit(m_extremes->high, shown_decimals(m_datatype.toStdString()),
                                   m_chart ? m_chart->unit() : QString());
}

// Uses the same span limits as step_label, but in local time, to match the steps that drawn_steps
// lays out from local midnight.
QString DataCharts::local_label(qint64 unix_time, double dataspan_hours) {
    const QDateTime at = QDateTime::fromSecsSinceEpoch(unix_time, Qt::LocalTime);
    const QString clock = ShownNumbers::clock_time(at.time());
    const QString day = ShownNumbers::day_month(at.date());
    if (dataspan_hours < 72)
        return clock;
    if (dataspan_hours < 200)
        return day + QLatin1Char('\n') + clock;
    return day;
}

DataCharts::Steps DataCharts::drawn_steps(const std::vector<SeriesView>& series, qint64 now,
                                          double dataspan_hours, const std::string& type) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    Steps steps;
    const double length = dataspan_hours * 3600.0 / STEPS;
    // Steps shorter than a second, or a span that is not a finite number, give no steps at all.
    // The chart then reports that it has no points and stays cleared.
    if (!(length >= 1.0) || !std::isfinite(length))
        return steps;
    // Boundaries from local midnight, so a day's steps fall on the same clock times every day.
    const QDateTime local_now = QDateTime::fromSecsSinceEpoch(now, Qt::LocalTime);
    const double midnight =
        double(QDateTime(local_now.date(), QTime(0, 0), Qt::LocalTime).toSecsSinceEpoch());
    // The start of the step under way. With steps of 3600 seconds, 10:20 is 10.33 steps after
    // midnight, floored to 10, so the current step began at 10:00; the others reach back from
    // there.
    const double current = midnight + std::floor((double(now) - midnight) / length) * length;
    const double first_start = current - (STEPS - 1) * length;

    const bool as_rate = is_rate(type);
    // A rate's unit: per hour, trash per day.
    const double per = type == "trash" ? 86400.0 : 3600.0;
    std::optional<double> earliest, newest;
    for (const SeriesView& view : series) {
        const size_t n = view.size();
        for (size_t i = 0; i < n; ++i) {
            const double t = view.timestamp(i);
            earliest = earliest ? std::min(*earliest, t) : t;
            newest = newest ? std::max(*newest, t) : t;
        }
    }

    for (int k = 0; k < STEPS; ++k) {
        const double start = first_start + k * length;
        const bool partial = k == STEPS - 1;
        const double end = partial ? double(now) : start + length;
        double total = 0.0, sum_of_means = 0.0;
        int with_values = 0;
        for (const SeriesView& view : series) {
            double sum = 0.0;
            size_t taken = 0;
            // A series is never sorted by time: every point is looked at.
            for (size_t i = 0; i < view.size(); ++i) {
                const double t = view.timestamp(i);
                // The start belongs to a step and the end does not, so a reading on a boundary
                // counts once, in the later step. The last step also takes a reading made exactly
                // now, and later ones are left out.
                if (t >= start && (t < end || (partial && t <= end))) {
                    sum += view.value(i);
                    ++taken;
                }
            }
            if (taken > 0) {
                // Amounts are added across all series, while other types use the mean of the
                // series' means, as in average_steps.
                total += sum;
                sum_of_means += sum / double(taken);
                ++with_values;
            }
        }
        double y = NaN;
        if (as_rate) {
            // The time the step covers: a partial step up to now, and not before the first
            // reading there ever was, so twenty minutes of readings read as twenty minutes' use.
            const double from = earliest ? std::max(start, *earliest) : start;
            // At least a minute, so a step that has barely begun does not divide by almost
            // nothing. If energy readings began 20 minutes ago and sum to 100 in the current step,
            // the covered time is 1200 seconds and the rate 100 * 3600 / 1200 = 300.
            const double covered = std::max(60.0, end - from);
            // A step without readings that still overlaps the time between the first and the
            // newest reading means no use, and gives 0. Outside that time nothing is known, and
            // the step stays a gap.
            const bool known = earliest && newest && *earliest < end && *newest >= start;
            if (with_values > 0 || known)
                y = total * per / covered;
        } else if (with_values > 0) {
            y = sum_of_means / with_values;
        }
        // A point stands at the end of its step, so the last one stands at the present moment and
        // may lie closer to its neighbour than the others do.
        steps.x.push_back(end);
        steps.y.push_back(y);
        steps.labels.append(local_label(qint64(end), dataspan_hours));
    }
    return steps;
}
