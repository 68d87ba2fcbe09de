/*
 * Checks how the store loads, edits and saves its two state files, settings and sensordata, and
 * what stays on disk when reading or writing goes wrong. A typical test writes files into the
 * fixture's data directory, starts a store, compares the records in memory with defaults or stored
 * content, then saves and often restarts to see what a later run finds. The files are judged
 * separately: one can be refused or fail to save while the other is used as usual. Loading,
 * setting aside and clearing of temporary files happen at start, so their input must be laid down
 * before it.
 */
#include "StoreFixture.h"

#include "support/JsonGolden.h"

#include "singletons/StateFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <csignal>
#include <cstring>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The settings with the random installation identifier blanked, as the defaults have it.
json without_uuid(json settings) {
    // The parameter is a copy, so blanking it here leaves the caller's record as it was.
    settings["uuid"] = "";
    return settings;
}

// The anchors make the whole text count: exactly 16 lowercase hexadecimal digits. The type is
// tested first because reading a number or null as text would throw.
bool is_installation_id(const json& value) {
    return value.is_string() && QRegularExpression(QStringLiteral("^[0-9a-f]{16}$"))
                                    .match(QString::fromStdString(value.get<std::string>()))
                                    .hasMatch();
}

// Members of every object, in the order in which the file lists them, must ascend; every
// nesting level is indented by two more spaces.
void expect_sorted_two_space_layout(const QByteArray& bytes) {
    const json parsed = json::parse(bytes.toStdString());
    // nlohmann's json keeps object members sorted by key, so parsing and dumping again gives the
    // one layout that the file must match byte for byte; a member out of order or a different
    // indent makes the texts differ.
    EXPECT_EQ(bytes.toStdString(), parsed.dump(2)) << "not the 2-space dump with sorted keys";
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_GT(lines.size(), 2);
    EXPECT_EQ(lines[0], "{");
    EXPECT_TRUE(lines[1].startsWith("  \"") && !lines[1].startsWith("   ")) << lines[1].data();
}

} // namespace

TEST(DataStoreFiles, FirstStartUsesEveryDefaultAndWritesBothFilesAtTheFirstSave) {
    StoreFixture f;
    LogCapture log(&f.clock);
    DataStore& store = f.start();
    const qint64 start_time = f.clock.unix_time();

    EXPECT_TRUE(is_installation_id(settings_json(store)["uuid"])) << settings_json(store).dump();
    // At the fake clock's start, the time the default settings were recorded at.
    ASSERT_EQ(start_time, FakeClock::DEFAULT_START_MSECS / 1000);
    EXPECT_TRUE(matches_golden(without_uuid(settings_json(store)), "state/default_settings.json"));
    EXPECT_TRUE(matches_golden(f.record(), "state/default_data.json"));
    EXPECT_TRUE(matches_golden(store.cache().as_json(), "state/default_cache.json"));
    EXPECT_EQ(store.online_since, start_time);
    // Nothing to complain about on a first start, and no file before a save event.
    EXPECT_TRUE(log.matching(" - warning - ").empty()) << log.dump();
    EXPECT_TRUE(log.matching(" - error - ").empty()) << log.dump();
    EXPECT_TRUE(f.data_dir_entries().isEmpty()) << f.data_dir_entries().join(',').toStdString();

    store.save_state_to_files_and_wait();
    const QByteArray settings_bytes = read_file(f.settings_file());
    const QByteArray data_bytes = read_file(f.sensordata_file());
    expect_sorted_two_space_layout(settings_bytes);
    expect_sorted_two_space_layout(data_bytes);
    EXPECT_EQ(f.read_json(f.settings_file())["schema"], "1.11");
    EXPECT_EQ(f.read_json(f.sensordata_file())["schema"], "1.1");
    EXPECT_EQ(f.read_json(f.settings_file()), settings_json(store));
    EXPECT_EQ(f.read_json(f.sensordata_file()), f.record());
    // The data record first, then the settings.
    const auto wrote = log.matching(" - debug - Wrote ");
    ASSERT_EQ(wrote.size(), 2u) << log.dump();
    EXPECT_TRUE(
        log.has(Log::Level::Debug, "Wrote sensordata file to " + to_std(f.sensordata_file())));
    EXPECT_TRUE(log.has(Log::Level::Debug, "Wrote settings file to " + to_std(f.settings_file())));
    EXPECT_NE(wrote[0].find("sensordata"), std::string::npos);
    EXPECT_EQ(f.data_dir_entries(), QStringList({"sensordata.json", "settings.json"}));

    // Unchanged records give the same bytes again.
    store.save_state_to_files_and_wait();
    // Equal bytes show that saving adds no time stamp or other value that changes from save to
    // save.
    EXPECT_EQ(read_file(f.settings_file()), settings_bytes);
    EXPECT_EQ(read_file(f.sensordata_file()), data_bytes);
}

