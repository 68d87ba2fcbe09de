// A state file loaded from any bytes and saved again: no crash; the file is accepted exactly
// when the JSON library reads it as an object nested no deeper than the bound, with no schema
// or the record's own, and then holds what the library read; the saved file loads to the same
// record and saves to the same bytes.
//
// Input: [kind][file bytes...]; an even first byte makes it settings.json, an odd one
// sensordata.json.
#include "platform/Clock.h"
#include "platform/FrameLoop.h"
#include "platform/JsonText.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "singletons/DataStore.h"
#include "singletons/StateFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The files live in memory where it can: the disk would be most of the time per input.
QString temporary_template() {
    const QString shm = QStringLiteral("/dev/shm");
    return QDir(shm).exists() ? shm + QStringLiteral("/state_file_roundtrip-XXXXXX")
                              : QDir::tempPath() + QStringLiteral("/state_file_roundtrip-XXXXXX");
}

struct Files {
    FakeClock clock;
    FrameLoop loop;
    QTemporaryDir dir{temporary_template()};
    Paths paths{dir.path() + QStringLiteral("/data"), dir.path() + QStringLiteral("/config")};
    Random random{1};
    // Only its file operations are used: it is never started.
    DataStore store{clock, loop, paths, random};
    const json settings_defaults = DataStore::default_settings(clock.unix_time());
    const SeriesStore data_defaults = SeriesStore::from_json(DataStore::default_data());

    Files() {
        Log::configure(nullptr, false, false);
        paths.ensure_dirs();
    }
};

Files& files() {
    static Files f;
    return f;
}

size_t depth_of(const json& value) {
    size_t deepest = 0;
    std::vector<std::pair<const json*, size_t>> open = {{&value, 1}};
    while (!open.empty()) {
        const auto [at, depth] = open.back();
        open.pop_back();
        if (!at->is_structured())
            continue;
        deepest = std::max(deepest, depth);
        for (const json& member : *at)
            open.emplace_back(&member, depth + 1);
    }
    return deepest;
}

std::string bytes_of(const QString& path) {
    std::string bytes;
    if (StateFiles::read_all(path, bytes) != StateFiles::ReadStatus::Read)
        std::abort();
    return bytes;
}

json as_json(const json& record) {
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
    if (as_json(loaded) != (expected ? *expected : as_json(defaults)))
        std::abort();
    if (!f.store.save_to_json_file(target, loaded, path))
        std::abort();
    const std::string saved = bytes_of(path);
    const Record again = f.store.load_from_json_file(target, path, defaults);
    if (as_json(again) != as_json(loaded))
        std::abort();
    if (!f.store.save_to_json_file(target, again, path) || bytes_of(path) != saved)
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
    if (StateFiles::write_atomically(path, std::string(bytes)))
        std::abort();

    // What the file should load to, by the library alone (a fuzzer's input is too small for
    // its nesting to hurt an unbounded read).
    const json library = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    const char* schema = settings ? DataStore::SETTINGS_SCHEMA : DataStore::DATA_SCHEMA;
    const bool acceptable = !library.is_discarded() && library.is_object() &&
                            depth_of(library) <= json_text::MAX_DEPTH &&
                            (!library.contains("schema") || library["schema"] == schema);
    const json* expected = acceptable ? &library : nullptr;
    if (settings)
        round_trip("settings", path, f.settings_defaults, expected);
    else
        round_trip("sensordata", path, f.data_defaults, expected);
    return 0;
}
