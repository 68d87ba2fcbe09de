#include "charts/DataCharts.h"

#include "platform/Log.h"

#include <QDateTime>
#include <QVariantMap>

#include <cmath>
#include <limits>

DataCharts::DataCharts(QObject* parent) : StoreComponent("DataCharts", Frames::None, parent) {}

void DataCharts::list_missing(std::vector<const char*>& missing) const {
    StoreComponent::list_missing(missing);
    if (!clock())
        missing.push_back("clock");
}

void DataCharts::on_start() {
    if (!m_request)
        return;
    const ChartsRequest::Taken taken = m_request->take();
    set_datatype(taken.datatype);
    if (taken.dataspan_hours > 0)
        _on_SpanOptions_item_selected(taken.dataspan_hours);
}

void DataCharts::set_chart(Chart* chart) {
    if (chart == m_chart)
        return;
    m_chart = chart;
    emit chart_changed();
}

void DataCharts::set_datatype(const QString& type) {
    if (type == m_datatype)
        return;
    m_datatype = type;
    emit datatype_changed();
    show_binding();
}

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
    chart->clear();
    const Steps steps = average_steps(series_of(*m_store, datatype.toStdString()),
                                      clock()->unix_time(), dataspan_hours);
    chart->plot(steps.x, steps.y, steps.labels);
}