TEST(DataStoreFiles, RestartReadsBackWhatWasSavedAndKeepsTheIdentifier) {
    StoreFixture f;
    DataStore& first = f.start();
    const std::string uuid = settings_json(first)["uuid"];
    edit_settings(first, [&](json& edited) {
        edited["done_questionnaires"] = 2;
        edited["elapsed_blocked_play_time"] = 12.5;
        edited["config"]["household_size"] = 3;
        // A member the store knows nothing about, which has to come back from the file like the
        // others.
        edited["unknown_member"] = {{"kept", true}};
    });
    first.set_highscore("bounce", 42.5);
    first.store_measurement("temperature", "s1", 1, 21.5, f.clock.unix_time(), false);
    first.store_measurement("energy", "m1", 32, 10.0, f.clock.unix_time(), true);
    first.save_state_to_files_and_wait();
    const json saved_settings = settings_json(first);
    const json saved_data = f.record();
    const QByteArray settings_bytes = read_file(f.settings_file());

    // Saving after each start and comparing with the first bytes would show a change that builds
    // up over repeated load and save cycles. The hour that passes also puts the readings outside
    // the 900 s window, which must not remove them from the record.
    for (int start = 0; start < 3; ++start) {
        f.clock.advance(3600);
        LogCapture log(&f.clock);
        DataStore& store = f.restart();
        EXPECT_EQ(settings_json(store), saved_settings);
        EXPECT_EQ(f.record(), saved_data);
        EXPECT_EQ(settings_json(store)["uuid"], uuid);
        EXPECT_TRUE(
            log.has(Log::Level::Debug, "Loaded settings from file: " + to_std(f.settings_file())));
        EXPECT_TRUE(log.has(Log::Level::Debug,
                            "Loaded sensordata from file: " + to_std(f.sensordata_file())));
        // A count saved as 2 compares equal to 2 as a real.
        ASSERT_TRUE(settings_json(store)["done_questionnaires"].is_number());
        EXPECT_EQ(settings_json(store)["done_questionnaires"].get<double>(), 2.0);
        EXPECT_EQ(store.get_highscore("bounce"), 42.5);
        EXPECT_EQ(store.get_household_size_multiplier("energy"), 3.0);
        store.save_state_to_files_and_wait();
        EXPECT_EQ(read_file(f.settings_file()), settings_bytes);
    }
}

namespace {

// Lists inside one another, `depth` deep.
std::string nested(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// A series whose extra member nests so that the whole file is `depth` deep (the record, its
// type, the series and the member's lists).
std::string data_file_nested(size_t depth) {
    // The record, its type and the series take three levels, so a depth of 256 leaves 253 for the
    // lists. The depth must be at least 3, as the unsigned subtraction would wrap below that.
    return R"({"schema": "1.1", "temperature": {"s_1": {"uuid": "s", "code": 1, "values": [20.5],)"
           R"( "timestamps": [1600000000], "deep": )" +
           nested(depth - 3) + "}}}";
}

std::string settings_file_nested(size_t depth) {
    // Only the record itself lies above the lists, so 256 leaves 255.
    return R"({"schema": "1.11", "uuid": "00000000000000aa", "deep": )" + nested(depth - 1) + "}";
}

} // namespace

struct RefusedCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* label;
    bool settings; // else sensordata
    std::string bytes;
    bool parse_error; // else an incompatible schema
};

class DataStoreRefusedFile : public ::testing::TestWithParam<RefusedCase> {};

// Runs once for each bad file listed below. The content must end up unchanged beside the path, the
// damaged target must start from defaults, and the other file must be taken as it is.
TEST_P(DataStoreRefusedFile, GivesDefaultsAndKeepsTheBytesOnceBesideIt) {
    const RefusedCase& c = GetParam();
    StoreFixture f;
    const QString path = c.settings ? f.settings_file() : f.sensordata_file();
    const std::string target = c.settings ? "settings" : "sensordata";
    const QString refused = path + ".refused";
    // A leftover from an earlier refusal must be replaced by the newer bytes.
    ASSERT_TRUE(write_file(refused, "an older refused copy"));
    ASSERT_TRUE(write_file(path, QByteArray::fromStdString(c.bytes)));
    // The other file is good and is accepted on its own.
    const json other = c.settings ? golden_json("state/default_data.json")
                                  : json{{"schema", "1.11"}, {"uuid", "00000000000000aa"}};
    ASSERT_TRUE(write_file(c.settings ? f.sensordata_file() : f.settings_file(),
                           QByteArray::fromStdString(other.dump())));

    LogCapture log(&f.clock);
    DataStore& store = f.start();
    // The two reasons for refusal log at different levels: bytes that do not parse to an object
    // are an error, a foreign schema only a warning.
    if (c.parse_error)
        EXPECT_TRUE(log.has(Log::Level::Error,
                            "Failed to parse JSON for " + target + " from file: " + to_std(path)))
            << log.dump();
    else
        EXPECT_TRUE(log.has(Log::Level::Warning, "Incompatible schema for " + target + " in file " +
                                                     to_std(path) +
                                                     ", not using the stored values."))
            << log.dump();
    EXPECT_TRUE(
        log.has(Log::Level::Warning, "Kept the refused " + target + " file as " + to_std(refused)))
        << log.dump();
    EXPECT_EQ(read_file(refused), QByteArray::fromStdString(c.bytes));

    if (c.settings) {
        EXPECT_TRUE(
            matches_golden(without_uuid(settings_json(store)), "state/default_settings.json"));
        EXPECT_TRUE(is_installation_id(settings_json(store)["uuid"]));
        EXPECT_EQ(f.record(), other);
    } else {
        EXPECT_TRUE(matches_golden(f.record(), "state/default_data.json"));
        // The settings file holds just two members and is used exactly so: no defaults are merged
        // into the record.
        EXPECT_EQ(settings_json(store), other);
    }

    // The next save replaces the refused file and leaves the kept copy alone.
    store.save_state_to_files_and_wait();
    EXPECT_EQ(f.read_json(path)["schema"], c.settings ? "1.11" : "1.1");
    // The save puts a fresh file at the path but must not touch the copy, the only place where the
    // old bytes remain.
    EXPECT_EQ(read_file(refused), QByteArray::fromStdString(c.bytes));
    log.clear();
    // The path now holds a file with the right schema, so a second start has nothing to refuse and
    // no reason to overwrite the copy.
    f.restart();
    EXPECT_FALSE(log.contains("refused")) << log.dump();
    EXPECT_EQ(read_file(refused), QByteArray::fromStdString(c.bytes));
}

