#include "charts/Chart.h"
#include "charts/DataCharts.h"
#include "charts/SeriesReader.h"
#include "navigation/Navigation.h"
#include "platform/ShownNumbers.h"
#include "support/SeriesReader.h"
#include "support/TestSupport.h"

#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>
#include <ctime>
#include <functional>

Q_IMPORT_QML_PLUGIN(ZelvoPlugin)

namespace {

// The fake clock's start, 2023-11-14 22:13:20 UTC.
constexpr qint64 NOW = FakeClock::DEFAULT_START_MSECS / 1000;
constexpr qint64 DAY = 86400;

struct Point {
    qint64 t;
    double v;
};

class DataChartsTest : public ::testing::Test {
protected:
    void SetUp() override { s.start(); }

    // A series as the data file holds it.
    void put_series(const char* type, const char* key, const std::vector<Point>& points) {
        json values = json::array();
        json timestamps = json::array();
        for (const Point& p : points) {
            values.push_back(p.v);
            timestamps.push_back(p.t);
        }
        plant_series(
            s,
            {{type,
              {{key,
                {{"uuid", key}, {"code", 1}, {"values", values}, {"timestamps", timestamps}}}}}});
    }

    DataCharts::Steps steps(double hours, const char* type = "temperature") const {
        return DataCharts::average_steps(series_of(*s.store, type), NOW, hours);
    }

