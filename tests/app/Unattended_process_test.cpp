// The built app as a wall device lives: nobody touches it for days, the power goes, the clock is
// set late, the disk fills.
#include "support/AppRun.h"
#include "support/TestSupport.h"
#include "support/UdpPeer.h"
#include "support/Waits.h"

#include "platform/WallClockWatch.h"
#include "singletons/SeriesStore.h"
#include "singletons/StateFiles.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QUdpSocket>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

// Binding to port 0 lets the system choose a free port. The socket closes on return, which frees
// the number for the app to bind. 0 tells of a failed bind, since a bound socket never has port 0.
quint16 free_udp_port() {
    QUdpSocket probe;
    if (!probe.bind(QHostAddress::LocalHost, 0))
        return 0;
    return probe.localPort();
}

// The timestamps of one series of the app's sensordata.json; none when it has no such series.
std::vector<double> stored_timestamps(const QString& data_dir, const std::string& type,
                                      const std::string& key, bool* every_stamp_valid = nullptr) {
    // read_all is given the parser's padding, which lies past the end of `bytes`, so bytes.size()
    // is still the length of the JSON alone. A file that can't be read or parsed gives the same
    // empty list as a missing series and leaves *every_stamp_valid as the caller set it; a caller
    // that relies on the flag must start it at false.
    std::string bytes;
    SeriesStore found;
    if (StateFiles::read_all(data_dir + QStringLiteral("/sensordata.json"), bytes,
                             SeriesStore::parse_padding()) != StateFiles::ReadStatus::Read ||
        SeriesStore::parse(bytes.data(), bytes.size(), found) != SeriesStore::ParseResult::Parsed)
        return {};
    // The check covers each point of the whole record, not only the series asked for, so a bad
    // stamp stored under another key shows too. A record without points counts as valid, hence the
    // callers' own check of the number of stamps.
    if (every_stamp_valid) {
        *every_stamp_valid = true;
        for (const auto& [name, map] : found.maps)
            for (const auto& [series_key, series] : map)
                for (size_t i = 0; i < series.points.size(); ++i)
                    if (!WallClockWatch::is_valid_time(qint64(series.points.timestamp(i))))
                        *every_stamp_valid = false;
    }
    const series_storage::SeriesMap* map = found.find_map(type);
    if (!map || map->find(key) == map->end())
        return {};
    const series_storage::Points& points = map->find(key)->second.points;
    std::vector<double> stamps;
    for (size_t i = 0; i < points.size(); ++i)
        stamps.push_back(points.timestamp(i));
    return stamps;
}

// Nobody touches the device after its start, readings keep coming, and five minutes of the app's
// clock later the power goes: the files hold all but the last save interval.
TEST(Unattended, PowerCutLosesAtMostOneSaveInterval) {
    // The run lasts two and a half save intervals: saves fall due at about 2 s and 4 s, and the
    // kill at 5 s comes between two of them.
    constexpr int SCALE = 60;        // an app minute a real second
    constexpr int SAVE_MS = 2000;    // 120 s of the app's clock
    constexpr int RUN_MS = 5 * 1000; // five minutes of the app's clock
    const quint16 port = free_udp_port();
    ASSERT_NE(port, 0);
    AppRun run({QStringLiteral("--time-scale"), QString::number(SCALE),
                QStringLiteral("--save-interval"), QString::number(SAVE_MS / 1000.0),
                QStringLiteral("--udp-port"), QString::number(port)});
    ASSERT_TRUE(run.app.waitForStarted(kProcessWait)) << run.app.errorString().toStdString();
    // A datagram sent before the app has bound its port would be lost, and with no ACK to answer
    // the chain of readings would never begin.
    ASSERT_TRUE(run.wait_for("UDP server listening")) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("Saving every 2 s")) << run.output.toStdString();

    // Each acknowledged reading is followed by the next, and the real time of each answer kept.
    UdpPeer sensor;
    QElapsedTimer since_start;
    std::vector<qint64> acked_at_ms;
    long sent = 1;
    // The reading carries no timestamp field, so the app has to stamp it from its own clock.
    auto reading = [](long i) {
        return "t,1,unattended," + QByteArray::number(qlonglong(i)) + "\n";
    };
    // Runs from the event loop, so readings flow only while the test waits in qWaitFor. Entry k of
    // acked_at_ms, counted from 0, is the time of the answer to reading k + 1.
    sensor.answer_with([&](const UdpPeer::Datagram& datagram) -> QByteArray {
        if (datagram.data != "ACK\n")
            return {};
        acked_at_ms.push_back(since_start.elapsed());
        return reading(++sent);
    });
    since_start.start();
    ASSERT_TRUE(sensor.send(reading(sent), port));
    // The time that passes without a touch is the point of the test; it is bounded by itself.
    (void)QTest::qWaitFor([&] { return since_start.elapsed() >= RUN_MS; }, RUN_MS + kNetWait);
    ::kill(pid_t(run.app.processId()), SIGKILL);
    // SIGKILL can't be caught, so the app gets no final save: the files hold only what its
    // periodic saves had written by now.
    const qint64 killed_at_ms = since_start.elapsed();
    ASSERT_TRUE(run.app.waitForFinished(kAppWait));
    // With few answers must_hold could come out as 0, and the comparison below would pass on an
    // empty record.
    ASSERT_GT(acked_at_ms.size(), 20u);

    // Readings acknowledged before the last save interval (and the save's own time) are kept.
    const qint64 kept_before_ms = killed_at_ms - SAVE_MS - 1000;
    // Killed at 5,010 ms, the limit is 5,010 - 2,000 - 1,000 = 2,010 ms: a reading answered at
    // 1,900 ms must be in the file, one answered at 2,500 ms may be lost.
    const long must_hold = long(std::count_if(acked_at_ms.begin(), acked_at_ms.end(),
                                              [&](qint64 t) { return t < kept_before_ms; }));
    // The datagram's short type t is stored in the temperature map, under a key made of the uuid,
    // an underscore and the sensor code.
    const std::vector<double> stamps =
        stored_timestamps(run.data_dir(), "temperature", "unattended_1");
    // A lower bound only: a save that ended shortly before the kill keeps more readings than must
    // be held.
    EXPECT_GE(long(stamps.size()), must_hold) << "of " << acked_at_ms.size() << " readings\n"
                                              << run.output.toStdString();
    EXPECT_TRUE(QFile::exists(run.data_dir() + QStringLiteral("/settings.json")));
}

