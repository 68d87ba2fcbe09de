#pragma once

#include "platform/Text.h"
#include "support/TestSupport.h"

#include <QDir>

// A DataStore on a fake clock over a temporary data directory, without the sensor registry.
struct StoreFixture : TestServices {
    // Only the store: these tests judge it alone.
    DataStore& start() { return start_store(); }
    // A restart over the same files.
    DataStore& restart() {
        store.reset();
        return start();
    }
    void run(double seconds, double step = 0.05) { TestServices::run(seconds, step); }

    QString settings_file() const { return paths.settings_file(); }
    QString sensordata_file() const { return paths.sensordata_file(); }
    // The data record in its file form.
    json record() const { return store->data_record_json(); }
    json read_json(const QString& path) const { return json::parse(read_file(path).toStdString()); }
    // Every entry of the data directory but logs/, pipes included.
    QStringList data_dir_entries() const {
        QStringList names =
            QDir(paths.data_dir())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        names.removeAll(QStringLiteral("logs"));
        return names;
    }
};