// Beyond truncated text, a top-level value other than an object counts as a parse error, as do a
// number beyond a double's range, such as 1e400, and one with a leading zero, such as 04. A schema
// has to be the exact text for its own file: the number 1.11, null, a list or the other file's
// schema are refused. Depth 257 is one past the bound of 256; in the top-member case the record
// adds one level to 256 lists.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DataStoreRefusedFile,
    ::testing::Values(
        RefusedCase{"settings_cut_short", true, "{\n  \"config\": {\n    \"house", true},
        RefusedCase{"settings_empty", true, "", true},
        RefusedCase{"settings_top_level_list", true, "[1, 2, 3]", true},
        RefusedCase{"settings_top_level_text", true, "\"1.11\"", true},
        RefusedCase{"settings_invalid_utf8", true, "{\"uuid\": \"\xff\xfe\"}", true},
        RefusedCase{"settings_number_too_large", true, "{\"x\": 1e400}", true},
        RefusedCase{"settings_other_schema", true, "{\"schema\": \"1.10\", \"uuid\": \"abc\"}",
                    false},
        RefusedCase{"settings_numeric_schema", true, "{\"schema\": 1.11}", false},
        RefusedCase{"settings_null_schema", true, "{\"schema\": null}", false},
        RefusedCase{"settings_data_schema", true, "{\"schema\": \"1.1\"}", false},
        RefusedCase{"sensordata_cut_short", false, "{\"energy\": {\"DUMMY0\": {", true},
        // Cut or spoilt after whole series whose lists were read straight into the columns.
        RefusedCase{"sensordata_cut_short_after_its_series", false,
                    "{\"energy\": {\"a_1\": {\"values\": [1.5, 2], \"timestamps\": [10, 20]},\n"
                    "  \"b_1\": {\"values\": [\n    3.25,\n    4",
                    true},
        RefusedCase{"sensordata_bad_number_in_a_list", false,
                    "{\"energy\": {\"a_1\": {\"values\": [1.5, 2], \"timestamps\": [10, 20]},\n"
                    "  \"b_1\": {\"values\": [3.25, 04], \"timestamps\": [30, 40]}}}",
                    true},
        RefusedCase{"sensordata_other_schema_after_its_series", false,
                    "{\"energy\": {\"a_1\": {\"values\": [1.5, 2], \"timestamps\": [10, 20]}},"
                    " \"schema\": \"1.0\"}",
                    false},
        RefusedCase{"sensordata_top_level_number", false, "42", true},
        RefusedCase{"sensordata_settings_schema", false, "{\"schema\": \"1.11\"}", false},
        RefusedCase{"sensordata_list_schema", false, "{\"schema\": [\"1.1\"]}", false},
        // One level past the bound, and far past it (a value that deep would crash a save).
        RefusedCase{"settings_nested_too_deep", true, settings_file_nested(257), true},
        RefusedCase{"settings_nested_far_too_deep", true, settings_file_nested(100000), true},
        RefusedCase{"sensordata_nested_too_deep", false, data_file_nested(257), true},
        RefusedCase{"sensordata_top_member_too_deep", false,
                    R"({"schema": "1.1", "deep": )" + nested(256) + "}", true},
        RefusedCase{"sensordata_nested_far_too_deep", false, data_file_nested(100000), true}),
    [](const auto& param_info) { return std::string(param_info.param.label); });

// 256 is the deepest accepted nesting. Comparing whole records after loading, after saving and
// after a restart shows that the deep part is neither dropped nor flattened on the way.
TEST(DataStoreFiles, FilesNestedAsDeepAsTheBoundAreAcceptedAndSavedBackAsTheyWere) {
    StoreFixture f;
    const json settings = json::parse(settings_file_nested(256));
    const json data = json::parse(data_file_nested(256));
    ASSERT_TRUE(
        write_file(f.settings_file(), QByteArray::fromStdString(settings_file_nested(256))));
    ASSERT_TRUE(write_file(f.sensordata_file(), QByteArray::fromStdString(data_file_nested(256))));
    LogCapture log(&f.clock);
    DataStore& store = f.start();
    EXPECT_FALSE(log.contains(" - error - ")) << log.dump();
    EXPECT_EQ(settings_json(store), settings);
    EXPECT_EQ(f.record(), data);

    store.save_state_to_files();
    // The save runs off the frame loop, so the files may be read only once it has ended.
    ASSERT_TRUE(f.wait_for_saves());
    EXPECT_EQ(f.read_json(f.settings_file()), settings);
    EXPECT_EQ(f.read_json(f.sensordata_file()), data);
    f.restart();
    EXPECT_EQ(settings_json(*f.store), settings);
    EXPECT_EQ(f.record(), data);
}

// --- Unreadable files: set aside before any save, or never saved over.

namespace {

// Kinds of thing at a state file's path that cannot be read as a file: a directory and a pipe
// for anyone, root included; a file without read permission for anyone but root.
enum class Unreadable { Directory, Pipe, NoPermission };

void make_unreadable(const QString& path, Unreadable kind) {
    if (kind == Unreadable::NoPermission) {
        // The content would parse, so only the missing permission makes the file unreadable.
        ASSERT_TRUE(write_file(path, "{}"));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0) << errno;
    } else if (kind == Unreadable::Directory) {
        ASSERT_TRUE(QDir().mkpath(path));
        // The content marks the directory, so that a later check can tell it was moved whole
        // rather than made anew.
        ASSERT_TRUE(write_file(QDir(path).filePath("inside"), "x"));
    } else {
        // A blocking open of a pipe without a writer waits until one comes, so a start that did so
        // would hang here.
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0) << errno;
    }
}

