/*
 * Compares a JSON value with a stored golden file and leaves evidence when they differ.
 * matches_golden() accepts equal text or equal parsed values; otherwise it writes the actual text
 * to a .fail file and lets the diff tool compare the two files. golden_json() reads from the same
 * directory for tests that need the stored value itself.
 */
#include "support/JsonGolden.h"

#include "support/TestSupport.h"
#include "support/Waits.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {
QString golden_path(const QString& relative) {
    return QStringLiteral(ZELVO_TEST_DATA_DIR "/") + relative;
}
// Subdirectories are kept: "state/a.json" becomes "<build>/golden/state/a.json.fail".
QString fail_path(const QString& relative) {
    return QStringLiteral(ZELVO_BINARY_DIR "/golden/") + relative + QStringLiteral(".fail");
}
} // namespace

::testing::AssertionResult matches_golden(const nlohmann::json& value, const QString& relative) {
    // Invalid UTF-8 in a string is replaced; the default handler would throw and hide the
    // comparison.
    const QByteArray actual = QByteArray::fromStdString(value.dump(
                                  2, ' ', false, nlohmann::json::error_handler_t::replace)) +
                              '\n';
    const QString golden = golden_path(relative);
    const QString fail = fail_path(relative);
    const bool present = QFileInfo::exists(golden);
    // Broken JSON here counts as a mismatch, because the parse below is told not to throw and its
    // discarded result equals no real value.
    const QByteArray expected = read_file(golden);
    // Numbers compare by value (a count may be stored as 2 or 2.0); the text shows any other
    // difference.
    if (present && (expected == actual ||
                    nlohmann::json::parse(expected.toStdString(), nullptr, false) == value)) {
        // Clears what an earlier failing run left.
        QFile::remove(fail);
        return ::testing::AssertionSuccess();
    }
    QDir().mkpath(QFileInfo(fail).path());
    // Has to be on disk before diff starts, since diff reads it from there.
    if (!write_file(fail, actual))
        return ::testing::AssertionFailure() << "differs from " << golden.toStdString()
                                             << " and could not write " << fail.toStdString();
    auto failure = ::testing::AssertionFailure();
    if (!present)
        return failure << "no golden file " << golden.toStdString() << "; the value is in "
                       << fail.toStdString() << " (review it, then copy it there)";
    QProcess diff;
    diff.start(QStringLiteral("diff"), {QStringLiteral("-u"), golden, fail});
    // diff exits with 1 when files differ, so only its finishing is checked and not its exit code.
    const bool ran = diff.waitForFinished(kProcessWait);
    failure << "differs from " << golden.toStdString() << "; the value is in " << fail.toStdString()
            << " (copy it over the golden file to accept it)\n";
    if (ran)
        failure << diff.readAllStandardOutput().toStdString();
    else
        failure << "(diff -u did not run: " << diff.errorString().toStdString() << ")";
    return failure;
}

nlohmann::json golden_json(const QString& relative) {
    const QByteArray bytes = read_file(golden_path(relative));
    nlohmann::json parsed = nlohmann::json::parse(bytes.toStdString(), nullptr, false);
    if (parsed.is_discarded()) {
        ADD_FAILURE() << "no readable golden file " << golden_path(relative).toStdString();
        // The failure is not fatal: the test goes on with a JSON null. A file that holds a plain
        // null parses and raises no failure.
        return nullptr;
    }
    return parsed;
}
