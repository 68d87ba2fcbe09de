/*
 * Drives a DataBar with a fake clock and a frame loop that the tests step themselves, so glide,
 * glow and age can be checked at exact moments. Values reach the bar by two paths: the store's
 * cache, which changes the number alone, and stored measurements, which also give the type a
 * newest reading time. The fixture stores a recent reading for each type first, because a bar
 * whose type has no reading shows a dash. The DataBarFreshness tests do without the fixture, since
 * they begin with a store that has heard nothing.
 */
#include "monitor/DataBar.h"
#include "monitor/ReadingAge.h"
#include "platform/SceneSwitcher.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTranslator>

#include <QtQml/qqmlextensionplugin.h>

// The macro refers to the plugin class of a static QML module, so the linker keeps it. The
// translation test imports Zelvo through an engine and relies on this.
Q_IMPORT_QML_PLUGIN(ZelvoPlugin)

namespace {

// The label is a template: its number is replaced by the bar's value and the text after it is kept
// as the unit.
struct BarSetup {
    const char* type;
    double minimum;
    double maximum;
    double step;
    const char* label;
};

// The test's sensor reported a minute before the test starts: the bar then shows numbers (the
// type has reported and stays live for the test's few minutes), while the current value stays
// the one the test sets.
void reported_lately(TestServices& s, const char* type) {
    s.store->store_measurement(type, "sensor-1", 1, 1.0, s.clock.unix_time() - 60, false);
}

class DataBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.start();
        for (const char* type : {"temperature", "brightness", "energy", "water", "trash"})
            reported_lately(s, type);
    }

    // Everything the bar needs is set before componentComplete, because tests read the value and
    // the label as soon as this returns, before a frame has run. The bar gets raw pointers into
    // the fixture, so it must not outlive the test body.
    std::unique_ptr<DataBar> make_bar(const BarSetup& setup) {
        auto bar = std::make_unique<DataBar>();
        bar->set_data_store(s.store.get());
        bar->set_frame_loop(&s.loop);
        bar->set_clock(&s.clock);
        bar->datastore_type = QString::fromLatin1(setup.type);
        bar->set_minimum(setup.minimum);
        bar->set_maximum(setup.maximum);
        bar->set_step(setup.step);
        bar->set_label_text(QString::fromUtf8(setup.label));
        bar->classBegin();
        bar->componentComplete();
        return bar;
    }

    // Writes the cache alone: no measurement is stored, so the newest reading time stays as it
    // was.
    void set_current(const char* type, double value) {
        s.store->cache().set_current_value(type, value);
    }

    // Changes the current value and, unlike set_current, makes the type's newest reading as young
    // as the fake clock allows.
    void reading(const char* type, double value) {
        s.store->store_measurement(type, "sensor-1", 1, value, s.clock.unix_time(), false);
    }

    TestServices s;
};

// The lower end scales as well as the upper: with 3 people, 0 to 100 W becomes 0 to 300 and 5 to
// 20 l/h becomes 15 to 60. Temperature keeps its range.
TEST_F(DataBarTest, PerPersonTypesScaleTheirRangeByTheHousehold) {
    edit_settings(*s.store, [&](json& edited) { edited["config"]["household_size"] = 3; });
    const auto energy = make_bar({"energy", 0, 100, 1, "0 W"});
    EXPECT_DOUBLE_EQ(energy->minimum(), 0.0);
    EXPECT_DOUBLE_EQ(energy->maximum(), 300.0);
    // 250 W is the default current value: inside the scaled range, not clamped at 100.
    EXPECT_DOUBLE_EQ(energy->value(), 250.0);
    EXPECT_EQ(energy->label_text(), "250 W");

    const auto temperature = make_bar({"temperature", -10, 40, 0.1, "0 °C"});
    EXPECT_DOUBLE_EQ(temperature->minimum(), -10.0);
    EXPECT_DOUBLE_EQ(temperature->maximum(), 40.0);

    const auto water = make_bar({"water", 5, 20, 1, "0 l/h"});
    EXPECT_DOUBLE_EQ(water->minimum(), 15.0);
    EXPECT_DOUBLE_EQ(water->maximum(), 60.0);
}

