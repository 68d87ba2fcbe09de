#include "settings/TypedNumbers.h"

#include "platform/ShownNumbers.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// What a person may type into a spin box, read in the interface's language with the process's
// locale C; NaN stands for "not a number", which leaves the setting as it was.
TEST(TypedNumbers, ReadInTheInterfacesLanguageAPointAcceptedToo) {
    struct Case {
        QLocale::Language language;
        const char* typed;
        double value;
    };
    const double none = NAN;
    const Case cases[] = {
        {QLocale::Finnish, "19,5", 19.5},      {QLocale::Finnish, "19.5", 19.5},
        {QLocale::Finnish, " 19,5 °C", 19.5},  {QLocale::Finnish, "-2,5", -2.5},
        {QLocale::Finnish, "\u22122,5", -2.5}, {QLocale::Finnish, ",5", 0.5},
        {QLocale::Finnish, "20", 20.0},        {QLocale::English, "19.5", 19.5},
        {QLocale::English, "19.5 l/h", 19.5},  {QLocale::English, "1250", 1250.0},
        {QLocale::English, "", none},          {QLocale::English, "warm", none},
        {QLocale::English, "°C 19", none},     {QLocale::Finnish, "19,5,5", none},
        {QLocale::Finnish, "19 5", none},      {QLocale::English, "1e400", none},
    };
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    for (const Case& c : cases) {
        ShownNumbers::set_language(QLocale(c.language));
        const double value = TypedNumbers::number_from_text(QString::fromUtf8(c.typed));
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(value)) << c.typed << " read as " << value;
        else
            EXPECT_DOUBLE_EQ(value, c.value) << c.typed;
    }
    ShownNumbers::set_language(QLocale(QLocale::English, QLocale::UnitedStates));
    QLocale::setDefault(before);
}

} // namespace
