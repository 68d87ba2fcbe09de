/*
 * Reads a leading number from typed text in three steps: a pattern picks the digits, a check of
 * what follows rejects text that merely starts like a number, and the digits are parsed. Failures
 * come back as NaN, which compares unequal to itself, so callers need isnan.
 */
#include "settings/TypedNumbers.h"

#include "platform/ShownNumbers.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

double TypedNumbers::number_from_text(const QString& text) {
    // The number is what comes before the first letter or unit sign ("19,5 °C").
    static const QRegularExpression number(QStringLiteral("^\\s*([-\u2212+]?[0-9]*[.,]?[0-9]+)"));
    const QRegularExpressionMatch match = number.match(text);
    const double none = std::numeric_limits<double>::quiet_NaN();
    if (!match.hasMatch())
        return none;
    // "19 5", "19,5,5" and "1e400" are no number followed by a unit.
    const auto part_of_a_number = [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char(',');
    };
    const QString after = text.mid(match.capturedEnd());
    const QString rest = after.trimmed();
    // "1e400" matches as "1" and fails on the letter behind it; "19 5" fails on the digit after
    // the space.
    if (!after.isEmpty() &&
        (part_of_a_number(after.front()) || (!rest.isEmpty() && rest.front().isDigit())))
        return none;
    QString digits = match.captured(1);
    digits.replace(QChar(0x2212), QLatin1Char('-'));
    bool ok = false;
    double value = ShownNumbers::locale().toDouble(digits, &ok);
    // In Finnish "19.5" fails the first parse and is read here.
    if (!ok)
        value = QLocale::c().toDouble(digits, &ok);
    return ok && std::isfinite(value) ? value : none;
}
