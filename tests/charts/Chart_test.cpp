/*
 * Checks the chart item by plotting small series with known results, first on bare items without a
 * window and at the end in a real one. The size is set before plotting in these tests, because a
 * line is scaled to the size the chart has at that moment. Expected positions are item pixels with
 * y growing downwards, so the larger value has the smaller y. The last test grabs the window and
 * counts pixels of the line's colour, which shows that plotting and clearing reach the screen.
 */
#include "charts/Chart.h"
#include "support/TestSupport.h"
#include "support/Waits.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <QtQml/qqmlextensionplugin.h>

#include <cmath>
#include <limits>

// Makes the linker keep the statically built QML plugin, which no other line here refers to.
Q_IMPORT_QML_PLUGIN(ZelvoPlugin)

namespace {

// NaN never equals itself, so expectations on a gap go through std::isnan instead of an equality
// check.
constexpr double GAP = std::numeric_limits<double>::quiet_NaN();

struct PlotCase {
    const char* name;
    std::vector<double> x;
    std::vector<double> y;
    QStringList labels;
    const char* message; // nullptr: accepted
};

TEST(ChartPlot, MisuseIsReportedOnTheErrorOutputAndPlotsNothing) {
    const PlotCase cases[] = {
        {"no points", {}, {}, {}, Chart::NO_POINTS},
        {"no points, labels", {}, {}, {"a"}, Chart::NO_POINTS},
        {"three x, two y", {1, 2, 3}, {1, 2}, {}, Chart::SIZE_MISMATCH},
        {"labels of another size", {1, 2}, {1, 2}, {"a", "b", "c"}, Chart::SIZE_MISMATCH},
        {"no labels", {1, 2}, {1, 2}, {}, nullptr},
        {"a label per point", {1, 2}, {1, 2}, {"a", "b"}, nullptr},
    };
    for (const PlotCase& c : cases) {
        Chart chart;
        chart.setSize(QSizeF(100, 50));
        QSignalSpy changed(&chart, &Chart::lines_changed);
        // Capturing starts after the size is set, so the text compared below comes from plot()
        // alone.
        testing::internal::CaptureStderr();
        chart.plot(c.x, c.y, c.labels);
        const std::string err = testing::internal::GetCapturedStderr();
        if (c.message) {
            // The whole output is compared: the message, one newline and nothing after it.
            EXPECT_EQ(err, std::string(c.message) + "\n") << c.name;
            EXPECT_TRUE(chart.lines().empty()) << c.name;
            EXPECT_EQ(changed.count(), 0) << c.name;
        } else {
            EXPECT_EQ(err, "") << c.name;
            EXPECT_EQ(chart.lines().size(), 1u) << c.name;
            // At least one signal is asked for, so plot() may emit more than once without failing
            // here.
            EXPECT_GE(changed.count(), 1) << c.name;
        }
    }
}

// The expected points are item pixels, one per input point, with gaps included.
struct PlaceCase {
    const char* name;
    std::vector<double> x;
    std::vector<double> y;
    std::vector<QPointF> expected;
};

// Each axis is stretched between its own smallest and largest value. In the uneven case x = 150
// lies a quarter of the way from 100 to 300, so it lands at 5 + 190 / 4 = 52.5. A lone point or a
// flat series has no range to divide by and goes to the middle.
TEST(ChartPlot, PointsAreScaledToTheSizeAtPlottingWithLargerValuesHigher) {
    // 200 x 100 less 5 on each edge: a drawing area of 190 x 90 from (5, 5).
    const PlaceCase cases[] = {
        {"three points", {0, 10, 20}, {1, 3, 2}, {{5, 95}, {100, 5}, {195, 50}}},
        {"unevenly spaced, negative", {100, 150, 300}, {-4, 0, 4}, {{5, 95}, {52.5, 50}, {195, 5}}},
        {"a gap keeps its x", {0, 10, 20}, {1, GAP, 3}, {{5, 95}, {100, GAP}, {195, 5}}},
        {"one point in the middle", {7}, {4}, {{100, 50}}},
        {"a flat series on the middle line", {0, 10}, {2, 2}, {{5, 50}, {195, 50}}},
        {"only gaps", {0, 10}, {GAP, GAP}, {{5, GAP}, {195, GAP}}},
    };
    for (const PlaceCase& c : cases) {
        Chart chart;
        chart.setSize(QSizeF(200, 100));
        chart.plot(c.x, c.y, {});
        // Stops the test here on failure, since front() on an empty list is undefined.
        ASSERT_EQ(chart.lines().size(), 1u) << c.name;
        const Chart::Line& line = chart.lines().front();
        ASSERT_EQ(line.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < line.size(); ++i) {
            EXPECT_DOUBLE_EQ(line[i].x(), c.expected[i].x()) << c.name << " point " << i;
            if (std::isnan(c.expected[i].y()))
                EXPECT_TRUE(std::isnan(line[i].y())) << c.name << " point " << i;
            else
                EXPECT_DOUBLE_EQ(line[i].y(), c.expected[i].y()) << c.name << " point " << i;
        }
    }
}

TEST(ChartPlot, LinesKeepTheSizeOfTheirPlottingAndClearRemovesThemAll) {
    Chart chart;
    // With a padding of 10, a width of 120 puts the last point at 110 and a width of 220 puts it
    // at 210. The first line must still end at 110 after the resize, as stored points are not
    // scaled again. At height 60 the smallest value lies at 60 - 10 = 50.
    chart.set_axis_padding(10);
    chart.setSize(QSizeF(120, 60));
    chart.plot(std::vector<double>{0, 1}, std::vector<double>{0, 1}, {});
    chart.setSize(QSizeF(220, 60));
    chart.plot(std::vector<double>{0, 1}, std::vector<double>{0, 1}, {});
    ASSERT_EQ(chart.lines().size(), 2u);
    EXPECT_DOUBLE_EQ(chart.lines()[0][1].x(), 110);
    EXPECT_DOUBLE_EQ(chart.lines()[1][1].x(), 210);
    EXPECT_DOUBLE_EQ(chart.lines()[1][0].y(), 50);
    EXPECT_EQ(chart.lines_variant().size(), 2);
    EXPECT_FALSE(chart.empty());
    chart.clear();
    EXPECT_TRUE(chart.lines().empty());
    EXPECT_TRUE(chart.empty());
    EXPECT_TRUE(chart.value_ticks().isEmpty());
    EXPECT_TRUE(chart.time_ticks().isEmpty());
}

TEST(ChartTicks, ValueTicksAreRoundAndLevelsInsideTheValuesAreMarked) {
    EXPECT_DOUBLE_EQ(Chart::tick_step(18.3, 23.9), 1.0);
    EXPECT_DOUBLE_EQ(Chart::tick_step(0, 1000), 200.0);
    EXPECT_DOUBLE_EQ(Chart::tick_step(0, 0.4), 0.1);
    // Equal ends leave a range of zero, from which no step could be derived; the answer is then 1.
    EXPECT_DOUBLE_EQ(Chart::tick_step(5, 5), 1.0);

    Chart chart;
    chart.setSize(QSizeF(200, 110)); // drawing height 100 from y 5
    chart.set_unit(QStringLiteral("°C"));
    chart.set_levels({QVariantMap{{"value", 19.0}, {"text", "cold"}},
                      QVariantMap{{"value", 30.0}, {"text", "hot"}}});
    chart.plot(std::vector<double>{0, 1, 2}, std::vector<double>{18, GAP, 22},
               {"8:0", "9:30", "11:0"});
    const QVariantList values = chart.value_ticks();
    // From 18 to 22 the step is 1, which gives five ticks, the lowest at y 105 and the highest at
    // y 5.
    ASSERT_EQ(values.size(), 5);
    EXPECT_EQ(values[0].toMap()["text"].toString(), "18 °C");
    EXPECT_DOUBLE_EQ(values[0].toMap()["y"].toDouble(), 105);
    EXPECT_EQ(values[4].toMap()["text"].toString(), "22 °C");
    EXPECT_DOUBLE_EQ(values[4].toMap()["y"].toDouble(), 5);
    const QVariantList times = chart.time_ticks();
    ASSERT_EQ(times.size(), 3) << "a gap still has its time";
    EXPECT_EQ(times[1].toMap()["text"].toString(), "9:30");
    EXPECT_DOUBLE_EQ(times[1].toMap()["x"].toDouble(), 100);
    const QVariantList marks = chart.level_marks();
    ASSERT_EQ(marks.size(), 1) << "30 lies above the values";
    EXPECT_EQ(marks[0].toMap()["text"].toString(), "cold");
    // 19 is a quarter of the way from 18 to 22, so its mark is 25 pixels above the bottom: 105 -
    // 25 = 80.
    EXPECT_DOUBLE_EQ(marks[0].toMap()["y"].toDouble(), 80);
}

// How many pixels of the image are near `colour`.
int count_of(const QImage& image, QColor colour) {
    int n = 0;
    // One known pixel format for reading, whatever format the grab came in.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QColor c = rgb.pixelColor(x, y);
            // Each channel may differ by at most 7, so a red of 200 matches 193 to 207. Edge
            // pixels blended further with the background are not counted.
            if (std::abs(c.red() - colour.red()) < 8 && std::abs(c.green() - colour.green()) < 8 &&
                std::abs(c.blue() - colour.blue()) < 8)
                ++n;
        }
    return n;
}

TEST(ChartDrawing, TheChartIsRedrawnAfterPlotAndAfterClear) {
    const QColor red(200, 30, 30);
    // Declared before the chart so that it is destroyed after it: the chart lives on the stack but
    // has the window's content item as parent, which would otherwise delete it.
    QQuickWindow window;
    window.resize(300, 150);
    Chart chart(window.contentItem());
    chart.setSize(QSizeF(300, 150));
    chart.set_line_color(red);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kRenderWait));
    // The empty window holds none of the colour, so pixels counted later come from the plotted
    // line.
    EXPECT_EQ(count_of(window.grabWindow(), red), 0);

    chart.plot(std::vector<double>{0, 1, 2, 3}, std::vector<double>{1, 3, GAP, 2}, {});
    const int drawn = count_of(window.grabWindow(), red);
    // One segment of about 100 px and two lone dots, three pixels wide.
    EXPECT_GT(drawn, 250);
    EXPECT_LT(drawn, 900) << "no segment across the gap";

    chart.clear();
    EXPECT_EQ(count_of(window.grabWindow(), red), 0);
}

} // namespace