bool is_unreadable_kind(const QString& path, Unreadable kind) {
    struct stat info {};
    // Looks at the path itself without opening it or following a link, so a pipe cannot block the
    // check.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    // A rename keeps the mode, so permission bits of 0 show the same file.
    if (kind == Unreadable::NoPermission)
        return S_ISREG(info.st_mode) && (info.st_mode & 0777) == 0;
    if (kind == Unreadable::Directory)
        return S_ISDIR(info.st_mode) && read_file(QDir(path).filePath("inside")) == "x";
    return S_ISFIFO(info.st_mode);
}

struct UnreadableCase {
    const char* label;
    bool settings; // else sensordata
    Unreadable kind;
};

} // namespace

class DataStoreUnreadableFile : public ::testing::TestWithParam<UnreadableCase> {};

// An unreadable file has no bytes to copy, so it is renamed as it stands, whatever its kind. The
// start then goes on with defaults for that target only, and the path is free for the next save.
TEST_P(DataStoreUnreadableFile, IsMovedAsideAndTheNextSaveWritesAFreshFile) {
    const UnreadableCase& c = GetParam();
    // The superuser passes permission checks, so mode 0 would not make the file unreadable.
    if (c.kind == Unreadable::NoPermission && ::geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    StoreFixture f;
    const QString path = c.settings ? f.settings_file() : f.sensordata_file();
    const QString other_path = c.settings ? f.sensordata_file() : f.settings_file();
    const std::string target = c.settings ? "settings" : "sensordata";
    const QString refused = path + ".refused";
    make_unreadable(path, c.kind);
    const json other = c.settings ? golden_json("state/default_data.json")
                                  : json{{"schema", "1.11"}, {"uuid", "00000000000000aa"}};
    ASSERT_TRUE(write_file(other_path, QByteArray::fromStdString(other.dump())));

    LogCapture log(&f.clock);
    DataStore& store = f.start();
    EXPECT_TRUE(log.has(Log::Level::Warning,
                        "Kept the unreadable " + target + " file as " + to_std(refused)))
        << log.dump();
    EXPECT_FALSE(log.contains(" - error - ")) << log.dump();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(is_unreadable_kind(refused, c.kind));
    if (c.settings) {
        EXPECT_TRUE(
            matches_golden(without_uuid(settings_json(store)), "state/default_settings.json"));
        EXPECT_EQ(f.record(), other);
    } else {
        EXPECT_TRUE(matches_golden(f.record(), "state/default_data.json"));
        EXPECT_EQ(settings_json(store), other);
    }

    store.save_state_to_files();
    ASSERT_TRUE(f.wait_for_saves());
    EXPECT_EQ(f.read_json(path)["schema"], c.settings ? "1.11" : "1.1");
    EXPECT_TRUE(is_unreadable_kind(refused, c.kind));
    log.clear();
    f.restart();
    EXPECT_FALSE(log.contains("unreadable")) << log.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DataStoreUnreadableFile,
    ::testing::Values(UnreadableCase{"settings_directory", true, Unreadable::Directory},
                      UnreadableCase{"settings_pipe", true, Unreadable::Pipe},
                      UnreadableCase{"sensordata_directory", false, Unreadable::Directory},
                      UnreadableCase{"sensordata_pipe", false, Unreadable::Pipe},
                      UnreadableCase{"settings_no_permission", true, Unreadable::NoPermission},
                      UnreadableCase{"sensordata_no_permission", false, Unreadable::NoPermission}),
    [](const auto& param_info) { return std::string(param_info.param.label); });

// When the rename fails as well, the store keeps its defaults in memory and must remember for the
// whole run not to write to that path, or it would destroy what it could not read. The other file
// is saved as usual.
TEST(DataStoreUnreadableFile, OneThatCannotBeMovedAsideIsNeverSavedOverInThatRun) {
    for (const bool settings : {true, false}) {
        SCOPED_TRACE(settings ? "settings" : "sensordata");
        StoreFixture f;
        const QString path = settings ? f.settings_file() : f.sensordata_file();
        const QString other_path = settings ? f.sensordata_file() : f.settings_file();
        const std::string target = settings ? "settings" : "sensordata";
        const std::string other_target = settings ? "sensordata" : "settings";
        // A pipe cannot go over a directory: the move fails (EISDIR), root or not.
        const QString refused = path + ".refused";
        make_unreadable(path, Unreadable::Pipe);
        ASSERT_TRUE(QDir().mkpath(refused));
        // Gives the blocking directory content, so that its survival can be checked afterwards.
        ASSERT_TRUE(write_file(QDir(refused).filePath("older"), "kept"));

        LogCapture log(&f.clock);
        DataStore& store = f.start();
        EXPECT_TRUE(
            log.has(Log::Level::Error,
                    sformat("Could not read the %s file %s nor move it aside as %s (the rename "
                            "failed: %s (err %d)); it is not saved over in this run",
                            target.c_str(), to_std(path).c_str(), to_std(refused).c_str(),
                            std::strerror(EISDIR), EISDIR)))
            << log.dump();
        EXPECT_TRUE(settings ? matches_golden(without_uuid(settings_json(store)),
                                              "state/default_settings.json")
                             : matches_golden(f.record(), "state/default_data.json"));

        // Every save of the run, off the frame loop and the final one, leaves it alone.
        store.save_state_to_files();
        ASSERT_TRUE(f.wait_for_saves());
        store.save_state_to_files_and_wait();
        const std::string skipped = "Not saving the " + target + " file " + to_std(path) +
                                    ": the file there could not be read and is kept";
        // One line for each of the two saves, so the problem is reported every time and not just
        // once.
        EXPECT_EQ(log.count(Log::Level::Error, skipped), 2u) << log.dump();
        EXPECT_EQ(log.count(Log::Level::Debug,
                            "Wrote " + other_target + " file to " + to_std(other_path)),
                  2u)
            << log.dump();
        EXPECT_TRUE(is_unreadable_kind(path, Unreadable::Pipe));
        EXPECT_EQ(read_file(QDir(refused).filePath("older")), "kept");
        QStringList expected = {QFileInfo(path).fileName(), QFileInfo(refused).fileName(),
                                QFileInfo(other_path).fileName()};
        // The names are put in alphabetical order like the directory listing, since their order
        // depends on which target is being tested.
        expected.sort();
        EXPECT_EQ(f.data_dir_entries(), expected);

        // Once the way is clear, the next start moves it aside.
        ASSERT_TRUE(QDir(refused).removeRecursively());
        log.clear();
        // The ban on saving belongs to one run: a new start tries the move again, succeeds, and
        // the save after it may write the path.
        f.restart();
        EXPECT_TRUE(is_unreadable_kind(refused, Unreadable::Pipe));
        f.store->save_state_to_files_and_wait();
        EXPECT_EQ(f.read_json(path)["schema"], settings ? "1.11" : "1.1");
    }
}

// Only a schema that is present and wrong leads to refusal. A missing one passes, and the record
// is kept exactly as stored, so saving adds neither a schema nor default members.
TEST(DataStoreFiles, FileWithoutSchemaIsAcceptedWholeAndWrittenBackWithoutIt) {
    StoreFixture f;
    // Lacks config, thresholds, highscores and sensors; holds a member of its own.
    const json stored = {
        {"uuid", "0123456789abcdef"}, {"done_questionnaires", 1}, {"extra", "kept"}};
    ASSERT_TRUE(write_file(f.settings_file(), QByteArray::fromStdString(stored.dump())));
    const json stored_data = {{"temperature",
                               {{"s_1",
                                 {{"uuid", "s"},
                                  {"code", 1},
                                  {"values", {20.0}},
                                  {"timestamps", {f.clock.unix_time()}}}}}}};
    ASSERT_TRUE(write_file(f.sensordata_file(), QByteArray::fromStdString(stored_data.dump())));

    LogCapture log(&f.clock);
    DataStore& store = f.start();
    EXPECT_EQ(settings_json(store), stored);
    EXPECT_EQ(f.record(), stored_data);
    EXPECT_EQ(store.get_current("temperature"), 20.0);
    EXPECT_FALSE(log.contains("refused"));

    store.save_state_to_files_and_wait();
    EXPECT_EQ(f.read_json(f.settings_file()), stored);
    EXPECT_EQ(f.read_json(f.sensordata_file()), stored_data);
    EXPECT_FALSE(QFile::exists(f.settings_file() + ".refused"));
}

// Missing members are filled in at the moment of reading, not in the record. An operation must
// therefore cope with absent maps, and storing a reading or a highscore has to create what it
// needs.
TEST(DataStoreFiles, AcceptedFileLackingMembersFallsBackToTheDefaults) {
    StoreFixture f;
    // Neither record holds any of the members that the operations read.
    ASSERT_TRUE(write_file(f.settings_file(), R"({"schema": "1.11", "uuid": "fedcba9876543210"})"));
    ASSERT_TRUE(write_file(f.sensordata_file(), R"({"schema": "1.1", "energy": {}})"));
    LogCapture log(&f.clock);
    DataStore& store = f.start();
    const qint64 now = f.clock.unix_time();

    EXPECT_EQ(settings_json(store)["uuid"], "fedcba9876543210");
    EXPECT_EQ(store.settings().config_number("sensor_max_report_interval"), 900.0);
    EXPECT_EQ(store.settings().config_number("household_size"), 1.0);
    EXPECT_EQ(store.settings().threshold_number("hot_th"), 22.0);
    EXPECT_EQ(store.get_threshold_value("energyc_high_th"), 250.0);
    EXPECT_EQ(store.get_threshold_value("cold_th"), 19.0);
    EXPECT_EQ(store.get_household_size_multiplier("water"), 1.0);
    EXPECT_EQ(store.get_highscore("hide_one"), 120.0);
    EXPECT_EQ(store.sensors_view(), json::object());
    EXPECT_EQ(store.get_current("energy"), 250.0);

    // Readings of every type are recorded, the energy map lacking its template included.
    for (const char* type : DataStore::SENSOR_TYPES) {
        // Two readings 60 s apart, so that types with a moving average have an interval to work
        // from.
        store.store_measurement(type, "s", 1, 2.0, now - 60, true);
        store.store_measurement(type, "s", 1, 2.0, now, true);
        ASSERT_TRUE(f.record()[type].contains("s_1")) << type;
        EXPECT_EQ(f.record()[type]["s_1"]["values"].size(), 2u) << type;
    }
    EXPECT_TRUE(f.record()["energy"]["s_1"].contains("moving_average"));
    EXPECT_GT(store.get_current("energy"), 0.0);
    store.set_highscore("hide_one", 30);
    EXPECT_EQ(store.get_highscore("hide_one"), 30.0);
    store.clear_data("s");
    store.save_state_to_files_and_wait();
    // Clearing and saving run before this check, so they too have to manage without an error.
    EXPECT_FALSE(log.contains(" - error - ")) << log.dump();
    EXPECT_FALSE(log.contains("do not track")) << log.dump();

    // Thresholds present but incomplete: the missing one is the default, a name the defaults
    // do not know is still an error.
    edit_settings(store, [&](json& edited) {
        // Replaces the whole config, leaving hot_th as its only threshold. Then hot_th is read as
        // stored, water_high_th comes from the default of 6 for each of 2 people, and an unknown
        // name gives 1 with an error.
        edited["config"] = {{"household_size", 2}, {"thresholds", {{"hot_th", 25.0}}}};
    });
    EXPECT_EQ(store.get_threshold_value("hot_th"), 25.0);
    EXPECT_EQ(store.get_threshold_value("water_high_th"), 12.0);
    EXPECT_EQ(store.get_threshold_value("no_such_th"), 1.0);
    EXPECT_TRUE(log.has(Log::Level::Error, "Missing threshold value for no_such_th"));
}

// A schema that fits is enough for acceptance, so a file may lack a usable identifier; the number
// 7 counts as lacking. The start draws one in memory.
TEST(DataStoreFiles, EmptyOrMissingIdentifierIsMadeAndKept) {
    const struct {
        const char* label;
        const char* settings;
    } cases[] = {
        {"empty", R"({"schema": "1.11", "uuid": ""})"},
        {"missing", R"({"schema": "1.11"})"},
        {"not_text", R"({"schema": "1.11", "uuid": 7})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        StoreFixture f;
        ASSERT_TRUE(write_file(f.settings_file(), c.settings));
        DataStore& store = f.start();
        ASSERT_TRUE(is_installation_id(settings_json(store)["uuid"]))
            << settings_json(store).dump();
        const json uuid = settings_json(store)["uuid"];
        // Only the next save writes it.
        EXPECT_EQ(f.read_json(f.settings_file()), json::parse(c.settings));
        store.save_state_to_files_and_wait();
        // Identifiers drawn at different times differ, so moving the clock would reveal one that
        // was made afresh instead of loaded.
        f.clock.advance(1000);
        EXPECT_EQ(settings_json(f.restart())["uuid"], uuid);
    }
}

TEST(DataStoreFiles, IdentifiersDrawnAtDifferentTimesDiffer) {
    StoreFixture f;
    DataStore& store = f.start();
    // A set drops duplicates, so 20 entries at the end mean that no identifier came twice.
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const std::string id = store._generate_random_uuid();
        EXPECT_TRUE(is_installation_id(id)) << id;
        seen.insert(id);
        // Even one millisecond between two draws has to be enough for a new identifier.
        f.clock.advance_msecs(1);
    }
    EXPECT_EQ(seen.size(), 20u);
}

TEST(DataStoreFiles, Highscores) {
    StoreFixture f;
    DataStore& store = f.start();
    EXPECT_EQ(store.get_highscore("juggle"), 120.0);
    const json before = settings_json(store)["highscores"];
    // A game without an entry gets the same 120 as the known ones.
    EXPECT_EQ(store.get_highscore("chess"), 120.0);
    EXPECT_EQ(settings_json(store)["highscores"], before) << "a lookup must not add an entry";

    store.set_highscore("juggle", 80.25);
    store.set_highscore("chess", 33);
    store.set_highscore("hide_one", 150); // the store does not compare
    EXPECT_EQ(store.get_highscore("juggle"), 80.25);
    EXPECT_EQ(store.get_highscore("chess"), 33.0);
    EXPECT_EQ(store.get_highscore("hide_one"), 150.0);
    // Not a number JSON could hold: refused, the old value stays.
    store.set_highscore("bounce", std::nan(""));
    store.set_highscore("bounce", INFINITY);
    EXPECT_EQ(store.get_highscore("bounce"), 120.0);

    store.save_state_to_files_and_wait();
    DataStore& again = f.restart();
    EXPECT_EQ(again.get_highscore("juggle"), 80.25);
    // Set for a game the defaults do not list, this entry has to be saved like the others.
    EXPECT_EQ(again.get_highscore("chess"), 33.0);
    EXPECT_EQ(again.get_highscore("bounce"), 120.0);
}

// The screens' accessors: the lock's fill, the quiz credits and the config numbers.
TEST(DataStoreFiles, TypedSettingsAccessorsSurviveARestartAndRefuseNonFiniteValues) {
    StoreFixture f;
    DataStore& store = f.start();
    EXPECT_EQ(store.settings().quiz_credits(), 0.0);
    EXPECT_EQ(store.settings().elapsed_blocked_play_time(), 0.0);
    // Good values first: the two refused calls that follow must leave exactly these in place.
    store.settings().set_quiz_credits(2);
    store.settings().set_elapsed_blocked_play_time(1234.5);
    store.settings().set_quiz_credits(std::nan(""));
    store.settings().set_elapsed_blocked_play_time(INFINITY);
    EXPECT_EQ(store.settings().quiz_credits(), 2.0);
    EXPECT_EQ(store.settings().elapsed_blocked_play_time(), 1234.5);

    // Code can put what no file holds; the default stands in.
    edit_settings(store, [&](json& edited) {
        // Editing the record directly bypasses the setters' check, so the readers need one of
        // their own and fall back to 3600, 1 and 19.
        edited["config"]["game_block_time"] = std::nan("");
        edited["config"]["time_multiplier"] = -INFINITY;
    });
    edit_settings(store,
                  [&](json& edited) { edited["config"]["thresholds"]["cold_th"] = INFINITY; });
    EXPECT_EQ(store.settings().config_number("game_block_time"), 3600.0);
    EXPECT_EQ(store.settings().config_number("time_multiplier"), 1.0);
    EXPECT_EQ(store.settings().threshold_number("cold_th"), 19.0);
    EXPECT_EQ(store.get_threshold_value("cold_th"), 19.0);
    // Finite numbers go back in before the save, because JSON has no form for NaN or infinity and
    // the file could not bring them back.
    edit_settings(store, [&](json& edited) {
        edited["config"]["game_block_time"] = 60;
        edited["config"]["time_multiplier"] = 1.0;
        edited["config"]["thresholds"]["cold_th"] = 19.0;
    });

    store.save_state_to_files_and_wait();
    const json file = f.read_json(f.settings_file());
    // quiz_credits is stored under this name; the accessor works with doubles, yet the 2 has to be
    // written as 2 and not 2.0.
    EXPECT_TRUE(file["done_questionnaires"].is_number_integer()) << "a count stays whole";
    DataStore& again = f.restart();
    EXPECT_EQ(again.settings().quiz_credits(), 2.0);
    EXPECT_EQ(again.settings().elapsed_blocked_play_time(), 1234.5);
    EXPECT_EQ(again.settings().config_number("game_block_time"), 60.0);

    // Not numbers in an accepted file read as 0.
    edit_settings(again, [&](json& edited) {
        // Text in place of a number, and below it a missing member: both read as 0 instead of
        // throwing.
        edited["done_questionnaires"] = "two";
        edited.erase("elapsed_blocked_play_time");
    });
    EXPECT_EQ(again.settings().quiz_credits(), 0.0);
    EXPECT_EQ(again.settings().elapsed_blocked_play_time(), 0.0);
}

TEST(DataStoreFiles, InvalidUtf8InRecordsIsReplacedWhenSaving) {
    StoreFixture f;
    DataStore& store = f.start();
    // The byte ff can occur nowhere in UTF-8, and c3 starts a two-byte character whose second byte
    // is missing.
    const std::string bad = "kitchen\xff\xc3";
    edit_settings(store, [&](json& edited) { edited["sensors"][bad] = {{"uuid", bad}}; });
    store.store_measurement("temperature", bad, 1, 20.0, f.clock.unix_time(), false);
    LogCapture log(&f.clock);
    // By default nlohmann's dump throws on invalid UTF-8, which would cost the whole save;
    // replacing the bytes keeps the rest of the record.
    store.save_state_to_files_and_wait();
    EXPECT_FALSE(log.contains(" - error - ")) << log.dump();
    const json settings = f.read_json(f.settings_file());
    ASSERT_EQ(settings["sensors"].size(), 1u);
    // Each of the two bad bytes becomes its own U+FFFD, written in UTF-8 as ef bf bd.
    EXPECT_EQ(settings["sensors"].begin().key(), "kitchen\xef\xbf\xbd\xef\xbf\xbd");
    EXPECT_EQ(f.read_json(f.sensordata_file())["temperature"].size(), 2u);
    EXPECT_EQ(settings_json(f.restart())["sensors"].size(), 1u);
}

TEST(DataStoreFiles, StaleTemporaryFilesOfACrashedSaveAreRemovedAtStart) {
    StoreFixture f;
    f.start().save_state_to_files_and_wait();
    const QByteArray before = read_file(f.settings_file());
    // The state file's name plus .tmp- and a suffix is the pattern that the start clears away.
    // notes.tmp-keep has another base name and has to stay.
    ASSERT_TRUE(write_file(f.settings_file() + ".tmp-Ab12Cd", "{\"half\": "));
    ASSERT_TRUE(write_file(f.sensordata_file() + ".tmp-zz99zz", ""));
    ASSERT_TRUE(write_file(f.paths.data_file("notes.tmp-keep"), "not ours"));
    f.restart();
    EXPECT_EQ(f.data_dir_entries(),
              QStringList({"notes.tmp-keep", "sensordata.json", "settings.json"}));
    EXPECT_EQ(read_file(f.settings_file()), before);
}

// --- Failed saves: the old file stays whole, no temporary file stays, the other file is written.

namespace {

// Files may grow to `bytes` only while alive; past that, writes fail with EFBIG (root too).
class FileSizeLimit {
public:
    // Applies to the whole process, so an instance should span nothing but the save under test.
    // The old limit and handler are kept for the destructor.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // SIGXFSZ ends the process by default when a write passes the limit; ignored, it lets the
        // write return EFBIG instead. It has to be set before the limit takes effect.
        m_old_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Only the soft limit is lowered. The hard limit stays, because a process without
        // privileges could not raise it again afterwards.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit goes first, so that the old handler is not back while a large write could
        // still raise the signal.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_old_handler);
    }

private:
    rlimit m_saved{};
    void (*m_old_handler)(int);
};

} // namespace