// libfaketime, where installed, sets the clock the app reads; the ticks keep real time.
const char* const FAKETIME_LIBRARY = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

// Two readings without a timestamp reach the app while its clock stands at 1970. They must be
// held, then recorded with real times once the clock file changes, and the final save at SIGTERM
// puts them where the test can read them.
TEST(Unattended, ClockAt1970StampsNothingUntilItIsSet) {
    if (!QFile::exists(QString::fromLatin1(FAKETIME_LIBRARY)))
        GTEST_SKIP() << "libfaketime is not installed (Debian package faketime; scripts/setup)";
    QTemporaryDir home;
    const QString clock_file = home.filePath(QStringLiteral("clock"));
    ASSERT_TRUE(write_file(clock_file, "1970-01-01 00:00:00\n"));
    const quint16 port = free_udp_port();
    ASSERT_NE(port, 0);
    AppRun::Options faked;
    // The clock file is looked at again after a second, so rewriting it sets the clock of the
    // running app. The monotonic clock is left real, or the app's timers would stand still with
    // the faked time. UTC makes the log show the very time written in the file, and the last
    // option lets a build with AddressSanitizer start although another library is preloaded ahead
    // of its runtime.
    faked.environment = {QStringLiteral("LD_PRELOAD=") + QString::fromLatin1(FAKETIME_LIBRARY),
                         QStringLiteral("FAKETIME_TIMESTAMP_FILE=") + clock_file,
                         QStringLiteral("FAKETIME_CACHE_DURATION=1"),
                         QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC=1"),
                         QStringLiteral("TZ=UTC"),
                         QStringLiteral("ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0")};
    AppRun run({QStringLiteral("--udp-port"), QString::number(port)}, home.path(), faked);
    ASSERT_TRUE(run.app.waitForStarted(kProcessWait)) << run.app.errorString().toStdString();
    ASSERT_TRUE(run.wait_for("UDP server listening")) << run.output.toStdString();
    // Shows that the preloaded library is at work; without it the app would run on the real time
    // and nothing would be held. An absolute time in the clock file stands still, so a slow start
    // reads 00:00:00 too.
    ASSERT_TRUE(run.output.contains("00:00:00 - ")) << run.output.toStdString();

    UdpPeer sensor;
    ASSERT_TRUE(sensor.send("t,1,early,21.5\n", port));
    ASSERT_TRUE(run.wait_for("readings without a timestamp are held until it is set"))
        << run.output.toStdString();
    ASSERT_TRUE(sensor.send("t,1,early,23.5\n", port));
    // The second reading must have its answer before the clock moves: one that came after would be
    // stamped at once and would not test the holding.
    ASSERT_TRUE(sensor.wait_for(2));

    // The time service sets the clock.
    const qint64 set_at = QDateTime::currentSecsSinceEpoch();
    // An offset of zero: from the next look at the file the app sees the real time.
    ASSERT_TRUE(write_file(clock_file, "+0\n"));
    ASSERT_TRUE(run.wait_for("held readings are recorded")) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("The wall clock is set")) << run.output.toStdString();
    EXPECT_EQ(run.output.count("The wall clock stepped ahead by"), 1) << run.output.toStdString();

    ::kill(pid_t(run.app.processId()), SIGTERM);
    ASSERT_TRUE(run.app.waitForFinished(kAppWait));
    run.read_output();
    EXPECT_EQ(run.app.exitCode(), 0) << run.output.toStdString();
    // Starts false because stored_timestamps leaves it alone when the file can't be read.
    bool all_valid = false;
    const std::vector<double> stamps =
        stored_timestamps(run.data_dir(), "temperature", "early_1", &all_valid);
    ASSERT_EQ(stamps.size(), 2u) << run.output.toStdString();
    EXPECT_TRUE(all_valid);
    // The readings came in before the clock was set, so their stamps may lie up to kAppWait
    // (milliseconds, here as whole seconds) before set_at. A stamp from 1970 falls far below that
    // bound.
    for (const double stamp : stamps) {
        EXPECT_GE(stamp, double(set_at - kAppWait / 1000));
        EXPECT_LE(stamp, double(QDateTime::currentSecsSinceEpoch()));
    }
    EXPECT_LE(stamps[0], stamps[1]);
}

