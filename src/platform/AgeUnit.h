#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// How long ago a reading came, in the one unit a person reads it in.
struct ReadingAgeText {
    int count = 0;
    // "none" (never read), "seconds", "minutes", "hours" or "days".
    QString unit;
    bool operator==(const ReadingAgeText&) const = default;
};

ReadingAgeText reading_age_text(std::optional<qint64> newest, qint64 now);
