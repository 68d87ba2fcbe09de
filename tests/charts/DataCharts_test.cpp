#include "charts/Chart.h"
#include "charts/DataCharts.h"
#include "charts/SeriesReader.h"
#include "navigation/ChartsRequest.h"
#include "support/SeriesReader.h"
#include "support/TestSupport.h"

#include <QtQml/qqmlextensionplugin.h>

#include <cmath>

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
    ASSERT_EQ(chart.lines().size(), 1u);
    const Chart::Line& line = chart.lines().front();
    ASSERT_EQ(line.size(), 16u);
    // 20 at step 2 at the bottom, 22 at step 9 at the top; other steps are gaps.
    EXPECT_DOUBLE_EQ(line[2].y(), 200 - 5);
    EXPECT_DOUBLE_EQ(line[9].y(), 5);
    EXPECT_TRUE(std::isnan(line[0].y()));
    EXPECT_TRUE(std::isnan(line[15].y()));
    EXPECT_DOUBLE_EQ(line[0].x(), 5);
    EXPECT_DOUBLE_EQ(line[15].x(), 395);

    // Another span replaces the line; another type rebinds the chart and shows it at once.
    // Six hours: both readings are older, so point 0 alone holds their mean, in the middle.
    logic->_on_SpanOptions_item_selected(6);
    ASSERT_EQ(chart.lines().size(), 1u);
    EXPECT_DOUBLE_EQ(chart.lines().front()[0].y(), 100);
    for (size_t k = 1; k < 16; ++k)
        EXPECT_TRUE(std::isnan(chart.lines().front()[k].y())) << k;
    logic->set_datatype(QStringLiteral("energy"));
    logic->_on_SpanOptions_item_selected(24);
    ASSERT_EQ(chart.lines().size(), 1u);
    EXPECT_DOUBLE_EQ(chart.lines().front()[4].y(), 100) << "a single value lies in the middle";
}

TEST_F(DataChartsComponentTest, AFailedOpeningLeavesNoRequestBehind) {
    ChartsRequest request;
    LogCapture log(&s.clock);
    EXPECT_FALSE(request.open(QStringLiteral("water"), 24, nullptr));
    EXPECT_TRUE(
        log.has(Log::Level::Error, "Could not open scene: qrc:/qt/qml/Zelvo/scenes/Charts.qml"))
        << log.dump();
    const auto logic = make_logic(&request);
    EXPECT_EQ(logic->datatype(), "temperature");
    EXPECT_EQ(logic->dataspan_hours(), 0);
    EXPECT_TRUE(chart.lines().empty());
}

TEST_F(DataChartsComponentTest, TemperatureCarriesTheColdAndHotThresholds) {
    s.store->settings["config"]["household_size"] = 3;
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
