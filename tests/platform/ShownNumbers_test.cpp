/*
 * Checks the text shown for numbers, times and dates under a chosen interface language.
 * ShownNumbers::set_language changes state shared by the whole process, so a test sets the
 * language before it formats anything, and the fixture puts it back afterwards. The suite runs
 * under two process locales, C and Finnish, with the same expected texts, so a formatter that
 * leaned on setlocale would fail in one of them.
 */
#include "platform/ShownNumbers.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

namespace {

// The process's own locale must not matter: a kiosk image may set LC_ALL=C, or fi_FI, or
// lack the fi_FI locale altogether.
class ShownNumbersTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // A null return means the locale is not installed. Skipping here keeps the test body from
        // running, while TearDown still runs.
        if (!std::setlocale(LC_ALL, GetParam()))
            GTEST_SKIP() << "the " << GetParam() << " locale is not installed";
    }
    void TearDown() override {
        std::setlocale(LC_ALL, "C");
        ShownNumbers::set_language(QLocale(QLocale::English, QLocale::UnitedStates));
    }
};

const QLocale kFinnish(QLocale::Finnish, QLocale::Finland);
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

// The edge cases: -0.04 at one decimal rounds to zero and must lose its minus sign, 1250 gets no
// thousands separator, an empty unit leaves no trailing space, and NaN becomes a dash that keeps
// its unit.
TEST_P(ShownNumbersTest, NumbersFollowTheInterfaceLanguageOnly) {
    struct Case {
        QLocale language;
        double value;
        int decimals;
        const char* unit;
        const char* shown;
    } cases[] = {
        {kFinnish, 19.8, 1, "°C", "19,8 °C"},
        {kEnglish, 19.8, 1, "°C", "19.8 °C"},
        {kFinnish, 1250.0, 0, "W", "1250 W"},
        {kEnglish, 1250.0, 0, "W", "1250 W"},
        {kFinnish, 3.95, 2, "V", "3,95 V"},
        {kEnglish, 0.25, 2, "", "0.25"},
        {kFinnish, -0.04, 1, "°C", "0,0 °C"},
        {kEnglish, -4.2, 1, "°C", "-4.2 °C"},
        {kFinnish, 7.0, 1, "kg / vrk", "7,0 kg / vrk"},
        {kEnglish, std::nan(""), 1, "W", "\u2013 W"},
    };
    for (const Case& c : cases) {
        ShownNumbers::set_language(c.language);
        EXPECT_EQ(ShownNumbers::with_unit(c.value, c.decimals, QString::fromUtf8(c.unit)),
                  QString::fromUtf8(c.shown))
            << c.value << " in " << c.language.name().toStdString();
    }
}

TEST_P(ShownNumbersTest, TimesAreZeroPaddedAndDatesInTheLanguagesOrder) {
    ShownNumbers::set_language(kFinnish);
    EXPECT_EQ(ShownNumbers::clock_time(QTime(17, 8)), QStringLiteral("17:08"));
    EXPECT_EQ(ShownNumbers::clock_time(QTime(7, 5)), QStringLiteral("07:05"));
    EXPECT_EQ(ShownNumbers::day_month(QDate(2026, 12, 23)), QStringLiteral("23.12."));
    EXPECT_EQ(ShownNumbers::day_month(QDate(2026, 3, 4)), QStringLiteral("4.3."));
    ShownNumbers::set_language(kEnglish);
    EXPECT_EQ(ShownNumbers::clock_time(QTime(17, 8)), QStringLiteral("17:08"));
    EXPECT_EQ(ShownNumbers::day_month(QDate(2026, 12, 23)), QStringLiteral("12/23"));
}

TEST_P(ShownNumbersTest, RecordsKeepTheirPointWhateverTheInterfaceShows) {
    ShownNumbers::set_language(kFinnish);
    // 19.8 keeps its point here while the next line shows the same value with the Finnish comma.
    EXPECT_EQ(number_text(19.8), "19.8");
    EXPECT_EQ(ShownNumbers::decimal(19.8, 1), QStringLiteral("19,8"));
}

INSTANTIATE_TEST_SUITE_P(ProcessLocales, ShownNumbersTest, ::testing::Values("C", "fi_FI.UTF-8"),
                         [](const auto& param) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "fi_FI.UTF-8" cannot serve as one.
                             return std::string(param.index == 0 ? "C" : "Finnish");
                         });

} // namespace