TEST(DataStoreFailedSave, WriteCutShortKeepsTheOldFileWhole) {
    StoreFixture f;
    DataStore& store = f.start();
    store.save_state_to_files_and_wait();
    const QByteArray old_data = read_file(f.sensordata_file());
    // Grow the data record well past the limit; the settings change stays small.
    for (int i = 0; i < 2000; ++i)
        store.store_measurement("temperature", "s", 1, 10.0 + i, f.clock.unix_time() + 10 * i,
                                false);
    edit_settings(store, [&](json& edited) { edited["done_questionnaires"] = 5; });
    // Makes sure that the record cannot fit in the 16384 bytes allowed below; otherwise the save
    // would succeed and test nothing.
    ASSERT_GT(f.record().dump(2).size(), 20000u);
    {
        LogCapture log(&f.clock);
        // Ends with this block, so the files can be saved in full further down.
        FileSizeLimit limit(16384);
        store.save_state_to_files_and_wait();
        // The step that failed is named, not the open.
        EXPECT_TRUE(log.has(Log::Level::Error,
                            "Could not save the sensordata file " + to_std(f.sensordata_file()) +
                                ": the write failed: " + std::strerror(EFBIG) + " (err 27)"))
            << log.dump();
        // Just the data record fails: the small settings file stays under the limit and is written
        // after it.
        EXPECT_EQ(log.matching(" - error - ").size(), 1u) << log.dump();
        EXPECT_TRUE(
            log.has(Log::Level::Debug, "Wrote settings file to " + to_std(f.settings_file())));
    }
    // The new content goes to a temporary file that is renamed only when complete, so a write cut
    // short never reaches the old one.
    EXPECT_EQ(read_file(f.sensordata_file()), old_data);
    EXPECT_EQ(f.read_json(f.settings_file())["done_questionnaires"], 5);
    EXPECT_EQ(f.data_dir_entries(), QStringList({"sensordata.json", "settings.json"}));
    // The records in memory are untouched; the next save event succeeds.
    EXPECT_EQ(f.record()["temperature"]["s_1"]["values"].size(), 2000u);
    store.save_state_to_files_and_wait();
    EXPECT_EQ(f.read_json(f.sensordata_file()), f.record());
}

