#pragma once

#include "singletons/UploadService.h"

#include <QString>

#include <optional>

// What one file of an upload holds, counted from the file's own text, so the household reads
// what travels and not what the store holds a moment later.
struct UploadSummary {
    QString target;
    qint64 sensors = 0;          // settings: sensor records; data: sensors with readings
    qint64 series = 0;           // data: series with readings
    qint64 readings = 0;         // data: points in all; logs: entries
    std::optional<double> first; // data: the oldest and newest timestamp
    std::optional<double> last;
    bool readable = true; // the text parsed as the file it claims to be
};

UploadSummary summarize_upload_file(const UploadFilePreview& file);

// The summary in the household's words, numbers and dates in the interface's locale; dates
// in local time by `utc_offset_seconds`.
QString upload_summary_text(const UploadSummary& summary, int utc_offset_seconds);

// The beginning of a file's text, at most `characters` long, with a break opportunity after
// each piece of JSON punctuation and none after a hyphen: a wrapping text then breaks between
// tokens, never inside a name.
QString readable_json_start(const QByteArray& text, int characters = 3000);
