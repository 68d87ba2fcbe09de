#include "platform/ShownNumbers.h"

#include <QRegularExpression>

#include <cmath>

namespace {
QLocale& language() {
    static QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}
} // namespace

void ShownNumbers::set_language(const QLocale& locale) {
    QLocale chosen = locale;
    chosen.setNumberOptions(QLocale::OmitGroupSeparator);
    language() = chosen;
}

QLocale ShownNumbers::locale() {
    QLocale chosen = language();
    chosen.setNumberOptions(QLocale::OmitGroupSeparator);
    return chosen;
}

QString ShownNumbers::decimal(double value, int decimals) {
    if (!std::isfinite(value))
        return QStringLiteral("\u2013");
    const double scale = std::pow(10.0, decimals);
    // -0.04 with one place would read "-0.0": a minus zero only puzzles.
    if (std::round(std::fabs(value) * scale) == 0.0)
        value = 0.0;
    return locale().toString(value, 'f', decimals);
}

QString ShownNumbers::with_unit(double value, int decimals, const QString& unit) {
    const QString number = decimal(value, decimals);
    return unit.isEmpty() ? number : number + QLatin1Char(' ') + unit;
}

QString ShownNumbers::clock_time(const QTime& time) {
    return time.toString(QStringLiteral("HH:mm"));
}

QString ShownNumbers::day_month(const QDate& date) {
    // The language's short date without its year and the separator that led to it.
    QString format = locale().dateFormat(QLocale::ShortFormat);
    static const QRegularExpression year(QStringLiteral("[^dM]*y+[^dM]*"));
    const QRegularExpressionMatch match = year.match(format);
    if (match.hasMatch()) {
        const bool at_end = match.capturedEnd() == format.size();
        QString separator = match.captured();
        separator.remove(QLatin1Char('y'));
        // "d.M.yyyy" keeps its closing dot ("23.12."); "yyyy-MM-dd" loses the leading one.
        format.replace(match.capturedStart(), match.capturedLength(),
                       at_end && separator.endsWith(QLatin1Char('.')) ? QStringLiteral(".")
                                                                      : QString());
        if (at_end && !separator.endsWith(QLatin1Char('.')))
            format = format.trimmed();
    }
    return locale().toString(date, format);
}
