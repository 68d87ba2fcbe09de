/*
 * Counts what an upload file holds and puts the counts into a sentence for the household; it also
 * prepares the start of the raw text for display. summarize_upload_file picks the counter by the
 * file's target: readings go through the SeriesStore parser, settings and logs through the general
 * JSON one. A text that does not parse clears the readable flag, which upload_summary_text checks
 * before it looks at the counts.
 */
#include "settings/UploadSummary.h"

#include "platform/ShownNumbers.h"
#include "platform/Text.h"
#include "singletons/SeriesStore.h"

#include <QDateTime>
#include <QLocale>
#include <QObject>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace {

using json = nlohmann::json;

// The touch of the mascot is kept as a series but is no sensor.
constexpr const char* TOUCH_UUID = "touch";

void count_data(const QByteArray& text, UploadSummary& summary) {
    // The parser wants writable memory with spare bytes behind the text, so it gets a padded copy.
    // The length passed on is still that of the text alone.
    std::string padded(text.constData(), size_t(text.size()));
    padded.resize(padded.size() + SeriesStore::parse_padding());
    SeriesStore store;
    if (SeriesStore::parse(padded.data(), size_t(text.size()), store) !=
        SeriesStore::ParseResult::Parsed) {
        summary.readable = false;
        return;
    }
    std::set<std::string> sensors;
    for (const auto& [type, map] : store.maps) {
        for (const auto& [key, series] : map) {
            const SeriesView view(key, series);
            if (view.empty())
                continue;
            ++summary.series;
            summary.readings += qint64(view.size());
            // A uuid with series in two types counts as two series but one sensor. Touch adds to
            // the series and readings, not to the sensors.
            if (view.uuid() != TOUCH_UUID)
                sensors.insert(view.uuid());
            // Points are kept in the order recorded, which a clock set back leaves unsorted.
            for (size_t i = 0; i < view.size(); ++i) {
                const double at = view.timestamp(i);
                // A NaN or infinite time is left out of the range, though its point is still
                // counted as a reading.
                if (!std::isfinite(at))
                    continue;
                summary.first = summary.first ? std::min(*summary.first, at) : at;
                summary.last = summary.last ? std::max(*summary.last, at) : at;
            }
        }
    }
    summary.sensors = qint64(sensors.size());
}

void count_json(const QByteArray& text, UploadSummary& summary) {
    // With exceptions off, broken text gives a discarded value, which is neither object nor array
    // and so ends in the last branch.
    const json parsed =
        json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
    if (summary.target == QLatin1String("settings") && parsed.is_object()) {
        // Settings without a sensors object are still readable and count 0 sensors.
        const auto sensors = parsed.find("sensors");
        summary.sensors =
            sensors != parsed.end() && sensors->is_object() ? qint64(sensors->size()) : 0;
    } else if (summary.target == QLatin1String("logs") && parsed.is_array()) {
        summary.readings = qint64(parsed.size());
    } else {
        summary.readable = false;
    }
}

QString local_date(double at, int utc_offset_seconds) {
    // The offset is added to the seconds and the sum read as UTC, so the device's own time zone
    // plays no part. With an offset of 7200, 82800 (23:00 on 1 January 1970) becomes 90000, which
    // is 2 January.
    const QDateTime local =
        QDateTime::fromSecsSinceEpoch(qint64(std::floor(at)) + utc_offset_seconds, Qt::UTC);
    // With its year: the data may span a new year.
    return ShownNumbers::locale().toString(local.date(), QLocale::ShortFormat);
}

} // namespace

UploadSummary summarize_upload_file(const UploadFilePreview& file) {
    UploadSummary summary;
    summary.target = file.target;
    if (file.target == QLatin1String("data"))
        count_data(file.json, summary);
    else
        count_json(file.json, summary);
    return summary;
}

QString upload_summary_text(const UploadSummary& summary, int utc_offset_seconds) {
    if (!summary.readable)
        return QObject::tr("A file the app could not read back");
    const QString& target = summary.target;
    // Singular and plural as two texts: they read right without a catalogue too.
    const auto count = [&](qint64 n, const QString& one, const QString& many) {
        return (n == 1 ? one : many).arg(ShownNumbers::decimal(double(n), 0));
    };
    if (target == QLatin1String("settings"))
        return count(summary.sensors,
                     QObject::tr("The household's settings and those of %1 sensor"),
                     QObject::tr("The household's settings and those of %1 sensors"));
    if (target == QLatin1String("logs"))
        return count(summary.readings, QObject::tr("%1 line of the app's log"),
                     QObject::tr("%1 lines of the app's log"));
    // An unknown target was already marked unreadable by count_json, so what gets this far is the
    // data file.
    if (summary.series == 0)
        return QObject::tr("No readings yet");
    // "%1 series" is the same in both numbers in English; the extra "one" and "many" let a
    // translation tell them apart.
    QString text =
        count(summary.readings, QObject::tr("%1 reading"), QObject::tr("%1 readings")) +
        QStringLiteral(" · ") +
        count(summary.series, QObject::tr("%1 series", "one"), QObject::tr("%1 series", "many")) +
        QStringLiteral(" · ") +
        count(summary.sensors, QObject::tr("%1 sensor"), QObject::tr("%1 sensors"));
    // Both are empty when no point had a finite time; the text then ends with the counts.
    if (summary.first && summary.last) {
        const QString from = local_date(*summary.first, utc_offset_seconds);
        const QString until = local_date(*summary.last, utc_offset_seconds);
        text += QLatin1Char('\n') + (from == until ? QObject::tr("All from %1").arg(from)
                                                   : QObject::tr("From %1 to %2").arg(from, until));
    }
    return text;
}

QString readable_json_start(const QByteArray& text, int characters) {
    // A character takes at most 4 bytes in UTF-8, so 3000 characters need no more than 12000 bytes
    // and a big file is not decoded whole. A character cut at the byte limit lies beyond the part
    // kept.
    const QString head = QString::fromUtf8(text.left(qsizetype(characters) * 4)).left(characters);
    static const QChar BREAK(0x200B); // zero-width space: a place to break, nothing to see
    static const QChar JOIN(0x2060);  // word joiner: a name keeps its hyphens on one line
    QString readable;
    readable.reserve(head.size() * 5 / 4);
    for (const QChar c : head) {
        readable += c;
        if (c == QLatin1Char(',') || c == QLatin1Char(':') || c == QLatin1Char('{') ||
            c == QLatin1Char('[') || c == QLatin1Char('}') || c == QLatin1Char(']'))
            readable += BREAK;
        else if (c == QLatin1Char('-'))
            readable += JOIN;
    }
    // The head is encoded again to compare bytes with bytes; the ellipsis appears when some of the
    // text was left out.
    if (text.size() > head.toUtf8().size())
        readable += QStringLiteral("…");
    return readable;
}