TEST(DataStoreFailedSave, TargetThatIsADirectoryFailsAtTheRename) {
    StoreFixture f;
    DataStore& store = f.start();
    // Made after the start, which would have moved it aside.
    ASSERT_TRUE(QDir().mkpath(f.sensordata_file()));
    // Fresh content is written to the temporary file without trouble; only putting it over a
    // directory fails.
    ASSERT_TRUE(write_file(QDir(f.sensordata_file()).filePath("inside"), "x"));
    LogCapture log(&f.clock);
    const auto problem = store.save_state_to_files_and_wait();
    EXPECT_TRUE(log.has(Log::Level::Error,
                        "Could not save the sensordata file " + to_std(f.sensordata_file()) +
                            ": the rename failed: " + std::strerror(EISDIR) + " (err 21)"))
        << log.dump();
    EXPECT_EQ(problem, "the sensordata file: the rename failed: " +
                           std::string(std::strerror(EISDIR)) + " (err 21)");
    EXPECT_EQ(f.read_json(f.settings_file()), settings_json(store));
    EXPECT_EQ(read_file(QDir(f.sensordata_file()).filePath("inside")), "x");
    // sensordata.json is still the directory, and the temporary file of the failed rename is gone.
    EXPECT_EQ(f.data_dir_entries(), QStringList({"sensordata.json", "settings.json"}));
}