TEST_F(DataBarTest, GlidesStepWiseTowardANewValueAndSettles) {
    reading("temperature", 10.0);
    const auto bar = make_bar({"temperature", 0, 200, 1, "0 °C"});
    // A new bar starts at the current value; it does not glide up from its minimum.
    ASSERT_DOUBLE_EQ(bar->value(), 10.0);

    reading("temperature", 110.0);
    ASSERT_DOUBLE_EQ(s.store->get_current("temperature"), 110.0);
    s.loop.frame(1.0 / 60.0);
    EXPECT_DOUBLE_EQ(bar->value(), 20.0);
    EXPECT_EQ(bar->label_text(), "20 °C");

    double previous = bar->value();
    int frames = 0;
    // The value must rise on each frame, so a step that rounds to nothing before 110 fails. The
    // limit of 200 frames, a little over three seconds, keeps a stalled glide from looping
    // forever.
    while (bar->value() != 110.0 && frames < 200) {
        s.loop.frame(1.0 / 60.0);
        EXPECT_GT(bar->value(), previous) << "frame " << frames;
        EXPECT_LE(bar->value(), 110.0);
        previous = bar->value();
        ++frames;
    }
    EXPECT_DOUBLE_EQ(bar->value(), 110.0);
    EXPECT_LT(frames, 200);
    EXPECT_EQ(bar->label_text(), "110 °C");

    // Settled: more frames change nothing.
    QSignalSpy changes(bar.get(), &DataBar::value_changed);
    // The spy also catches a value that leaves 110 and returns within this half second, which
    // comparing labels would miss.
    s.run(0.5);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(bar->label_text(), "110 °C");

    // Downward too, and never below zero on the way.
    reading("temperature", 0.0);
    s.run(3.0);
    EXPECT_DOUBLE_EQ(bar->value(), 0.0);
    EXPECT_EQ(bar->label_text(), "0 °C");
}

TEST_F(DataBarTest, LabelShowsTheHeldValueInTheFormatOfTheStep) {
    struct Case {
        double step;
        double current;
        const char* label;
        const char* expected;
    };
    // The step sets both rounding and decimals: 21.46 reads 21.5 at step 0.1 and 21 at step 1, and
    // 23 at step 5 goes to the nearest multiple, 25. The 12.3 in one template shows that the
    // number written there does not matter.
    const Case cases[] = {
        {0.1, 21.46, "0 °C", "21.5 °C"},
        {0.5, 21.46, "0 °C", "21.5 °C"},
        {1.0, 21.46, "0 °C", "21 °C"},
        {1.0, 21.6, "0 °C", "22 °C"},
        {5.0, 23.0, "0 lx", "25 lx"},
        {0.1, 0.0, "12.3 °C", "0.0 °C"},
        // A unit of several words stays whole.
        {1.0, 3.0, "0 kg / vrk", "3 kg / vrk"},
        {0.1, 3.0, "0 m\xc2\xb3 / h", "3.0 m\xc2\xb3 / h"},
    };
    for (const Case& c : cases) {
        set_current("temperature", c.current);
        const auto bar = make_bar({"temperature", 0, 50, c.step, c.label});
        EXPECT_EQ(bar->label_text().toStdString(), c.expected)
            << "step " << c.step << " value " << c.current;
        s.loop.frame(1.0 / 60.0);
        EXPECT_EQ(bar->label_text().toStdString(), c.expected) << "after a frame, step " << c.step;
    }
}

// A catalogue with one entry, as a translator may write it: the unit in several words.
class UnitTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (qstrcmp(context, "BarLabel") == 0 && qstrcmp(source, "0 kg/d") == 0)
            return QStringLiteral("0 kg / vrk");
        // A null string tells Qt that this translator has no entry, so the source text is used.
        return {};
    }
    // A translator with no loaded file counts as empty, and installTranslator returns false for an
    // empty one. The override lets the assertion in the test pass.
    bool isEmpty() const override { return false; }
};

