#pragma once

#include "platform/Clock.h"
#include "platform/FrameLoop.h"
#include "platform/HttpsClient.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/ProjectSettings.h"
#include "platform/Random.h"
#include "singletons/DataStore.h"
#include "singletons/ResearchUploader.h"
#include "singletons/SensorManager.h"
#include "singletons/Services.h"

#include <QNetworkAccessManager>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Captures every printed log line while alive; logging is on with debug lines.
class LogCapture {
public:
    explicit LogCapture(const Clock* clock = nullptr, bool file_logging = true, bool debug = true);
    ~LogCapture();

    const std::vector<std::string>& lines() const { return m_lines; }
    // Lines whose text contains `fragment`.
    std::vector<std::string> matching(const std::string& fragment) const;
    bool contains(const std::string& fragment) const { return !matching(fragment).empty(); }
    // Lines of "HH:MM:SS - level - message" form with exactly this level and message.
    bool has(Log::Level level, const std::string& message) const;
    size_t count(Log::Level level, const std::string& message) const;
    void clear() { m_lines.clear(); }
    std::string dump() const;

private:
    std::vector<std::string> m_lines;
};

// A temporary data directory with the paths of a fresh installation.
struct TempPaths {
    QTemporaryDir dir;
    Paths paths{dir.path() + QStringLiteral("/data"), dir.path() + QStringLiteral("/config")};
    TempPaths() { paths.ensure_dirs(); }
};

// Fresh services on a fake clock, built as main builds them. start() runs the start-up order;
// a test may first write state files into `paths`. No receiver: a test that needs one builds it
// on a port of its own.
struct TestServices : Services {
    FakeClock clock;
    FrameLoop loop;
    TempPaths temp;
    const Paths& paths = temp.paths;
    Random random{42};
    // No hosts unless a test sets them before start(): nothing leaves the machine.
    ProjectSettings project;
    QNetworkAccessManager network;
    // The uploader is not handed to the store: its daily check uploads only where a test asks.

    TestServices();
    ~TestServices();
    // Builds and starts DataStore and SensorManager (in that order), and the HTTPS services.
    void start();
    // Builds and starts the DataStore alone.
    DataStore& start_store();
    // Throws the services away and starts them again over the same files: a restart.
    void restart();

    // Moves the clock and runs frames of `step` seconds until `seconds` have passed.
    void run(double seconds, double step = 1.0 / 60.0);
    // Runs frames (without moving the clock) until the store's saves are written and reported;
    // false when they are not within the bound.
    bool wait_for_saves(int bound_ms = 20000);
};

// A sensor's record as the store holds it; null when it has none.
json sensor_record(const DataStore& store, const std::string& uuid);
// Sets one member of a sensor's record through the store, as a settings file may hold it: a
// sensor without a record gets one with that member alone.
void set_sensor_member(DataStore& store, const std::string& uuid, const std::string& key,
                       const json& value);

// Moves the clock and runs frames of `step` seconds until `seconds` have passed.
void run_frames(FakeClock& clock, FrameLoop& loop, double seconds, double step = 1.0 / 60.0);

// The settings record as the store holds it, member for member.
inline const nlohmann::json& settings_json(const DataStore& store) {
    return store.settings().as_json();
}
// Puts in place what a settings file could hold: `edit` changes a copy of the whole record,
// which then replaces the store's.
void edit_settings(DataStore& store, const std::function<void(nlohmann::json&)>& edit);

// Reads a whole file (empty when missing).
QByteArray read_file(const QString& path);
bool write_file(const QString& path, const QByteArray& bytes);