TEST(DataStoreFailedSave, DataDirectoryUnderARegularFileFailsAtTheOpen) {
    QTemporaryDir dir;
    ASSERT_TRUE(write_file(dir.filePath("plain"), "a regular file"));
    // The store gets its own paths here, with the data directory below a regular file. What it is
    // built from is declared before it and so is destroyed after it.
    FakeClock clock;
    FrameLoop loop;
    Random random(1);
    const Paths paths(dir.filePath("plain/data"), dir.filePath("config"));
    DataStore store(clock, loop, paths, random);
    LogCapture log(&clock);
    // A path below a regular file counts as missing and not as unreadable, so the start goes on
    // with defaults.
    store.start();
    // The app's own line for a failed open; the final save's answer names the error in words.
    EXPECT_EQ(store.save_state_to_files_and_wait(),
              "the sensordata file: the open failed: " + std::string(std::strerror(ENOTDIR)) +
                  " (err 20)");
    // Both files fail and log a line each, while the answer names just the first, the sensordata
    // file.
    EXPECT_EQ(log.count(Log::Level::Error, sformat("File write open failed b/c err %d", ENOTDIR)),
              2u)
        << log.dump();
    EXPECT_EQ(read_file(dir.filePath("plain")), "a regular file");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"plain"}));
}