    TestServices s;
};

// The end of step k of a 24 h span.
qint64 end24(int k) {
    return NOW - DAY + 5400 * k;
}

TEST_F(DataChartsTest, ADaySpanHasSixteenStepsOfAnHourAndAHalfLabelledByTheClock) {
    const DataCharts::Steps day = steps(24);
    ASSERT_EQ(day.x.size(), 16u);
    ASSERT_EQ(day.y.size(), 16u);
    ASSERT_EQ(day.labels.size(), 16);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(day.x[k], double(end24(k))) << k;
    EXPECT_EQ(day.x.front(), double(NOW - DAY));
    EXPECT_EQ(day.x.back(), double(NOW - 5400)); // an hour and a half ago
    // 22:13:20 a day ago, then every 1 h 30 min, past midnight without leading zeros.
    const QStringList expected = {"22:13", "23:43", "1:13",  "2:43",  "4:13",  "5:43",
                                  "7:13",  "8:43",  "10:13", "11:43", "13:13", "14:43",
                                  "16:13", "17:43", "19:13", "20:43"};
    EXPECT_EQ(day.labels, expected);
    // No series holds a value (only the empty template): every step is a gap.
    for (double y : day.y)
        EXPECT_TRUE(std::isnan(y));
}

struct LabelCase {
    qint64 t;
    double hours;
    const char* label;
};

TEST(DataChartsLabels, TheFormFollowsTheSpanAndNumbersHaveNoLeadingZeros) {
    constexpr qint64 MARCH_7_09_05_07 = 1709802307;
    constexpr qint64 DEC_31_23_59_59 = 1704067199;
    const LabelCase cases[] = {
        {MARCH_7_09_05_07, 6, "9:5"},        {MARCH_7_09_05_07, 71.9, "9:5"},
        {MARCH_7_09_05_07, 72, "3.7.\n9:5"}, {MARCH_7_09_05_07, 199, "3.7.\n9:5"},
        {MARCH_7_09_05_07, 200, "3.7."},     {MARCH_7_09_05_07, 720, "3.7."},
        {DEC_31_23_59_59, 24, "23:59"},      {DEC_31_23_59_59, 168, "12.31.\n23:59"},
        {DEC_31_23_59_59 + 1, 720, "1.1."},
    };
    for (const LabelCase& c : cases)
        EXPECT_EQ(DataCharts::step_label(c.t, c.hours).toStdString(), c.label)
            << c.t << " over " << c.hours << " h";
}

TEST_F(DataChartsTest, TheLongerSpansLabelTheirStepEndsByDate) {
    // 72 h: 4.5 h steps from 2023-11-11 22:13:20; 200 h: 12.5 h steps from 11-06 14:13:20.
    const DataCharts::Steps three_days = steps(72);
    EXPECT_EQ(three_days.x[1] - three_days.x[0], 16200.0);
    EXPECT_EQ(three_days.labels[0], "11.11.\n22:13");
    EXPECT_EQ(three_days.labels[1], "11.12.\n2:43");
    const DataCharts::Steps long_span = steps(200);
    EXPECT_EQ(long_span.x[1] - long_span.x[0], 45000.0);
    EXPECT_EQ(long_span.labels[0], "11.6.");
    EXPECT_EQ(long_span.labels[15], "11.14.");
}

TEST_F(DataChartsTest, ValuesOlderThanTheSpanGatherInTheFirstPointOnly) {
    put_series("temperature", "hall_1",
               {{NOW - 400 * DAY, 10.0}, {NOW - 2 * DAY, 20.0}, {end24(0) - 1, 30.0}});
    const DataCharts::Steps day = steps(24);
    EXPECT_DOUBLE_EQ(day.y[0], 20.0);
    for (int k = 1; k < 16; ++k)
        EXPECT_TRUE(std::isnan(day.y[k])) << k;
}

TEST_F(DataChartsTest, EachSeriesCountsOnceInItsStepHoweverManyValuesItHas) {
    // Step 3 runs from the end of step 2 up to (not including) the end of step 3.
    std::vector<Point> ten;
    for (int i = 1; i <= 10; ++i)
        ten.push_back({end24(2) + 100 * i, double(i)}); // 1 .. 10, mean 5.5
    put_series("temperature", "kitchen_1", ten);
    put_series("temperature", "bedroom_1", {{end24(3) - 1, 20.0}});
    const DataCharts::Steps day = steps(24);
    // (5.5 + 20) / 2, not (55 + 20) / 11.
    EXPECT_DOUBLE_EQ(day.y[3], 12.75);
    EXPECT_TRUE(std::isnan(day.y[2]));
    EXPECT_TRUE(std::isnan(day.y[4]));
}

TEST_F(DataChartsTest, AValueStampedAtAStepsEndBelongsToTheNextStep) {
    put_series("temperature", "hall_1",
               {{end24(0), 1.0}, {end24(5) - 1, 2.0}, {end24(5), 4.0}, {end24(6) - 1, 6.0}});
    const DataCharts::Steps day = steps(24);
    EXPECT_TRUE(std::isnan(day.y[0])) << "the span's start is the end of step 0";
    EXPECT_DOUBLE_EQ(day.y[1], 1.0);
    EXPECT_DOUBLE_EQ(day.y[5], 2.0);
    EXPECT_DOUBLE_EQ(day.y[6], 5.0);
}

TEST_F(DataChartsTest, TheLastStepLengthBeforeNowIsNotShown) {
    put_series("temperature", "hall_1", {{end24(15), 1.0}, {NOW - 1, 2.0}, {NOW, 3.0}});
    for (double y : steps(24).y)
        EXPECT_TRUE(std::isnan(y));
}

TEST_F(DataChartsTest, AnUnsortedSeriesIsTakenInItsOrderUpToTheFirstLaterStamp) {
    // Recorded in this order: a value in step 3, then one stamped back in step 1.
    put_series("temperature", "hall_1", {{end24(3) - 10, 1.0}, {end24(1) - 10, 2.0}});
    const DataCharts::Steps day = steps(24);
    EXPECT_TRUE(std::isnan(day.y[1])) << "the earlier stamp waits behind the later one";
    EXPECT_DOUBLE_EQ(day.y[3], 1.5);
}

// A hand-edited series whose lists differ in length is kept in the file as it came, but holds no
// points the charts could trust: it is passed over like the empty template.
TEST_F(DataChartsTest, ASeriesWithListsOfDifferentLengthsIsPassedOver) {
    put_series("temperature", "kitchen_1", {{end24(4) - 5, 3.0}});
    plant_series(s, {{"temperature",
                      {{"hall_1",
                        {{"uuid", "hall"},
                         {"code", 1},
                         {"values", {1.0, 2.0, 100.0}},
                         {"timestamps", {end24(4) - 2, end24(4) - 1}}}}}}});
    EXPECT_DOUBLE_EQ(steps(24).y[4], 3.0);
    EXPECT_EQ(series_of(*s.store, "temperature").size(), 1u);
}

// The component as the screen hosts it, on a real chart.
class DataChartsComponentTest : public DataChartsTest {
protected:
    std::unique_ptr<DataCharts> make_logic(ChartsRequest* request = nullptr) {
        chart.setSize(QSizeF(400, 200));
        auto logic = std::make_unique<DataCharts>();
        logic->set_data_store(s.store.get());
        logic->set_frame_loop(&s.loop);
        logic->set_clock(&s.clock);
        logic->setProperty("request", QVariant::fromValue(request));
        logic->set_chart(&chart);
        logic->classBegin();
        logic->componentComplete();
        return logic;
    }
    Chart chart;
};

TEST_F(DataChartsComponentTest, TheChartIsEmptyUntilTheFirstSpanIsChosen) {
    put_series("temperature", "hall_1", {{end24(2) - 1, 20.0}, {end24(9) - 1, 22.0}});
    put_series("energy", "meter_32", {{end24(4) - 1, 7.0}});
    const auto logic = make_logic();
    ASSERT_TRUE(logic->is_started());
    EXPECT_EQ(logic->datatype(), "temperature");
    EXPECT_EQ(logic->dataspan_hours(), 0);
    EXPECT_TRUE(chart.lines().empty());

    logic->_on_SpanOptions_item_selected(24);
    EXPECT_EQ(logic->dataspan_hours(), 24);
    // The averaged steps for callers: 20 at step 2, 22 at step 9, the other steps without.
    const auto y_of = [&](int k) { return logic->points()[k].toMap()["y"].toDouble(); };
    ASSERT_EQ(logic->points().size(), 16);
    EXPECT_DOUBLE_EQ(y_of(2), 20.0);
    EXPECT_DOUBLE_EQ(y_of(9), 22.0);
    EXPECT_TRUE(std::isnan(y_of(0)));
    EXPECT_TRUE(std::isnan(y_of(15)));
    EXPECT_DOUBLE_EQ(logic->points()[2].toMap()["x"].toDouble(), double(end24(2)));
    EXPECT_EQ(logic->points()[2].toMap()["label"].toString(), DataCharts::step_label(end24(2), 24));
    // The drawing: sixteen steps across the chart, 20 lower than 22, the rest gaps.
    ASSERT_EQ(chart.lines().size(), 1u);
    const Chart::Line& line = chart.lines().front();
    ASSERT_EQ(line.size(), 16u);
    EXPECT_DOUBLE_EQ(line[0].x(), 5);
    EXPECT_DOUBLE_EQ(line[15].x(), 395);
    int drawn = 0;
    for (const QPointF& p : line)
        drawn += std::isfinite(p.y()) ? 1 : 0;
    EXPECT_EQ(drawn, 2);
    EXPECT_TRUE(chart.partial_last());

    // Another span replaces the line; another type rebinds the chart and shows it at once.
    // Six hours: both readings are older, so point 0 alone holds their mean.
    logic->_on_SpanOptions_item_selected(6);
    ASSERT_EQ(chart.lines().size(), 1u);
    EXPECT_DOUBLE_EQ(y_of(0), 21.0);
    for (int k = 1; k < 16; ++k)
        EXPECT_TRUE(std::isnan(y_of(k))) << k;
    EXPECT_TRUE(chart.empty()) << "no reading lies in the six hours drawn";
    logic->set_datatype(QStringLiteral("energy"));
    logic->_on_SpanOptions_item_selected(24);
    ASSERT_EQ(chart.lines().size(), 1u);
    EXPECT_DOUBLE_EQ(y_of(4), 7.0);
    EXPECT_TRUE(chart.from_zero()) << "use is drawn from zero";
}

TEST_F(DataChartsComponentTest, AFailedOpeningLeavesNoRequestBehind) {
    // A folder without the screen: the opening fails.
    QTemporaryDir empty;
    QQmlEngine engine;
    SceneSwitcher switcher(engine);
    switcher.set_base_url(QUrl::fromLocalFile(empty.path() + QStringLiteral("/")));
    Navigation navigation(switcher, *s.store);
    LogCapture log(&s.clock);
    EXPECT_FALSE(navigation.open_charts(QStringLiteral("water"), 24));
    EXPECT_TRUE(
        log.has(Log::Level::Error, "Could not open scene: qrc:/qt/qml/Zelvo/scenes/Charts.qml"))
        << log.dump();
    const auto logic = make_logic(navigation.charts_request());
    EXPECT_EQ(logic->datatype(), "temperature");
    EXPECT_EQ(logic->dataspan_hours(), 0);
    EXPECT_TRUE(chart.lines().empty());
}

TEST_F(DataChartsComponentTest, TemperatureCarriesTheColdAndHotThresholds) {
    edit_settings(*s.store, [&](json& edited) { edited["config"]["household_size"] = 3; });
    const auto logic = make_logic();
    const QVariantList thresholds = logic->thresholds();
    ASSERT_EQ(thresholds.size(), 2);
    EXPECT_EQ(thresholds[0].toMap()["name"].toString(), "cold_th");
    EXPECT_DOUBLE_EQ(thresholds[0].toMap()["value"].toDouble(), 19.0);
    EXPECT_EQ(thresholds[1].toMap()["name"].toString(), "hot_th");
    EXPECT_DOUBLE_EQ(thresholds[1].toMap()["value"].toDouble(), 22.0);
    // Consumption series hold amounts per reading; their thresholds are rates, so none is drawn.
    for (const char* type : {"energy", "water", "trash", "brightness"}) {
        logic->set_datatype(QString::fromLatin1(type));
        EXPECT_TRUE(logic->thresholds().isEmpty()) << type;
    }
}

} // namespace

