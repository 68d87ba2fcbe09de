// A state file loaded from any bytes and saved again: no crash; the file is accepted exactly
// when the JSON library reads it as an object nested no deeper than the bound, with no schema
// or the record's own, and then holds what the library read; the saved file holds the
// library's printing of the record and loads to the same record.
//
// Input: [kind][file bytes...]; an even first byte makes it settings.json, an odd one
// sensordata.json.
#include "FuzzTempDir.h"
#include "platform/Clock.h"
#include "platform/FrameLoop.h"
#include "platform/JsonText.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "singletons/DataStore.h"
#include "singletons/StateFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

struct Files {
    FakeClock clock;
    FrameLoop loop;
    QTemporaryDir dir{in_memory_temp_template(QStringLiteral("state_file_roundtrip"))};
    Paths paths{dir.path() + QStringLiteral("/data"), dir.path() + QStringLiteral("/config")};
    Random random{1};
    // Only its file operations are used: it is never started.
    DataStore store{clock, loop, paths, random};
    const json settings_defaults = DataStore::default_settings(clock.unix_time());
    const SeriesStore data_defaults = SeriesStore::from_json(DataStore::default_data());
    const json data_defaults_json = data_defaults.to_json();

    const json& defaults_json(const json& defaults) const { return defaults; }
    const json& defaults_json(const SeriesStore&) const { return data_defaults_json; }

    Files() {
        Log::configure(nullptr, false, false);
        paths.ensure_dirs();
    }
};

Files& files() {
    static Files f;
    return f;
}

std::string bytes_of(const QString& path) {
    std::string bytes;
    if (StateFiles::read_all(path, bytes) != StateFiles::ReadStatus::Read)
        std::abort();
    return bytes;
}

const json& as_json(const json& record) {
    return record;
}
json as_json(const SeriesStore& record) {
    return record.to_json();
}

template <typename Record>
void round_trip(const char* target, const QString& path, const Record& defaults,
                const json* expected) {
    Files& f = files();
    const Record loaded = f.store.load_from_json_file(target, path, defaults);
    const json& loaded_json = as_json(loaded);
    if (loaded_json != (expected ? *expected : f.defaults_json(defaults)))
        std::abort();
    if (!f.store.save_to_json_file(target, loaded, path))
        std::abort();
    // The writer's bytes are the library's own printing of the record.
    if (bytes_of(path) != loaded_json.dump(2, ' ', false, json::error_handler_t::replace))
        std::abort();
    const Record again = f.store.load_from_json_file(target, path, defaults);
    if (as_json(again) != loaded_json)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    Files& f = files();
    const bool settings = data[0] % 2 == 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const QString path = settings ? f.paths.settings_file() : f.paths.sensordata_file();
    // Written plainly: the state files' own writer is what the round trip tests.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        std::abort();
    file.close();

    // What the file should load to, by the library alone (a fuzzer's input is too small for
    // its nesting to hurt an unbounded read).
    const json library = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    const char* schema = settings ? DataStore::SETTINGS_SCHEMA : DataStore::DATA_SCHEMA;
    const bool acceptable = !library.is_discarded() && library.is_object() &&
                            json_text::depth(library) <= json_text::MAX_DEPTH &&
                            (!library.contains("schema") || library["schema"] == schema);
    const json* expected = acceptable ? &library : nullptr;
    if (settings)
        round_trip("settings", path, f.settings_defaults, expected);
    else
        round_trip("sensordata", path, f.data_defaults, expected);
    return 0;
}
