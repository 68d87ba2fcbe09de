// A downloaded question set on any body, through the quiz's own completion of the download: no
// crash; the set is stored exactly when the body, made valid UTF-8, is JSON nested no deeper
// than the bound and a list of question objects; the stored copy is the set printed as the
// state files are, and it reads back as the same valid set.
#include "FuzzTempDir.h"
#include "platform/JsonText.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "questionnaire/Questionnaire.h"
#include "singletons/StateFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using nlohmann::json;

namespace {

struct Quiz {
    QTemporaryDir dir{in_memory_temp_template(QStringLiteral("question_set"))};
    QString synced = dir.filePath(QStringLiteral("synced_questionnaire.json"));
    // Only its download completion is used: it is never started.
    Questionnaire quiz;

    Quiz() {
        Log::configure(nullptr, false, false);
        quiz.setProperty("synced_questionnaire_file", synced);
    }
};

Quiz& quiz() {
    static Quiz q;
    return q;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Quiz& q = quiz();
    QFile::remove(q.synced);
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    q.quiz._on_download_completed(200, body);

    // The library alone, unbounded (a fuzzer's input is too small for its nesting to hurt).
    const json library =
        json::parse(valid_utf8(std::string_view(body.data(), size)), nullptr, false);
    const bool valid = !library.is_discarded() &&
                       json_text::depth(library) <= json_text::MAX_DEPTH &&
                       Questionnaire::is_question_list(library);
    std::string stored;
    const StateFiles::ReadStatus read = StateFiles::read_all(q.synced, stored);
    if (!valid) {
        if (read != StateFiles::ReadStatus::Missing ||
            !Questionnaire::valid_download(body).is_discarded())
            std::abort();
        return 0;
    }
    if (read != StateFiles::ReadStatus::Read)
        std::abort();
    if (stored != library.dump(2, ' ', false, json::error_handler_t::replace))
        std::abort();
    const json again = Questionnaire::valid_download(QByteArray::fromStdString(stored));
    if (again.is_discarded() || again != library)
        std::abort();
    // What the quiz would ask of it must hold up too.
    (void)Questionnaire::usable_questions(again);
    return 0;
}
