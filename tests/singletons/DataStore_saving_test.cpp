#include "StoreFixture.h"

#include <QDir>
#include <QTest>

#include <cstring>
#include <deque>
#include <functional>

namespace {

// Holds the store's save jobs until the test runs them, so a test can change the record while
// a save is "being written".
class HeldSaveWorker final : public SaveWorker {
public:
    void start(std::function<void()> job) override { m_jobs.push_back(std::move(job)); }
    void wait_idle() override {
        while (run_next()) {
        }
    }
    bool run_next() {
        if (m_jobs.empty())
            return false;
        auto job = std::move(m_jobs.front());
        m_jobs.pop_front();
        job();
        ++m_ran;
        return true;
    }
    size_t held() const { return m_jobs.size(); }
    int ran() const { return m_ran; }

private:
    std::deque<std::function<void()>> m_jobs;
    int m_ran = 0;
};

struct SavingFixture : StoreFixture {
    HeldSaveWorker worker;
    DataStore& start_held() {
        DataStore& s = start();
        s.use_save_worker(worker);
        return s;
    }
    void frame() { loop.frame(1.0 / 60.0); }
    std::string wrote(const char* target, const QString& path) const {
        return sformat("Wrote %s file to %s", target, to_std(path).c_str());
    }
};

TEST(DataStoreSaving, TheFileHoldsTheSnapshotWhateverChangesWhileTheWriterRuns) {
    SavingFixture f;
    DataStore& store = f.start_held();
    const qint64 t = f.clock.unix_time();
    store.store_measurement("temperature", "kept", 1, 20.0, t - 60, false);
    store.store_measurement("temperature", "kept", 1, 21.0, t, false);
    store.store_measurement("energy", "cleared", 64, 5.0, t, false);
    edit_settings(store, [&](json& edited) { edited["done_questionnaires"] = 1; });
    const json data_then = f.record();
    const json settings_then = settings_json(store);

    LogCapture log(&f.clock);
    store.save_state_to_files();
    EXPECT_TRUE(store.is_saving());
    ASSERT_EQ(f.worker.held(), 1u);

    // New points, an overwritten one, a cleared sensor and a settings change, all after the
    // snapshot and before the writer runs.
    store.store_measurement("temperature", "kept", 1, 21.05, t + 10, false);
    store.store_measurement("temperature", "new", 1, 25.0, t + 10, false);
    store.clear_data("cleared");
    edit_settings(store, [&](json& edited) { edited["done_questionnaires"] = 2; });
    f.worker.run_next();

    EXPECT_EQ(f.read_json(f.sensordata_file()), data_then);
    EXPECT_EQ(f.read_json(f.settings_file()), settings_then);
    // The lines come on the frame loop, not from the worker.
    EXPECT_FALSE(log.contains("Wrote")) << log.dump();
    f.frame();
    EXPECT_TRUE(log.has(Log::Level::Debug, f.wrote("sensordata", f.sensordata_file())))
        << log.dump();
    EXPECT_TRUE(log.has(Log::Level::Debug, f.wrote("settings", f.settings_file()))) << log.dump();
    EXPECT_LT(log.matching("sensordata file")[0], log.matching("settings file")[0]);
    EXPECT_FALSE(store.is_saving());

    // The record in memory kept its changes, and the next save writes them.
    ASSERT_TRUE(store.series("temperature", "kept_1"));
    EXPECT_EQ(store.series("temperature", "kept_1")->values(),
              (std::vector<double>{20.0, 21.0, 21.05}));
    EXPECT_FALSE(store.series("energy", "cleared_64"));
    store.save_state_to_files();
    f.worker.run_next();
    f.frame();
    EXPECT_EQ(f.read_json(f.sensordata_file()), f.record());
    EXPECT_EQ(f.read_json(f.settings_file())["done_questionnaires"], 2);
}

TEST(DataStoreSaving, SavesAskedForDuringASaveBecomeOneMoreSave) {
    SavingFixture f;
    DataStore& store = f.start_held();
    const qint64 t = f.clock.unix_time();
    LogCapture log(&f.clock);
    store.store_measurement("water", "tap", 256, 1.0, t, false);
    store.save_state_to_files();
    store.store_measurement("water", "tap", 256, 2.0, t + 10, false);
    store.save_state_to_files();
    store.store_measurement("water", "tap", 256, 3.0, t + 20, false);
    store.save_state_to_files();
    EXPECT_EQ(f.worker.held(), 1u) << "one save at a time";

    f.worker.run_next();
    EXPECT_EQ(f.read_json(f.sensordata_file())["water"]["tap_256"]["values"], json::array({1.0}));
    f.frame(); // reports the first and starts the one more, from the state of now
    ASSERT_EQ(f.worker.held(), 1u);
    store.store_measurement("water", "tap", 256, 4.0, t + 30, false);
    f.worker.run_next();
    f.frame();
    EXPECT_EQ(f.read_json(f.sensordata_file())["water"]["tap_256"]["values"],
              json::array({1.0, 2.0, 3.0}));
    EXPECT_EQ(f.worker.ran(), 2);
    EXPECT_EQ(f.worker.held(), 0u);
    EXPECT_FALSE(store.is_saving());
    EXPECT_EQ(log.count(Log::Level::Debug, f.wrote("sensordata", f.sensordata_file())), 2u);

    // Frames with nothing to save start nothing.
    f.frame();
    EXPECT_EQ(f.worker.held(), 0u);
}

TEST(DataStoreSaving, QuitWaitsForTheRunningSaveThenSavesTheFinalState) {
    SavingFixture f;
    DataStore& store = f.start_held();
    const qint64 t = f.clock.unix_time();
    LogCapture log(&f.clock);
    store.store_measurement("temperature", "s", 1, 20.0, t, false);
    store.save_state_to_files();
    store.store_measurement("temperature", "s", 1, 22.0, t + 10, false);
    store.save_state_to_files(); // due after the running one
    store.set_highscore("bounce", 33);
    store.store_measurement("temperature", "s", 1, 24.0, t + 20, false);

    store.save_state_to_files_and_wait();
    EXPECT_EQ(f.worker.ran(), 1) << "the running save finished; the due one is the final one";
    EXPECT_EQ(f.worker.held(), 0u);
    EXPECT_FALSE(store.is_saving());
    EXPECT_EQ(f.read_json(f.sensordata_file()), f.record());
    EXPECT_EQ(f.read_json(f.settings_file())["highscores"]["bounce"], 33);
    // Both saves were reported, the running one first.
    EXPECT_EQ(log.count(Log::Level::Debug, f.wrote("sensordata", f.sensordata_file())), 2u)
        << log.dump();
    f.frame();
    EXPECT_EQ(f.worker.held(), 0u);
}

TEST(DataStoreSaving, AStoreThrownAwayDuringASaveStillWritesWhatWasAskedFor) {
    SavingFixture f;
    DataStore& store = f.start_held();
    const qint64 t = f.clock.unix_time();
    store.store_measurement("trash", "bin", 8, 1.0, t, false);
    store.save_state_to_files();
    store.store_measurement("trash", "bin", 8, 2.0, t + 10, false);
    store.save_state_to_files();
    const json last = f.record();
    f.store.reset();
    EXPECT_EQ(f.read_json(f.sensordata_file()), last);
    EXPECT_EQ(f.restart().data_record_json(), last);
}

TEST(DataStoreSaving, AFailedWriteIsReportedOnTheFrameLoopAndKeepsTheOldFile) {
    SavingFixture f;
    DataStore& store = f.start_held();
    store.save_state_to_files_and_wait();
    const QByteArray old_settings = read_file(f.settings_file());
    // The settings file's place is taken by a directory: its rename fails.
    ASSERT_TRUE(QFile::remove(f.settings_file()));
    ASSERT_TRUE(QDir().mkpath(f.settings_file()));
    store.store_measurement("voltage", "s", 1024, 3.9, f.clock.unix_time(), false);

    LogCapture log(&f.clock);
    store.save_state_to_files();
    f.worker.run_next();
    EXPECT_FALSE(log.contains(" - error - ")) << log.dump();
    f.frame();
    EXPECT_TRUE(log.has(Log::Level::Error,
                        "Could not save the settings file " + to_std(f.settings_file()) +
                            ": the rename failed: " + std::strerror(EISDIR) + " (err 21)"))
        << log.dump();
    EXPECT_EQ(log.matching(" - error - ").size(), 1u) << log.dump();
    // The data record was written all the same, before the settings.
    EXPECT_TRUE(log.has(Log::Level::Debug, f.wrote("sensordata", f.sensordata_file())));
    EXPECT_EQ(f.read_json(f.sensordata_file()), f.record());
    EXPECT_TRUE(QFileInfo(f.settings_file()).isDir());
    EXPECT_FALSE(old_settings.isEmpty());
    EXPECT_EQ(f.data_dir_entries(), QStringList({"sensordata.json", "settings.json"}));
}

// A flash card is not rewritten for nothing: the periodic save writes unless neither record
// changed since the last save that wrote both files whole.
TEST(DataStoreSaving, APeriodicSaveIsSkippedOnlyWhenNeitherRecordChanged) {
    struct Case {
        const char* change;
        std::function<void(DataStore&, qint64)> make;
        bool saves;
    };
    const Case cases[] = {
        {"nothing", [](DataStore&, qint64) {}, false},
        {"a reading",
         [](DataStore& s, qint64 t) { s.store_measurement("water", "tap", 256, 2.0, t, false); },
         true},
        {"a cleared sensor", [](DataStore& s, qint64) { s.clear_data("tap"); }, true},
        {"a settings member", [](DataStore& s, qint64) { s.settings().set_quiz_credits(3); }, true},
        {"a sensor's record",
         [](DataStore& s, qint64) { set_sensor_member(s, "tap", "name", "kitchen"); }, true},
        {"a member set to what it holds",
         [](DataStore& s, qint64) { s.settings().set_uuid(s.settings().uuid()); }, false},
    };
    for (const Case& c : cases) {
        SavingFixture f;
        DataStore& store = f.start_held();
        store.set_save_interval_override(10);
        store.store_measurement("water", "tap", 256, 1.0, f.clock.unix_time(), false);
        f.run(10.5);
        ASSERT_EQ(f.worker.held(), 1u) << c.change;
        f.worker.run_next();
        f.frame();
        const QByteArray data_then = read_file(f.sensordata_file());

        c.make(store, f.clock.unix_time());
        f.run(10);
        EXPECT_EQ(f.worker.held(), c.saves ? 1u : 0u) << c.change;
        f.worker.wait_idle();
        f.frame();
        if (!c.saves) {
            EXPECT_EQ(read_file(f.sensordata_file()), data_then) << c.change;
        }
        EXPECT_EQ(f.read_json(f.sensordata_file()), f.record()) << c.change;
        EXPECT_EQ(f.read_json(f.settings_file()), settings_json(store)) << c.change;
    }
}

TEST(DataStoreSaving, APeriodicSaveIsNotSkippedAfterAFailedOneNorForAChangeDuringTheWrite) {
    SavingFixture f;
    DataStore& store = f.start_held();
    store.set_save_interval_override(10);
    // The settings file's place is taken by a directory: the first save fails at its rename.
    ASSERT_TRUE(QDir().mkpath(f.settings_file()));
    f.run(10.5);
    ASSERT_EQ(f.worker.held(), 1u);
    f.worker.run_next();
    f.frame();
    ASSERT_TRUE(QDir().rmdir(f.settings_file()));
    f.run(10);
    ASSERT_EQ(f.worker.held(), 1u) << "nothing changed, but the last save failed";

    // A reading recorded while the save is being written is not in that save.
    store.store_measurement("trash", "bin", 8, 2.0, f.clock.unix_time(), false);
    f.worker.run_next();
    f.frame();
    f.run(10);
    ASSERT_EQ(f.worker.held(), 1u) << "the reading came after the snapshot";
    f.worker.run_next();
    f.frame();
    EXPECT_EQ(f.read_json(f.sensordata_file()), f.record());
    EXPECT_EQ(f.read_json(f.settings_file()), settings_json(store));
    f.run(10);
    EXPECT_EQ(f.worker.held(), 0u);
}

// The store's own worker thread, with the frame loop recording on while it writes.
TEST(DataStoreSaving, TheOwnWorkerThreadWritesTheSnapshotWhileReadingsGoOn) {
    StoreFixture f;
    DataStore& store = f.start();
    qint64 t = f.clock.unix_time() - 100000;
    // Enough points to span several chunks, so the writer is still busy as readings come.
    for (int i = 0; i < 20000; ++i)
        store.store_measurement("energy", "meter", 64, double(i % 7), t += 10, false);
    const json then = f.record();
    store.save_state_to_files();
    for (int i = 0; i < 2000; ++i) {
        store.store_measurement("energy", "meter", 64, 100.0 + i, t += 10, false);
        if (i == 1000)
            store.clear_data("meter");
    }
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            f.loop.frame(0.0);
            return !store.is_saving();
        },
        30000));
    EXPECT_EQ(f.read_json(f.sensordata_file()), then);
}

} // namespace
