// DataStore: the file adapter that loads and saves the state files.
#include "singletons/DataStore.h"

#include "platform/Log.h"
#include "platform/Text.h"
#include "singletons/StateFiles.h"

// ---------------------------------------------------------------------------------------------
// State files

json DataStore::load_from_json_file(const std::string& target_name, const QString& file_path,
                                    const json& defaults) {
    StateFiles::remove_stale_temporaries(file_path);
    json parsed;
    {
        // Parsed straight from the file: a large record is never held as text as well.
        StateFiles::ChunkReader reader(file_path);
        if (!reader.is_open())
            return defaults;
        parsed = json::parse(reader.begin(), reader.end(), nullptr, false);
        if (reader.failed())
            return defaults;
    }
    const std::string path = to_std(file_path);

    // A refused file would be overwritten by the next save; keep its bytes once beside it.
    auto keep_refused = [&] {
        const QString copy = file_path + QStringLiteral(".refused");
        std::string text;
        std::optional<StateFiles::WriteFailure> failure;
        if (StateFiles::read_all(file_path, text) != StateFiles::ReadStatus::Read)
            failure = StateFiles::WriteFailure{errno, "read"};
        else
            failure = StateFiles::write_atomically(copy, text);
        if (failure)
            Log::error(sformat("Could not keep the refused %s file as %s (err %d)",
                               target_name.c_str(), to_std(copy).c_str(), failure->error_code));
        else
            Log::warning(sformat("Kept the refused %s file as %s", target_name.c_str(),
                                 to_std(copy).c_str()));
    };

    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::error(sformat("Failed to parse JSON for %s from file: %s", target_name.c_str(),
                           path.c_str()));
        keep_refused();
        return defaults;
    }
    const auto schema = parsed.find("schema");
    if (schema == parsed.end() ||
        (defaults.contains("schema") && *schema == defaults["schema"])) {
        Log::debug(sformat("Loaded %s from file: %s", target_name.c_str(), path.c_str()));
        return parsed;
    }
    Log::warning(sformat("Incompatible schema for %s in file %s, not using the stored values.",
                         target_name.c_str(), path.c_str()));
    keep_refused();
    return defaults;
}

namespace {

// Feeds the serializer's output to the file in chunks; the bytes are those of dump().
class ChunkOutput final : public nlohmann::detail::output_adapter_protocol<char> {
public:
    explicit ChunkOutput(StateFiles::ChunkWriter& out) : m_out(out) {}
    void write_character(char c) override { m_out.put(c); }
    void write_characters(const char* s, std::size_t length) override { m_out.write(s, length); }

private:
    StateFiles::ChunkWriter& m_out;
};

} // namespace

bool DataStore::save_to_json_file(const std::string& target, const json& object,
                                  const QString& file_path) {
    const auto failure = StateFiles::write_atomically(file_path, [&object](StateFiles::ChunkWriter& out) {
        // As dump(2): two-space indentation, and replacement keeps invalid UTF-8 from throwing.
        nlohmann::detail::serializer<json> serializer(std::make_shared<ChunkOutput>(out), ' ',
                                                      json::error_handler_t::replace);
        serializer.dump(object, true, false, 2);
    });
    if (failure) {
        Log::error(sformat("File write open failed b/c err %d", failure->error_code));
        return false;
    }
    Log::debug(sformat("Wrote %s file to %s", target.c_str(), to_std(file_path).c_str()));
    return true;
}

void DataStore::save_state_to_files() {
    save_to_json_file("sensordata", data, m_paths.sensordata_file());
    save_to_json_file("settings", settings, m_paths.settings_file());
}