// Whether this process may mount a tmpfs of its own: root, with unshare at hand.
QString private_mounts_unavailable() {
    // Gives the reason why not, or an empty string when the mount works. Being root is not enough,
    // as a container may forbid mounts, so the same kind of mount is tried for real. It lives in
    // the namespace of the short-lived shell and leaves the system's own /mnt as it was.
    if (::geteuid() != 0)
        return QStringLiteral("a private mount namespace needs root");
    QProcess unshare;
    unshare.start(QStringLiteral("unshare"),
                  {QStringLiteral("-m"), QStringLiteral("--propagation"), QStringLiteral("private"),
                   QStringLiteral("sh"), QStringLiteral("-c"),
                   QStringLiteral("mount -t tmpfs -o size=64k zelvo-probe /mnt")});
    // A missing unshare program never starts, which makes waitForFinished return false, so that
    // case gives a reason as well.
    if (!unshare.waitForFinished(kProcessWait) || unshare.exitCode() != 0)
        return QStringLiteral("unshare -m cannot mount a tmpfs here: ") +
               QString::fromLocal8Bit(unshare.readAllStandardError()).trimmed();
    return {};
}

// The app starts with no block left in its data directory and is asked to quit. Its final save
// must fail, name the file and the cause, and turn into the exit status.
TEST(Unattended, FullDiskAtQuitExitsNonZeroNamingTheWrite) {
    if (const QString reason = private_mounts_unavailable(); !reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    QTemporaryDir home;
    const QString data_dir = home.filePath(QStringLiteral("data/zelvo"));
    ASSERT_TRUE(QDir().mkpath(data_dir));
    // A small tmpfs over the data directory, filled to the last block before the app starts.
    const QString fill =
        QStringLiteral("mount -t tmpfs -o size=256k zelvo-full \"$0\" && mkdir \"$0/logs\" && "
                       "{ dd if=/dev/zero of=\"$0/filler\" bs=4k 2>/dev/null; exec \"$@\"; }");
    AppRun::Options on_a_full_disk;
    // The shell takes data_dir as $0 and the app's command line as "$@". The logs directory is
    // made while there is still room. dd ends with an error when the disk is full, so a semicolon
    // and not && comes before exec. exec puts the app in the shell's place under the same process
    // id, so the SIGTERM below reaches the app itself.
    on_a_full_disk.wrapper = {QStringLiteral("unshare"),
                              QStringLiteral("-m"),
                              QStringLiteral("--propagation"),
                              QStringLiteral("private"),
                              QStringLiteral("sh"),
                              QStringLiteral("-c"),
                              fill,
                              data_dir};
    AppRun run({QStringLiteral("--udp-port"), QString::number(free_udp_port())}, home.path(),
               on_a_full_disk);
    ASSERT_TRUE(run.app.waitForStarted(kProcessWait)) << run.app.errorString().toStdString();
    ASSERT_TRUE(run.wait_for("Opened the start scene")) << run.output.toStdString();

    ::kill(pid_t(run.app.processId()), SIGTERM);
    ASSERT_TRUE(run.app.waitForFinished(kAppWait));
    // The tmpfs is mounted in the app's private namespace, where the test can't look at the files;
    // the output and the exit status are all it has to judge by.
    run.read_output();
    EXPECT_EQ(run.app.exitStatus(), QProcess::NormalExit) << run.output.toStdString();
    EXPECT_EQ(run.app.exitCode(), 1) << run.output.toStdString();
    // The text comes from strerror, so it matches the system's own wording; 28 is the number of
    // ENOSPC on Linux.
    const std::string no_space = std::string(std::strerror(ENOSPC)) + " (err 28)";
    EXPECT_TRUE(run.output.contains(
        QByteArray::fromStdString("error - Could not save the sensordata file " +
                                  (data_dir + QStringLiteral("/sensordata.json")).toStdString() +
                                  ": the write failed: " + no_space)))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QByteArray::fromStdString(
        "error - The final save failed at the sensordata file: the write failed: " + no_space +
        "; quitting with exit status 1")))
        << run.output.toStdString();
    EXPECT_FALSE(run.output.contains("File write open failed")) << run.output.toStdString();
}

} // namespace
