#pragma once

#include "support/TestSupport.h"
#include "Text.h"

#include <QDir>

#include <memory>

// A DataStore on a fake clock over a temporary data directory, without the sensor registry.
struct StoreFixture {
    FakeClock clock;
    FrameLoop loop;
    TempPaths temp;
    const Paths& paths = temp.paths;
    Random random{42};
    std::unique_ptr<DataStore> store;

    DataStore& start() {
        store = std::make_unique<DataStore>(clock, loop, paths, random);
        store->start();
        return *store;
    }
    // A restart over the same files.
    DataStore& restart() {
        store.reset();
        return start();
    }
    void run(double seconds, double step = 0.05) { run_frames(clock, loop, seconds, step); }

    QString settings_file() const { return paths.settings_file(); }
    QString sensordata_file() const { return paths.sensordata_file(); }
    json read_json(const QString& path) const { return json::parse(read_file(path).toStdString()); }
    // Every entry of the data directory but logs/.
    QStringList data_dir_entries() const {
        QStringList names = QDir(paths.data_dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                             QDir::Hidden);
        names.removeAll(QStringLiteral("logs"));
        return names;
    }
};
