/*
 * Drives the charts screen as a person would, by pressing bars and buttons on the monitor screen,
 * and then reads both the hosted components and the items shown. The readings are planted in the
 * test services before a harness is built on them, and the fake clock fixes the labels that the
 * steps get. The parameterised tests share a fixture with eight days of synthetic readings in
 * Finnish format and run at two window sizes; a separate test covers a household with only twenty
 * minutes of data. Screenshots are saved along the way for looking at, not compared.
 */
#include "charts/Chart.h"
#include "charts/DataCharts.h"
#include "platform/ShownNumbers.h"
#include "support/ScreenHarness.h"
#include "support/SeriesReader.h"

#include <QRegularExpression>

#include <cmath>
#include <numbers>

namespace {

constexpr qint64 DAY = 86400;

// The texts of the time labels a person sees, left to right.
QStringList time_labels(const ScreenHarness& screens) {
    QStringList texts;
    // Labels are looked up by step number, which gives the left-to-right order. Steps whose label
    // is missing or hidden, because not all of them fit, are passed over, so the list may be
    // shorter than STEPS.
    for (int i = 0; i < DataCharts::STEPS; ++i) {
        auto* label = screens.find<QQuickItem>(QStringLiteral("TimeLabel_%1").arg(i));
        if (label && label->isVisible())
            texts.append(label->property("text").toString());
    }
    return texts;
}

// The parameter is the window size. GoogleTest builds a new fixture for each test, so the services
// and the planted readings are not shared between tests.
class ChartsSceneTest : public ::testing::TestWithParam<QSize> {
protected:
    void SetUp() override {
        // Numbers and dates as the interface's language has them: Finnish here.
        ShownNumbers::set_language(QLocale(QLocale::Finnish, QLocale::Finland));
        s.start();
        simulate_week();
    }
    void TearDown() override {
        // The language is set through a static call and outlives the fixture, so it is put back
        // for tests that run later in the same process.
        ShownNumbers::set_language(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // Eight days of two rooms' temperatures every ten minutes and a meter's energy every five.
    void simulate_week() {
        const qint64 now = s.clock.unix_time();
        json living = json::array(), living_t = json::array();
        json bedroom = json::array(), bedroom_t = json::array();
        json energy = json::array(), energy_t = json::array();
        // Starts a day earlier than the longest span that must be free of gaps, the week. The end
        // is exclusive: the newest energy reading is five minutes before now. That makes 8 * 288 =
        // 2304 energy readings and half as many per room.
        for (qint64 t = now - 8 * DAY, i = 0; t < now; t += 300, ++i) {
            // One sine wave per UTC day: the peak is at 06:00 and the low at 18:00. The living
            // room thus runs from 18.5 to 23.5 °C, and the bedroom from 18.0 to 21.0 °C, about 2.3
            // hours later.
            const double phase = 2.0 * std::numbers::pi * double(t % DAY) / double(DAY);
            if (i % 2 == 0) {
                living.push_back(std::round((21.0 + 2.5 * std::sin(phase)) * 10) / 10);
                living_t.push_back(t);
                bedroom.push_back(std::round((19.5 + 1.5 * std::sin(phase - 0.6)) * 10) / 10);
                bedroom_t.push_back(t);
            }
            // Only the positive half of the wave is added, so use stays at 20 Wh per reading from
            // 12:00 to midnight UTC and rises to 35 Wh at 06:00. Over five minutes that is 240 W
            // and 420 W.
            energy.push_back(std::round(20.0 + 15.0 * std::max(0.0, std::sin(phase))));
            energy_t.push_back(t);
        }
        json planted = json::object();
        // Files a series under its type and key, so the two rooms sit side by side under
        // "temperature" and are planted together in one call.
        auto put = [&](const char* type, const char* key, json values, json stamps) {
            planted[type][key] = {{"uuid", key},
                                  {"code", 1},
                                  {"values", std::move(values)},
                                  {"timestamps", std::move(stamps)}};
        };
        put("temperature", "living_1", living, living_t);
        put("temperature", "bedroom_1", bedroom, bedroom_t);
        put("energy", "meter_64", energy, energy_t);
        plant_series(s, planted);
    }
    void save(ScreenHarness& screens, const char* what) {
        const QSize size = GetParam();
        // The size is part of the name, as in charts_day_800x480.png, so the runs at different
        // sizes don't overwrite each other's pictures.
        const QString path = QStringLiteral(ZELVO_BINARY_DIR "/charts_%1_%2x%3.png")
                                 .arg(QLatin1String(what))
                                 .arg(size.width())
                                 .arg(size.height());
        EXPECT_TRUE(screens.grab().save(path)) << path.toStdString();
    }
    TestServices s;
};

TEST_P(ChartsSceneTest, ABarPressOpensItsDayAndASpanChoiceRedrawsWithReadableAxes) {
    ScreenHarness screens(s, GetParam());
    ASSERT_TRUE(screens.open(QStringLiteral("Monitor")));
    // The bar carries both its type and a span of 24 hours to the charts screen, so a line is
    // there without any further choice.
    screens.click(QStringLiteral("Bar_energy"));
    ASSERT_EQ(screens.switcher().current_scene(), QStringLiteral("Charts"));

    auto* logic = screens.find<DataCharts>(QStringLiteral("DataCharts"));
    auto* chart = screens.find<Chart>(QStringLiteral("Chart"));
    ASSERT_NE(logic, nullptr);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(logic->datatype(), "energy");
    EXPECT_EQ(logic->dataspan_hours(), 24);
    ASSERT_EQ(chart->lines().size(), 1u);
    EXPECT_EQ(chart->lines().front().size(), 16u);
    EXPECT_FALSE(chart->empty());
    EXPECT_FALSE(screens.find<QQuickItem>(QStringLiteral("EmptyText"))->isVisible());
    EXPECT_TRUE(screens.find<QQuickItem>(QStringLiteral("Span_24"))->property("chosen").toBool());
    EXPECT_TRUE(
        screens.find<QQuickItem>(QStringLiteral("Type_energy"))->property("chosen").toBool());
    EXPECT_FALSE(chart->value_ticks().isEmpty());
    // The use as a rate, its unit on the axis.
    EXPECT_TRUE(chart->value_ticks().front().toMap()["text"].toString().endsWith(" W"));
    EXPECT_TRUE(screens.shown(QStringLiteral("PartialNote")));
    // hour:minute labels of the day's steps, as many as fit, the first one always: steps of
    // an hour and a half from midnight, the last the one under way (22:13, the clock's now).
    const QStringList day = time_labels(screens);
    EXPECT_GE(day.size(), 4);
    EXPECT_LE(day.size(), 16);
    EXPECT_EQ(day.front(), "00:00");
    EXPECT_EQ(logic->points().size(), 16) << "the averaged steps stay for their callers";
    save(screens, "day");

    // A week of temperature: dated labels, both thresholds inside the rooms' values.
    screens.click(QStringLiteral("Type_temperature"));
    // The type was changed while the day was still shown. A single line after both presses means
    // that each redraw replaced the old line instead of adding one.
    screens.click(QStringLiteral("Span_168"));
    EXPECT_EQ(logic->datatype(), "temperature");
    EXPECT_EQ(logic->dataspan_hours(), 168);
    ASSERT_EQ(chart->lines().size(), 1u);
    for (const QPointF& p : chart->lines().front())
        EXPECT_TRUE(std::isfinite(p.y())) << "every step of the week holds readings";
    const QStringList week = time_labels(screens);
    ASSERT_FALSE(week.isEmpty());
    // A week has steps of 168 / 16 = 10.5 hours, counted from midnight, so today's fall at 10:30
    // and 21:00. Fourteen steps, or 147 hours, before 21:00 on the 14th is 18:00 on the 8th.
    EXPECT_EQ(week.front(), "8.11.\n18:00");
    // The week's step means lie between 18.9 and 21.6 °C: cold (19) is marked, hot (22) is not.
    ASSERT_EQ(chart->level_marks().size(), 1);
    EXPECT_TRUE(screens.find<QQuickItem>(QStringLiteral("LevelLabel_cold"))->isVisible());
    EXPECT_EQ(screens.find<QQuickItem>(QStringLiteral("ChartTitle"))->property("text").toString(),
              "Temperature over the last week");
    // Read aloud: the range of the steps drawn, in the language's numbers.
    const QString summary = screens.root()->property("summary").toString();
    // Anchored at both ends and with a comma in both numbers, so a decimal point, a second decimal
    // or extra text fails the match.
    const QRegularExpressionMatch range =
        QRegularExpression(
            QStringLiteral("^Temperature over the last week: (\\d+,\\d) to (\\d+,\\d) °C$"))
            .match(summary);
    ASSERT_TRUE(range.hasMatch()) << summary.toStdString();
    // Parsed with the Finnish locale because of the decimal comma. A failed conversion gives 0,
    // which the lower bound catches.
    const double low = QLocale(QLocale::Finnish).toDouble(range.captured(1));
    const double high = QLocale(QLocale::Finnish).toDouble(range.captured(2));
    EXPECT_GE(low, 18.0);
    EXPECT_LT(low, high);
    EXPECT_LE(high, 23.0);
    // The value axis too (the dates' dots are no decimals).
    ASSERT_FALSE(chart->value_ticks().isEmpty());
    for (const QVariant& tick : chart->value_ticks()) {
        const QString text = tick.toMap()[QStringLiteral("text")].toString();
        // Finnish writes decimals with a comma, so a point here would mean that the number was
        // formatted for another language.
        EXPECT_FALSE(text.contains(QLatin1Char('.'))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral(" °C"))) << text.toStdString();
    }
    save(screens, "week");

    screens.click(QStringLiteral("BackButton"));
    EXPECT_EQ(screens.switcher().current_scene(), QStringLiteral("Monitor"));
}

// This button names no span, so the span stays 0 and nothing is drawn until one is pressed. The
// empty text and the absence of time labels are what a person sees of that state.
TEST_P(ChartsSceneTest, TheChartButtonOpensTemperatureEmptyUntilASpanIsChosen) {
    ScreenHarness screens(s, GetParam());
    ASSERT_TRUE(screens.open(QStringLiteral("Monitor")));
    save(screens, "monitor");
    screens.click(QStringLiteral("ChartsButton"));
    ASSERT_EQ(screens.switcher().current_scene(), QStringLiteral("Charts"));
    auto* logic = screens.find<DataCharts>(QStringLiteral("DataCharts"));
    auto* chart = screens.find<Chart>(QStringLiteral("Chart"));
    ASSERT_NE(logic, nullptr);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(logic->datatype(), "temperature");
    EXPECT_EQ(logic->dataspan_hours(), 0);
    EXPECT_TRUE(chart->lines().empty());
    EXPECT_TRUE(screens.find<QQuickItem>(QStringLiteral("EmptyText"))->isVisible());
    EXPECT_TRUE(time_labels(screens).isEmpty());
    save(screens, "empty");

    // Thirty days are asked for but only eight hold readings. The earlier steps are gaps, yet the
    // chart does not count as empty.
    screens.click(QStringLiteral("Span_720"));
    ASSERT_EQ(chart->lines().size(), 1u);
    EXPECT_FALSE(screens.find<QQuickItem>(QStringLiteral("EmptyText"))->isVisible());
    // The labels come from the steps and not from the readings. Steps are 720 / 16 = 45 hours, and
    // fourteen of them (26 days and 6 hours) before midnight of 14 November is 18 October, 18:00.
    EXPECT_EQ(time_labels(screens).front(), "18.10.");
    save(screens, "month");
}

TEST_P(ChartsSceneTest, OpenedByNameAfterABarItStartsPlain) {
    ScreenHarness screens(s, GetParam());
    ASSERT_TRUE(screens.open(QStringLiteral("Monitor")));
    screens.click(QStringLiteral("Bar_water"));
    ASSERT_EQ(screens.switcher().current_scene(), QStringLiteral("Charts"));
    // Opening by name carries no type or span, so the water and its span from the bar press must
    // not show up again.
    ASSERT_TRUE(screens.open(QStringLiteral("Charts")));
    auto* logic = screens.find<DataCharts>(QStringLiteral("DataCharts"));
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->datatype(), "temperature");
    EXPECT_EQ(logic->dataspan_hours(), 0);
}

// A new household's first twenty minutes: the bar shows a value, and so does its chart.
TEST(ChartsFirstReadingsTest, ABarPressAfterTwentyMinutesOfReadingsDrawsTheStepUnderWay) {
    TestServices s;
    s.start();
    const qint64 now = s.clock.unix_time();
    json values = json::array(), stamps = json::array();
    // The end is inclusive, so there are 21 readings, the newest stamped exactly now.
    for (qint64 t = now - 1200; t <= now; t += 60) {
        values.push_back(10.0); // 10 Wh a minute: 600 W
        stamps.push_back(t);
    }
    plant_series(
        s, {{"energy",
             {{"meter_32",
               {{"uuid", "meter"}, {"code", 32}, {"values", values}, {"timestamps", stamps}}}}}});
    // Built only after planting, so the screens start with the readings in place.
    ScreenHarness screens(s);
    ASSERT_TRUE(screens.open(QStringLiteral("Monitor")));
    screens.click(QStringLiteral("Bar_energy"));
    ASSERT_EQ(screens.switcher().current_scene(), QStringLiteral("Charts"));
    auto* chart = screens.find<Chart>(QStringLiteral("Chart"));
    ASSERT_NE(chart, nullptr);
    EXPECT_FALSE(chart->empty());
    EXPECT_FALSE(screens.shown(QStringLiteral("EmptyText")));
    EXPECT_TRUE(screens.shown(QStringLiteral("PartialNote")));
    ASSERT_EQ(chart->lines().size(), 1u);
    const Chart::Line& line = chart->lines().front();
    // The last point stands for the step that began at 21:00. The readings start at 21:53:20, so
    // they all fall in it and it is the one that must have a value.
    EXPECT_TRUE(std::isfinite(line.back().y())) << "the step under way holds the readings";
    screens.save_screenshot(QStringLiteral("charts-first-readings"));
}

// Runs every parameterised test above once per size.
INSTANTIATE_TEST_SUITE_P(Sizes, ChartsSceneTest,
                         ::testing::Values(QSize(800, 480), QSize(1280, 800)),
                         [](const auto& param_info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, hence a plain "x", as in 800x480.
                             return std::to_string(param_info.param.width()) + "x" +
                                    std::to_string(param_info.param.height());
                         });

} // namespace