TEST_F(DataBarTest, TranslatedLabelKeepsTheNumberAndTheWholeUnit) {
    UnitTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    edit_settings(*s.store, [&](json& edited) { edited["config"]["household_size"] = 1; });
    set_current("trash", 3.0);

    QQmlEngine engine;
    engine.addImportPath(QString::fromLatin1(SceneSwitcher::MODULE_IMPORT_PATH));
    QQmlComponent component(&engine);
    // qsTr takes its context from the base name of the document's URL, so BarLabel below must
    // match the context that UnitTranslator looks for.
    component.setData("import Zelvo\n"
                      "DataBar { datastore_type: \"trash\"; minimum: 0; maximum: 10; step: 1\n"
                      "          label_text: qsTr(\"0 kg/d\") }\n",
                      QUrl(QStringLiteral("qrc:/test/BarLabel.qml")));
    // The services go in as initial properties so that they are there before the component
    // completes. The cast makes the variant hold a Clock pointer, not one of the fake's own type.
    std::unique_ptr<QObject> object(component.createWithInitialProperties(
        {{"data_store", QVariant::fromValue(s.store.get())},
         {"frame_loop", QVariant::fromValue(&s.loop)},
         {"clock", QVariant::fromValue(static_cast<Clock*>(&s.clock))}}));
    QCoreApplication::removeTranslator(&translator);
    ASSERT_TRUE(object) << component.errorString().toStdString();
    auto* bar = qobject_cast<DataBar*>(object.get());
    ASSERT_NE(bar, nullptr);

    EXPECT_EQ(bar->label_text().toStdString(), "3 kg / vrk");
    set_current("trash", 5.0);
    s.run(1.0);
    EXPECT_DOUBLE_EQ(bar->value(), 5.0);
    EXPECT_EQ(bar->label_text().toStdString(), "5 kg / vrk");
}

TEST_F(DataBarTest, LabelWithoutUnitWordIsLeftAlone) {
    const auto bar = make_bar({"temperature", 0, 50, 1, "0"});
    EXPECT_EQ(bar->label_text(), "0");
    bar->update_label_text();
    EXPECT_EQ(bar->label_text(), "0");
}

// Beyond its range the bar is full or empty, and the label still tells the measured number.
TEST_F(DataBarTest, ValuesBeyondTheRangeFillOrEmptyTheBarAndKeepTheirNumber) {
    struct Case {
        BarSetup bar;
        double current;
        double value;
        double fraction;
        const char* label;
    };
    // The value stops at the end of the range while the label and reading() keep the measurement:
    // 34.5 in 10 to 30 gives value 30 and fraction 1. The number 3e12 is too large for a 32-bit
    // integer and must still be written out in full digits.
    const Case cases[] = {
        {{"temperature", 10, 30, 0.1, "0 °C"}, 34.5, 30.0, 1.0, "34.5 °C"},
        {{"brightness", 0, 500, 1, "0 lux"}, 900.0, 500.0, 1.0, "900 lux"},
        {{"energy", 0, 1000, 1, "0 W"}, 2950.0, 1000.0, 1.0, "2950 W"},
        {{"temperature", 10, 30, 0.1, "0 °C"}, 4.0, 10.0, 0.0, "4.0 °C"},
        {{"temperature", 10, 30, 0.1, "0 °C"}, -7.5, 10.0, 0.0, "-7.5 °C"},
        {{"energy", 0, 1000, 1, "0 W"}, 3e12, 1000.0, 1.0, "3000000000000 W"},
    };
    for (const Case& c : cases) {
        const auto bar = make_bar(c.bar);
        set_current(c.bar.type, c.current);
        s.run(6.0);
        EXPECT_DOUBLE_EQ(bar->value(), c.value) << c.label;
        EXPECT_DOUBLE_EQ(bar->fraction(), c.fraction) << c.label;
        EXPECT_EQ(bar->label_text().toStdString(), c.label);
        EXPECT_NEAR(bar->reading(), c.current, 1e-9) << c.label;
    }
}

