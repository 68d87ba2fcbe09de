#include "platform/AgeUnit.h"

#include <algorithm>

ReadingAgeText reading_age_text(std::optional<qint64> newest, qint64 now) {
    if (!newest)
        return {0, QStringLiteral("none")};
    // A reading stamped ahead of this clock is as fresh as can be.
    const qint64 age = std::max<qint64>(0, now - *newest);
    if (age < 60)
        return {int(age), QStringLiteral("seconds")};
    if (age < 3600)
        return {int(age / 60), QStringLiteral("minutes")};
    if (age < 48 * 3600)
        return {int(age / 3600), QStringLiteral("hours")};
    return {int(std::min<qint64>(age / 86400, 1'000'000)), QStringLiteral("days")};
}
