#pragma once

#include "charts/Chart.h"
#include "charts/SeriesReader.h"
#include "navigation/ChartsRequest.h"
#include "singletons/StoreComponent.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string>
#include <vector>

// The history screen's logic: averages the series of the chart's type into sixteen steps over
// the chosen span and hands the points to the chart. The chart stays empty until a span is
// chosen, unless the screen was opened with one (ChartsRequest).
class DataCharts : public StoreComponent {
    Q_OBJECT
    QML_ELEMENT
    // The chart binding: the screen's one chart and the type it shows.
    Q_PROPERTY(Chart* chart READ chart WRITE set_chart NOTIFY chart_changed)
    Q_PROPERTY(QString datatype READ datatype WRITE set_datatype NOTIFY datatype_changed)
    // The chosen span; 0 before the first choice.
    Q_PROPERTY(int dataspan_hours READ dataspan_hours NOTIFY dataspan_changed)
    // The mood thresholds of the type, as the mascot judges them: [{name, value}].
    Q_PROPERTY(QVariantList thresholds READ thresholds NOTIFY datatype_changed)
    Q_PROPERTY(ChartsRequest* request MEMBER m_request NOTIFY services_changed)
    // The last show_data's steps as averaged for its callers: [{x, y, label}], sixteen of them.
    Q_PROPERTY(QVariantList points READ points NOTIFY points_changed)
    // What the chart draws: the use in each step as a rate for the consumption types, the mean
    // for the others; the last step is the current, unfinished one.
    Q_PROPERTY(bool rate READ rate NOTIFY datatype_changed)
    // The lowest and highest value drawn, as a person reads them: the low one bare ("19,6"), the
    // high one with the chart's unit ("21,1 °C"); both empty while the chart shows no value.
    Q_PROPERTY(QString lowest_text READ lowest_text NOTIFY summary_changed)
    Q_PROPERTY(QString highest_text READ highest_text NOTIFY summary_changed)
public:
    static constexpr int STEPS = 16;

    // Points as the chart takes them: step ends, step means (not a number: no value) and labels.
    struct Steps {
        std::vector<double> x;
        std::vector<double> y;
        QStringList labels;
    };

    explicit DataCharts(QObject* parent = nullptr);

    Q_INVOKABLE void show_data(Chart* chart, double dataspan_hours, const QString& datatype);
    Q_INVOKABLE void _on_SpanOptions_item_selected(int id);

    static Steps average_steps(const std::vector<SeriesView>& series, qint64 now,
                               double dataspan_hours);
    // The steps as a household reads them: sixteen steps of the span's sixteenth, on boundaries
    // counted from local midnight, the last one the current step up to `now` (partial). For
    // "energy", "water" and "trash" a step holds the use in it over all sensors as a rate in the
    // bar's unit (W, l/h, kg/d); a step with no reading between the type's first and newest is
    // no use; for the other types the mean of the sensors' means. Labels in local time.
    static Steps drawn_steps(const std::vector<SeriesView>& series, qint64 now,
                             double dataspan_hours, const std::string& type);
    // Whether a type's steps are drawn as a rate of use.
    static bool is_rate(const std::string& type);
    // Decimal places a type's values are read with, as on the monitor's bars.
    static int shown_decimals(const std::string& type);
    // The smallest and largest value among the steps; none when no step has one.
    struct Extremes {
        double low;
        double high;
    };
    static std::optional<Extremes> extremes(const std::vector<double>& y);
    // A time in the span's form, local time, hours and minutes zero-padded, the date in the
    // order of the interface's language without the year ("23.12." in Finnish).
    static QString local_label(qint64 unix_time, double dataspan_hours);
    // The step end's UTC date and time in the span's form, numbers without leading zeros.
    static QString step_label(qint64 unix_time, double dataspan_hours);
    // The thresholds drawn with a type. Only temperature's are in the unit its series hold:
    // consumption series hold amounts per reading, their thresholds are rates.
    static std::vector<const char*> threshold_names(const std::string& type);

    Chart* chart() const { return m_chart; }
    void set_chart(Chart* chart);
    QString datatype() const { return m_datatype; }
    void set_datatype(const QString& type);
    int dataspan_hours() const { return m_dataspan_hours; }
    QVariantList thresholds() const;
    QVariantList points() const { return m_points; }
    bool rate() const { return is_rate(m_datatype.toStdString()); }
    QString lowest_text() const;
    QString highest_text() const;

signals:
    void chart_changed();
    void datatype_changed();
    void dataspan_changed();
    void points_changed();
    void summary_changed();

private:
    void on_start() override;
    void list_missing(std::vector<const char*>& missing) const override;
    void show_binding();

    QPointer<Chart> m_chart;
    QString m_datatype = QString::fromLatin1(ChartsRequest::DEFAULT_TYPE);
    int m_dataspan_hours = 0;
    QPointer<ChartsRequest> m_request;
    QVariantList m_points;
    std::optional<Extremes> m_extremes;
};