namespace {

// The chart as a household reads it: use per step as a rate, local times, the step under way.
class DrawnStepsTest : public DataChartsTest {
protected:
    DataCharts::Steps drawn(double hours, const char* type, qint64 now = NOW) const {
        return DataCharts::drawn_steps(series_of(*s.store, type), now, hours, type);
    }
    // A meter's amounts every `every` seconds back from `until`, `amount(t)` each.
    void meter(const char* key, qint64 from, qint64 until, qint64 every,
               const std::function<double(qint64)>& amount) {
        std::vector<Point> points;
        for (qint64 t = from; t <= until; t += every)
            points.push_back({t, amount(t)});
        put_series("energy", key, points);
    }
};

// Local time of the fake clock's day (UTC unless a test sets TZ).
qint64 at_utc(int hour, int minute) {
    return FakeClock::start_day_at(hour, minute);
}

TEST_F(DrawnStepsTest, AnEnergyDayReadsTheKnownWattsOfAllItsMetersTogether) {
    // The house meter: 25 Wh every 5 minutes (300 W), 100 Wh (1200 W) from 18:00 to 21:00
    // (the sauna); a fridge's plug: 5 Wh every 5 minutes (60 W). Readings at :03:20, :08:20...
    const qint64 first = NOW - 30 * 3600;
    meter("house_32", first, NOW, 300,
          [](qint64 t) { return t >= at_utc(18, 0) && t < at_utc(21, 0) ? 100.0 : 25.0; });
    meter("fridge_64", first, NOW, 300, [](qint64) { return 5.0; });
    const DataCharts::Steps day = drawn(24, "energy");
    ASSERT_EQ(day.y.size(), 16u);
    // Steps of an hour and a half from midnight; the last, from 21:00, is under way.
    EXPECT_EQ(day.labels[12], "18:00");
    EXPECT_EQ(day.labels[14], "21:00");
    EXPECT_EQ(day.labels[15], "22:13");
    EXPECT_DOUBLE_EQ(day.x[15], double(NOW));
    for (int k = 0; k < 13; ++k)
        EXPECT_NEAR(day.y[size_t(k)], 360.0, 1e-9) << k;
    EXPECT_NEAR(day.y[13], 1260.0, 1e-9) << "the sauna";
    EXPECT_NEAR(day.y[14], 1260.0, 1e-9);
    EXPECT_NEAR(day.y[15], 360.0, 0.05 * 360.0) << "the step so far";

    // A week: the same use, in steps of 10.5 h, reads the same rate where the sauna is not.
    const DataCharts::Steps week = drawn(168, "energy");
    EXPECT_TRUE(std::isnan(week.y[0])) << "before the first reading";
    EXPECT_NEAR(week.y[14], 360.0 + 900.0 * 3.0 / 10.5, 1e-6) << "10.5 h holding the sauna";
}

TEST_F(DrawnStepsTest, QuietMetersReadNoUseBetweenReadingsAndNothingBeforeOrAfter) {
    // Readings only at 03:00 and 12:00: the steps between use nothing, the others are unknown.
    put_series("energy", "meter_32", {{at_utc(3, 0), 150.0}, {at_utc(12, 0), 150.0}});
    const DataCharts::Steps day = drawn(24, "energy");
    EXPECT_TRUE(std::isnan(day.y[2])) << "before the first reading";
    EXPECT_NEAR(day.y[3], 100.0, 1e-9) << "150 Wh in [03:00, 04:30)";
    for (int k = 4; k < 9; ++k)
        EXPECT_DOUBLE_EQ(day.y[size_t(k)], 0.0) << k;
    EXPECT_NEAR(day.y[9], 100.0, 1e-9);
    EXPECT_TRUE(std::isnan(day.y[10])) << "after the newest reading the meter says nothing";
    // Water in litres per hour, trash in kilograms per day.
    put_series("water", "tap_256", {{at_utc(9, 0), 30.0}, {at_utc(9, 30), 15.0}});
    EXPECT_NEAR(drawn(24, "water").y[7], 30.0, 1e-9) << "45 l in an hour and a half";
    put_series("trash", "bin_8", {{at_utc(7, 30), 0.5}, {at_utc(8, 0), 0.25}});
    EXPECT_NEAR(drawn(24, "trash").y[6], 12.0, 1e-9) << "0.75 kg in 1.5 h is 12 kg a day";
    // Temperature stays a mean of the sensors' means.
    put_series("temperature", "hall_1", {{at_utc(9, 0), 20.0}, {at_utc(9, 10), 22.0}});
    put_series("temperature", "attic_1", {{at_utc(9, 5), 15.0}});
    EXPECT_DOUBLE_EQ(drawn(24, "temperature").y[7], 18.0);
}

TEST_F(DrawnStepsTest, TwentyMinutesOfReadingsAreDrawnAsTheStepUnderWay) {
    meter("meter_32", NOW - 1200, NOW, 60, [](qint64) { return 10.0; }); // 600 W
    put_series("temperature", "hall_1", {{NOW - 1200, 20.5}, {NOW - 600, 21.5}});
    // The averaged steps end a step before now: they hold nothing yet.
    for (const double y : steps(24, "energy").y)
        EXPECT_TRUE(std::isnan(y));
    const DataCharts::Steps energy = drawn(24, "energy");
    EXPECT_NEAR(energy.y[15], 600.0, 0.06 * 600.0);
    for (int k = 0; k < 15; ++k)
        EXPECT_TRUE(std::isnan(energy.y[size_t(k)])) << k;
    EXPECT_DOUBLE_EQ(drawn(24, "temperature").y[15], 21.0);
}

// Sets TZ for as long as it lives, as the platform's local time reads it.
class LocalZone {
public:
    explicit LocalZone(const char* zone)
        : m_before(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone() {
        if (m_had)
            qputenv("TZ", m_before);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_before;
    bool m_had;
};

TEST_F(DrawnStepsTest, LabelsAreLocalTimeZeroPaddedWithDatesInTheLanguagesOrder) {
    const LocalZone helsinki("Europe/Helsinki"); // UTC+2 in November
    const qint64 at_1708 = at_utc(15, 8);
    put_series("temperature", "hall_1", {{at_1708 - 600, 20.0}});
    const DataCharts::Steps day = drawn(24, "temperature", at_1708);
    EXPECT_EQ(day.labels[15], "17:08");
    EXPECT_EQ(day.labels[14], "16:30") << "steps counted from local midnight";
    EXPECT_EQ(day.labels[0], "19:30");
    EXPECT_EQ(DataCharts::local_label(at_utc(7, 5), 24), "09:05");

    struct Case {
        QLocale locale;
        const char* week;
        const char* month;
    };
    const Case cases[] = {
        {QLocale(QLocale::Finnish, QLocale::Finland), "14.11.\n17:08", "14.11."},
        {QLocale(QLocale::English, QLocale::UnitedStates), "11/14\n17:08", "11/14"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "14/11\n17:08", "14/11"},
    };
    for (const Case& c : cases) {
        ShownNumbers::set_language(c.locale);
        EXPECT_EQ(DataCharts::local_label(at_1708, 168).toStdString(), c.week)
            << c.locale.name().toStdString();
        EXPECT_EQ(DataCharts::local_label(at_1708, 720).toStdString(), c.month)
            << c.locale.name().toStdString();
    }
    ShownNumbers::set_language(QLocale(QLocale::English, QLocale::UnitedStates));
}

} // namespace