TEST_F(DataBarTest, FreshReadingGlowsWhileTheSilenceIsShort) {
    const auto bar = make_bar({"temperature", 0, 50, 0.1, "0 °C"});
    // The glow moves each colour channel a fifth of the way to 1: 0.5 becomes 0.6, 0 becomes 0.2
    // and 1 stays. Alpha is left alone.
    bar->set_base_color(QColor::fromRgbF(0.5f, 0.0f, 1.0f, 0.8f));
    const QColor glow = bar->glow_color();
    EXPECT_NEAR(glow.redF(), 0.6, 1e-3);
    EXPECT_NEAR(glow.greenF(), 0.2, 1e-3);
    EXPECT_NEAR(glow.blueF(), 1.0, 1e-3);
    EXPECT_NEAR(glow.alphaF(), 0.8, 1e-3);

    s.run(0.5);
    EXPECT_FALSE(bar->glowing());
    EXPECT_EQ(bar->fill_color(), bar->base_color());

    // A real reading: silence 0 from the next refresh on, for the rest of that second.
    s.clock.set_unix_time_msecs((s.clock.unix_time() + 1) * 1000);
    // The clock has just been set to the start of a whole second, so this reading has a full
    // second of silence 0 ahead. The check after 0.25 s falls inside it and the one after 1.25 s
    // outside.
    reading("temperature", 22.0);
    s.run(0.25, 0.25);
    EXPECT_TRUE(bar->glowing());
    EXPECT_EQ(bar->fill_color(), glow);
    s.run(1.0, 0.25);
    EXPECT_FALSE(bar->glowing());
    EXPECT_EQ(bar->fill_color(), bar->base_color());
}

TEST_F(DataBarTest, SilenceOfExactlyTheGlowTimeChangesNothing) {
    const auto bar = make_bar({"temperature", 0, 50, 0.1, "0 °C"});
    const auto silence = [&](double seconds) {
        s.store->cache().set_silence("temperature", seconds);
        s.loop.frame(0.001);
    };
    // At exactly 0.5 s the bar keeps the state it had. The same silence therefore gives no glow at
    // first, a glow after 0.49, and none after 0.51.
    silence(0.5);
    EXPECT_FALSE(bar->glowing());
    silence(0.49);
    EXPECT_TRUE(bar->glowing());
    silence(0.5);
    EXPECT_TRUE(bar->glowing());
    silence(0.51);
    EXPECT_FALSE(bar->glowing());
    silence(0.5);
    EXPECT_FALSE(bar->glowing());
}

TEST(DataBarFreshness, AgeOfTheNewestReadingDecides) {
    const qint64 now = 1'700'000'000;
    // The limit itself is still live: 900 s is, 901 s is not. No reading at all is kept apart from
    // a stale one.
    const struct {
        std::optional<qint64> newest;
        Freshness expected;
    } cases[] = {
        {std::nullopt, Freshness::Never}, {now, Freshness::Live},
        {now - 900, Freshness::Live},     {now - 901, Freshness::Stale},
        {now - 86400, Freshness::Stale},  {now + 5, Freshness::Live}, // a clock set back
    };
    for (const auto& c : cases)
        EXPECT_EQ(freshness_of(c.newest, now, 900.0), c.expected)
            << (c.newest ? now - *c.newest : -1);
}

TEST(DataBarFreshness, NewestReadingOverEverySensorOfTheType) {
    TestServices s;
    s.start();
    EXPECT_EQ(newest_reading_time(*s.store, "water"), std::nullopt) << "a fresh installation";
    s.store->store_measurement("water", "bath", 256, 3.0, 1000, false);
    s.store->store_measurement("water", "kitchen", 256, 1.0, 4000, false);
    // Stored last but older than the kitchen's 4000: the largest time must win, not the latest
    // call.
    s.store->store_measurement("water", "bath", 256, 2.0, 2000, false);
    s.store->store_measurement("temperature", "hall", 1, 21.0, 9000, false);
    EXPECT_EQ(newest_reading_time(*s.store, "water"), 4000);
    EXPECT_EQ(newest_reading_time(*s.store, "trash"), std::nullopt);
    EXPECT_EQ(newest_reading_time(*s.store, "no such type"), std::nullopt);
}

