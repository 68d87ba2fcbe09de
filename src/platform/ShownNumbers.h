#pragma once

#include <QDate>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QTime>
#include <QtQml/qqmlregistration.h>

// Numbers, times and dates as a person reads them on screen, in the interface's language:
// Finnish "19,8 °C", English "19.8 °C". Never the process's C locale, which a kiosk may lack;
// stored files, log lines and wire texts keep their own point-decimal form (Text.h).
namespace ShownNumbers {
// The language the interface's texts are in; English until set.
void set_language(const QLocale& locale);
QLocale locale();

// `decimals` places, no group separators ("1250", not "1 250"); minus zero shows as zero.
QString decimal(double value, int decimals);
// The number and its unit, apart by a space; no space before an empty unit.
QString with_unit(double value, int decimals, const QString& unit);
// "17:08": hours and minutes, zero-padded, on the 24-hour clock of both languages.
QString clock_time(const QTime& time);
// Day and month in the language's order, without the year: Finnish "23.12.", English "12/23".
QString day_month(const QDate& date);
} // namespace ShownNumbers

// The same, for the screens' own texts.
class ShownNumbersQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Numbers)
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE QString decimal(double value, int decimals) const {
        return ShownNumbers::decimal(value, decimals);
    }
    Q_INVOKABLE QString with_unit(double value, int decimals, const QString& unit) const {
        return ShownNumbers::with_unit(value, decimals, unit);
    }
    Q_INVOKABLE QString clock_time(const QDateTime& time) const {
        return ShownNumbers::clock_time(time.time());
    }
    Q_INVOKABLE QString day_month(const QDateTime& time) const {
        return ShownNumbers::day_month(time.date());
    }
};
