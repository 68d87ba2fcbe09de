// The built app on a record of several MB, saving back to back off the frame loop, killed with
// SIGKILL at seeded random moments of its saves and started again, a few dozen times in all
// (a few seeds of a few kills each, so that every case stays short). Every
// start must find each state file whole: the old or a new version of it, never a mix, never a
// part, and no temporary file left once the app is up.
#include "support/AppRun.h"
#include "support/TestSupport.h"
#include "support/UdpPeer.h"
#include "support/Waits.h"
#include "support/YearRecord.h"

#include "singletons/StateFiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QUdpSocket>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include <sys/stat.h>

namespace {

constexpr long RECORD_POINTS = 180'000; // about 6.6 MB of sensordata.json: a save of some 300 ms
constexpr int KILLS = 4;
constexpr qint64 RECORD_END = 1'700'000'000;
// The probe sensor's reading i is the value i at PROBE_START + 60 i: each is appended, so a
// version of the record is told by how many of them it holds.
constexpr qint64 PROBE_START = RECORD_END + 60;
const char* const PROBE_KEY = "crash-probe_1";
const char* const INSTALLATION = "c0ffee0123456789";

QByteArray probe_reading(long i) {
    return "t,1,crash-probe," + QByteArray::number(qlonglong(i)) + "," +
           QByteArray::number(PROBE_START + 60 * i) + "\n";
}

QStringList temporaries(const QString& dir) {
    return QDir(dir).entryList({QStringLiteral("*.tmp-*")}, QDir::Files | QDir::Hidden);
}

// Like QTest::qWaitFor, but looks every 0.2 ms rather than every 10: a save of the optimised
// build takes some 40 ms, and the kills must fall inside it. Events are processed meanwhile,
// so the probe keeps sending.
bool closely_wait_for(const std::function<bool()>& done, int bound_ms) {
    QDeadlineTimer deadline(bound_ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// The file's inode, 0 while there is none.
ino_t file_inode(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// A state file as the next start will find it: how many probe readings it holds, or what is
// wrong with it.
struct Found {
    long readings = 0;
    std::string problem;
};

std::string same_points(const series_storage::Points& a, const series_storage::Points& b) {
    if (a.size() != b.size())
        return std::to_string(a.size()) + " points instead of " + std::to_string(b.size());
    for (size_t i = 0; i < a.size(); ++i)
        if (a.timestamp(i) != b.timestamp(i) || a.value(i) != b.value(i))
            return "point " + std::to_string(i) + " differs";
    return {};
}

// The generated record, unchanged but for the probe's first readings, `least` to `most` of them.
Found check_data(const QString& path, const SeriesStore& base, long least, long most) {
    std::string bytes;
    if (StateFiles::read_all(path, bytes, SeriesStore::parse_padding()) !=
        StateFiles::ReadStatus::Read)
        return {0, "sensordata.json cannot be read"};
    // The padding lies past the end of `bytes`.
    const size_t size = bytes.size();
    SeriesStore found;
    if (SeriesStore::parse(bytes.data(), size, found) != SeriesStore::ParseResult::Parsed)
        return {0, "sensordata.json (" + std::to_string(size) + " bytes) does not parse"};
    if (found.others != base.others)
        return {0, "sensordata.json has other top-level members or schema"};

    Found result;
    series_storage::SeriesMap* temperature = found.find_map("temperature");
    if (!temperature)
        return {0, "sensordata.json has no temperature map"};
    if (const auto probe = temperature->find(PROBE_KEY); probe != temperature->end()) {
        const series_storage::Points& points = probe->second.points;
        result.readings = long(points.size());
        for (size_t i = 0; i < points.size(); ++i)
            if (points.value(i) != double(i + 1) ||
                points.timestamp(i) != double(PROBE_START + 60 * qint64(i + 1)))
                return {0, "probe point " + std::to_string(i) + " is not reading " +
                               std::to_string(i + 1)};
        if (probe->second.members.value("uuid", "") != "crash-probe")
            return {0, "the probe series lost its uuid"};
        temperature->erase(probe);
    }
    if (found.maps.size() != base.maps.size())
        return {0, "sensordata.json has " + std::to_string(found.maps.size()) + " maps"};
    for (const auto& [type, series] : base.maps) {
        const series_storage::SeriesMap* map = found.find_map(type);
        if (!map || map->size() != series.size())
            return {0, "the series of " + type + " differ"};
        for (const auto& [key, expected] : series) {
            const auto it = map->find(key);
            if (it == map->end())
                return {0, type + "/" + key + " is missing"};
            if (it->second.members != expected.members || it->second.raw != expected.raw)
                return {0, type + "/" + key + " has other members"};
            if (const std::string differs = same_points(it->second.points, expected.points);
                !differs.empty())
                return {0, type + "/" + key + ": " + differs};
        }
    }
    if (result.readings < least || result.readings > most)
        result.problem = "sensordata.json holds " + std::to_string(result.readings) +
                         " probe readings, not " + std::to_string(least) + " to " +
                         std::to_string(most);
    return result;
}

// The settings written at the start, but for the lock's fill and the probe sensor's record,
// which has seen `least` to `most` readings.
Found check_settings(const QString& path, const json& written, long least, long most) {
    std::string bytes;
    if (StateFiles::read_all(path, bytes) != StateFiles::ReadStatus::Read)
        return {0, "settings.json cannot be read"};
    json found = json::parse(bytes, nullptr, false);
    if (found.is_discarded() || !found.is_object())
        return {0, "settings.json (" + std::to_string(bytes.size()) + " bytes) does not parse"};
    Found result;
    json sensors = found.value("sensors", json::object());
    if (sensors.contains("crash-probe")) {
        const double last = sensors["crash-probe"].value("last_recvd_timestamp", 0.0);
        result.readings = long(std::llround((last - double(PROBE_START)) / 60.0));
        sensors.erase("crash-probe");
    }
    found.erase("sensors");
    found.erase("elapsed_blocked_play_time");
    json expected = written;
    expected.erase("sensors");
    expected.erase("elapsed_blocked_play_time");
    if (found != expected || !sensors.empty())
        return {0, "settings.json differs from the one written:\n" + found.dump(2)};
    if (result.readings < least || result.readings > most)
        result.problem = "settings.json has seen " + std::to_string(result.readings) +
                         " probe readings, not " + std::to_string(least) + " to " +
                         std::to_string(most);
    return result;
}

class CrashConsistency : public ::testing::TestWithParam<unsigned> {};

TEST_P(CrashConsistency, EveryStartFindsTheOldOrTheNewFileAfterKillsDuringSaves) {
    QElapsedTimer took;
    took.start();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString data_dir = home.path() + QStringLiteral("/data/zelvo");
    ASSERT_TRUE(QDir().mkpath(data_dir));
    const QString data_path = data_dir + QStringLiteral("/sensordata.json");
    const QString settings_path = data_dir + QStringLiteral("/settings.json");

    const SeriesStore base = year_record::make(RECORD_END, RECORD_POINTS);
    json settings = DataStore::default_settings(RECORD_END);
    settings["uuid"] = INSTALLATION;
    {
        TestServices services;
        DataStore& writer = services.start_store();
        ASSERT_TRUE(writer.save_to_json_file("sensordata", base, data_path));
        ASSERT_TRUE(writer.save_to_json_file("settings", settings, settings_path));
    }
    const double record_mb = double(QFileInfo(data_path).size()) / 1e6;
    ASSERT_GT(record_mb, 5.0);

    quint16 port = 0;
    {
        QUdpSocket probe;
        ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
        port = probe.localPort();
    }
    // Saves back to back: one is asked for every 250 ms of frames and each takes longer; the
    // first waits for readings.
    const QStringList arguments = {QStringLiteral("--save-interval"), QStringLiteral("0.25"),
                                   QStringLiteral("--udp-port"), QString::number(port)};

    // The probe sends its next reading as each ACK comes back.
    UdpPeer sensor;
    long next = 1;
    long sent = 0;
    long acked = 0;
    sensor.answer_with([&](const UdpPeer::Datagram& datagram) -> QByteArray {
        if (datagram.data != "ACK\n")
            return {};
        ++acked;
        sent = next++;
        return probe_reading(sent);
    });

    std::mt19937 random(GetParam());
    std::uniform_real_distribution<double> fraction(0.0, 1.0);
    long data_readings = 0;
    long settings_readings = 0;
    int caught_mid_save = 0;
    int new_versions = 0;
    QStringList stale;

    for (int kill = 0; kill <= KILLS; ++kill) {
        SCOPED_TRACE("start " + std::to_string(kill));
        AppRun run(arguments, home.path());
        ASSERT_TRUE(run.app.waitForStarted(kProcessWait)) << run.app.errorString().toStdString();
        ASSERT_TRUE(run.wait_for("UDP server listening")) << run.output.toStdString();
        // The readings the record lost with the kill are sent again, from before the first
        // save, so that a save that ends holds readings its start did not have.
        next = data_readings + 1;
        sent = next++;
        ASSERT_TRUE(sensor.send(probe_reading(sent), port));

        ASSERT_TRUE(run.wait_for("Opened the start scene")) << run.output.toStdString();
        for (const char* refusal :
             {"Failed to parse", "Incompatible schema", "Kept the refused", "keep the refused"})
            EXPECT_FALSE(run.output.contains(refusal)) << run.output.toStdString();
        for (const QString& name : stale)
            EXPECT_FALSE(QFile::exists(data_dir + QLatin1Char('/') + name))
                << name.toStdString() << " outlived the start";

        if (kill == KILLS) {
            // The last run quits: its final save waits, and holds every reading acknowledged.
            const long before = acked;
            ASSERT_TRUE(QTest::qWaitFor([&] { return acked >= before + 5; }, kAppWait));
            const long stored_at_least = data_readings + (acked - before);
            ::kill(pid_t(run.app.processId()), SIGTERM);
            ASSERT_TRUE(run.app.waitForFinished(kAppWait));
            run.read_output();
            EXPECT_EQ(run.app.exitStatus(), QProcess::NormalExit) << run.output.toStdString();
            EXPECT_EQ(run.app.exitCode(), 0);
            EXPECT_TRUE(temporaries(data_dir).isEmpty())
                << temporaries(data_dir).join(' ').toStdString();
            const Found data = check_data(data_path, base, stored_at_least, sent);
            EXPECT_EQ(data.problem, "");
            const Found last =
                check_settings(settings_path, settings, data.readings, data.readings);
            EXPECT_EQ(last.problem, "");
            break;
        }

        // A save is under way while its data file's temporary exists (the settings file's
        // comes at its end), and has ended once a new settings file is renamed into place: a
        // new inode, in every build (the line a save prints is a debug line). Saves are asked
        // for every 250 ms of frames; a short one leaves a pause before the next.
        const auto data_temporary_size = [&]() -> qint64 {
            const QStringList names =
                temporaries(data_dir).filter(QRegularExpression(QStringLiteral("^sensordata")));
            return names.isEmpty() ? -1
                                   : QFileInfo(data_dir + QLatin1Char('/') + names.first()).size();
        };
        const auto save_ended = [&] {
            const ino_t before = file_inode(settings_path);
            return closely_wait_for([&] { return file_inode(settings_path) != before; }, kAppWait);
        };
        // Every other kill falls in the second save of its run, once the first has ended: half
        // the kills find a new version, by design rather than by chance.
        if (kill % 2 == 1) {
            ASSERT_TRUE(save_ended()) << run.output.toStdString();
        }
        // The kill falls while the data file is being written, once its temporary holds a
        // seeded share of the record: inside a save on a fast machine as on a slow one.
        const qint64 kill_at = qint64(fraction(random) * double(QFileInfo(data_path).size()));
        ASSERT_TRUE(closely_wait_for([&] { return data_temporary_size() >= kill_at; }, kAppWait))
            << run.output.toStdString();
        ASSERT_EQ(run.app.state(), QProcess::Running) << run.output.toStdString();
        ::kill(pid_t(run.app.processId()), SIGKILL);
        ASSERT_TRUE(run.app.waitForFinished(kAppWait));
        EXPECT_EQ(run.app.exitStatus(), QProcess::CrashExit);

        stale = temporaries(data_dir);
        if (!stale.isEmpty())
            ++caught_mid_save;
        const Found data = check_data(data_path, base, data_readings, sent);
        ASSERT_EQ(data.problem, "") << "killed at " << kill_at << " bytes into a save";
        const Found kept =
            check_settings(settings_path, settings, settings_readings, data.readings);
        ASSERT_EQ(kept.problem, "") << "killed at " << kill_at << " bytes into a save";
        if (data.readings > data_readings)
            ++new_versions;
        data_readings = data.readings;
        settings_readings = kept.readings;
    }
    EXPECT_TRUE(QDir(data_dir).entryList({QStringLiteral("*.refused")}).isEmpty());
    // Nearly every moment of a run is inside a save, and half the kills come after one has
    // ended: kills that all miss the saves, or that never leave a new version, test nothing.
    EXPECT_GE(caught_mid_save, KILLS / 2);
    EXPECT_GE(new_versions, KILLS / 4);
    std::printf("record %.1f MB, %d kills: %d caught mid-save (a temporary file left), %d left a "
                "new version and %d the old one; %ld probe readings kept, %.1f s\n",
                record_mb, KILLS, caught_mid_save, new_versions, KILLS - new_versions,
                data_readings, double(took.elapsed()) / 1000.0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, CrashConsistency, ::testing::Values(16u, 17u, 18u, 19u, 20u, 21u));

} // namespace