TEST(DataBarFreshness, LastMeasuredValueTakesTheSensorsOfTheNewestReadingTogether) {
    TestServices s;
    s.start();
    EXPECT_EQ(last_measured_value(*s.store, "temperature", 900.0), std::nullopt);
    s.store->store_measurement("temperature", "attic", 1, 5.0, 1000, false); // long before
    s.store->store_measurement("temperature", "kitchen", 1, 21.0, 9500, false);
    s.store->store_measurement("temperature", "hall", 1, 19.0, 10000, false);
    // The window counts back from the newest reading, not from the clock. From 10000, 900 s take
    // in the kitchen at 9500 but not the attic, and 21 and 19 average to 20; a window of 0 leaves
    // the hall's 19 alone.
    EXPECT_DOUBLE_EQ(last_measured_value(*s.store, "temperature", 900.0).value(), 20.0);
    EXPECT_DOUBLE_EQ(last_measured_value(*s.store, "temperature", 0.0).value(), 19.0);
    // Consumption: the sum of the sensors' rates (each new series starts at the template's 250).
    s.store->store_measurement("energy", "meter", 32, 10.0, 9800, true);
    s.store->store_measurement("energy", "sauna", 64, 10.0, 10000, true);
    EXPECT_DOUBLE_EQ(last_measured_value(*s.store, "energy", 900.0).value(), 500.0);
}

// The label and the fill as a person reads them: a dash before the first reading, the value
// after it, and faint once the sensors fall silent for longer than they may.
TEST(DataBarFreshness, DashUntilTheFirstReadingThenStaleAfterTheLongestSilence) {
    TestServices s;
    s.start();
    // Built without make_bar, so that the spy is connected before the bar starts and sees its
    // first change of freshness.
    auto bar = std::make_unique<DataBar>();
    bar->set_data_store(s.store.get());
    bar->set_frame_loop(&s.loop);
    bar->set_clock(&s.clock);
    bar->datastore_type = QStringLiteral("temperature");
    bar->set_minimum(0);
    bar->set_maximum(40);
    bar->set_step(0.1);
    bar->set_label_text(QStringLiteral("0 °C"));
    QSignalSpy freshness(bar.get(), &DataBar::freshness_changed);
    ASSERT_TRUE(bar->start());
    s.run(2.0);
    EXPECT_FALSE(bar->reported());
    EXPECT_FALSE(bar->stale());
    EXPECT_EQ(bar->label_text(), QStringLiteral("\u2013 °C"))
        << "the placeholder 21.0 is not shown";
    EXPECT_DOUBLE_EQ(bar->value(), 21.0) << "the bar still holds the store's current value";

    s.store->store_measurement("temperature", "hall", 1, 19.0, s.clock.unix_time(), false);
    EXPECT_TRUE(bar->reported()) << "at once, not at the next check";
    s.run(3.0);
    EXPECT_EQ(bar->label_text(), QStringLiteral("19.0 °C"));
    EXPECT_FALSE(bar->stale());

    // The reading is 3 s old here, so this run ends at 893 s, still live. The 20 s after it make
    // 913 s, which is past 900 and counts as 15 whole minutes.
    s.run(890.0, 1.0);
    EXPECT_FALSE(bar->stale()) << "silent for less than sensor_max_report_interval (900 s)";
    s.run(20.0, 0.5);
    EXPECT_TRUE(bar->stale());
    EXPECT_EQ(bar->label_text(), QStringLiteral("19.0 °C")) << "still the last value, drawn faint";
    EXPECT_EQ(bar->age_unit(), "minutes");
    EXPECT_EQ(bar->age_count(), 15);

    // Recomputed without a recent reading (as at a start), the store falls back to its default;
    // the bar keeps the last measured value, and its age goes on.
    s.store->update_current_values_cache();
    ASSERT_DOUBLE_EQ(s.store->get_current("temperature"), 21.0);
    // 913 s and 300 more make 1213 s, or 20 whole minutes.
    s.run(300.0, 0.5);
    EXPECT_EQ(bar->label_text(), QStringLiteral("19.0 °C"));
    EXPECT_DOUBLE_EQ(bar->value(), 19.0);
    EXPECT_EQ(bar->age_count(), 20);

    s.store->store_measurement("temperature", "hall", 1, 19.5, s.clock.unix_time(), false);
    EXPECT_FALSE(bar->stale());
    EXPECT_EQ(bar->age_unit(), "none");
    // Never to live, live to stale, and back to live. An age that only grows must not raise the
    // signal.
    EXPECT_EQ(freshness.count(), 3);
}

} // namespace