TEST(StateFiles, WriteAtomicallyReplacesAndReportsTheStep) {
    QTemporaryDir dir;
    const QString path = dir.filePath("record.json");
    // An empty result means success; a failure carries the step and the error code.
    ASSERT_FALSE(StateFiles::write_atomically(path, "first").has_value());
    ASSERT_FALSE(StateFiles::write_atomically(path, "second, longer").has_value());
    EXPECT_EQ(read_file(path), "second, longer");
    // A temporary file is commonly created for its owner alone, so the finished file has to be
    // opened up for other readers.
    EXPECT_EQ(QFileInfo(path).permissions() & QFileDevice::ReadOther, QFileDevice::ReadOther);

    ASSERT_TRUE(QDir().mkpath(dir.filePath("taken.json")));
    const auto failure = StateFiles::write_atomically(dir.filePath("taken.json"), "x");
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->error_code, EISDIR);
    EXPECT_STREQ(failure->step, "rename");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"record.json", "taken.json"}));

    std::string bytes;
    EXPECT_EQ(StateFiles::read_all(dir.filePath("taken.json"), bytes),
              StateFiles::ReadStatus::Unreadable);
    EXPECT_EQ(StateFiles::read_all(dir.filePath("absent.json"), bytes),
              StateFiles::ReadStatus::Missing);
    // A path below a regular file cannot exist, so it is missing and not unreadable. The
    // difference matters at start: an unreadable file is moved aside, while a missing one just
    // leads to defaults.
    EXPECT_EQ(StateFiles::read_all(dir.filePath("record.json/below"), bytes),
              StateFiles::ReadStatus::Missing);
    // A pipe without a writer is refused at once, never waited on.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0644), 0);
    EXPECT_EQ(StateFiles::read_all(dir.filePath("pipe"), bytes),
              StateFiles::ReadStatus::Unreadable);
    EXPECT_EQ(StateFiles::read_all(path, bytes), StateFiles::ReadStatus::Read);
    EXPECT_EQ(bytes, "second, longer");
}
