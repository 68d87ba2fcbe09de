// The monitor at rest, as a wall device runs it: the built app on the offscreen platform with the
// software renderer at 800x480, a year of history, ten sensors reporting once a minute. Measured
// from outside the process: its share of a core, its threads, its start, and the longest time
// between two frames (saves included); then the same on a quarter of a core (a cgroup quota);
// then at night, started at 23:30 local time through libfaketime.
#include "Household.h"
#include "Report.h"
#include "support/AppEnvironment.h"
#include "support/YearRecord.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QUdpSocket>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int MEASURE_MS = 20000;
constexpr int SETTLE_MS = 4000;
constexpr int SENSORS = 10;
// A day of the app's clock in ten real seconds, so that its day report (the longest frame
// interval) comes within the measurement; frames and timers keep real time.
constexpr int TIME_SCALE = 8640;
const char* const FAKETIME_LIBRARY = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

// A cgroup of this run's own: two benches at once must not share (nor remove) one.
QString cgroup() {
    return QStringLiteral("/sys/fs/cgroup/cpu/zelvo-idle-%1")
        .arg(QCoreApplication::applicationPid());
}

// CPU seconds of a process (or of one thread, through its task directory).
double cpu_seconds(const QString& stat_path) {
    QFile file(stat_path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = file.readAll();
    // Fields after the command name, which may hold blanks, in parentheses.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

QString thread_name(const QString& task) {
    QFile file(task + QStringLiteral("/comm"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

struct Run {
    double start_s = -1;
    double core_share = -1;
    double longest_frame_ms = -1;
    double longest_save_stall_ms = -1;
    // The longest frame interval of the days that began before the measurement (the start's).
    double first_day_frame_ms = -1;
    std::map<QString, std::pair<int, double>> threads; // name -> count, share of a core
    // What the app printed, for a look at what it did.
    QByteArray output;
};

// How one run differs from a day's on a whole core.
struct Setup {
    bool quarter_core = false;
    // Saves every 2 s (a year of history is written each time) instead of the settings' pace.
    bool saving = false;
    // The app's clock starts at this local time ("yyyy-MM-dd hh:mm:ss") and keeps real pace.
    QString faked_local_time;
    // Only the start is measured: the app quits once its screen is open.
    bool start_only = false;
};

std::optional<QString> quota_unavailable() {
    if (!QDir().mkpath(cgroup()))
        return QStringLiteral("no cgroup of our own at ") + cgroup();
    QFile period(cgroup() + QStringLiteral("/cpu.cfs_period_us"));
    QFile quota(cgroup() + QStringLiteral("/cpu.cfs_quota_us"));
    if (!period.open(QIODevice::WriteOnly) || period.write("100000") < 0 || !period.flush() ||
        !quota.open(QIODevice::WriteOnly) || quota.write("25000") < 0 || !quota.flush())
        return QStringLiteral("the cgroup's CPU quota cannot be set");
    return std::nullopt;
}

Run measure(const QString& app, const QString& home, const Setup& setup) {
    Run run;
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    const quint16 port = probe.localPort();
    probe.close();
    QProcess process;
    QProcessEnvironment env = app_environment(home);
    if (!setup.faked_local_time.isEmpty())
        insert_variables(env,
                         {QStringLiteral("LD_PRELOAD=") + QString::fromLatin1(FAKETIME_LIBRARY),
                          QStringLiteral("FAKETIME=@") + setup.faked_local_time,
                          QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC=1")});
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments = {QStringLiteral("--udp-port"), QString::number(port)};
    // A night keeps the clock's pace: it must stay night for the measurement.
    if (setup.faked_local_time.isEmpty())
        arguments << QStringLiteral("--time-scale") << QString::number(TIME_SCALE)
                  << QStringLiteral("--day-report");
    if (setup.saving)
        arguments << QStringLiteral("--save-interval") << QStringLiteral("2");
    QElapsedTimer clock;
    clock.start();
    if (setup.quarter_core)
        process.start(
            QStringLiteral("sh"),
            QStringList{QStringLiteral("-c"),
                        QStringLiteral("echo $$ > %1/cgroup.procs && exec \"$@\"").arg(cgroup()),
                        QStringLiteral("sh"), app} +
                arguments);
    else
        process.start(app, arguments);
    QByteArray& output = run.output;
    auto wait_for = [&](const char* text, int bound_ms) {
        while (!output.contains(text) && clock.elapsed() < bound_ms &&
               process.state() != QProcess::NotRunning) {
            process.waitForReadyRead(50);
            output += process.readAll();
        }
        return output.contains(text);
    };
    if (!wait_for("Opened the start scene", 60000)) {
        std::fprintf(stderr, "the app did not open its screen:\n%s\n", output.constData());
        return run;
    }
    run.start_s = double(clock.elapsed()) / 1000.0;
    if (setup.start_only) {
        process.terminate();
        process.waitForFinished(60000);
        return run;
    }

    const QString proc = QStringLiteral("/proc/%1").arg(process.processId());
    QUdpSocket sensor;
    sensor.bind(QHostAddress::LocalHost, 0);
    // Each sensor once a minute, spread over the minute.
    qint64 next_reading_ms = clock.elapsed();
    int sent = 0;
    auto pump = [&](qint64 until_ms) {
        while (clock.elapsed() < until_ms) {
            if (clock.elapsed() >= next_reading_ms) {
                const QByteArray datagram = "t,1,idle-" + QByteArray::number(sent % SENSORS) + "," +
                                            QByteArray::number(20.0 + (sent % 7) * 0.5) + "\n";
                sensor.writeDatagram(datagram, QHostAddress::LocalHost, port);
                ++sent;
                next_reading_ms += 60000 / SENSORS;
            }
            process.waitForReadyRead(100);
            output += process.readAll();
        }
    };
    pump(clock.elapsed() + SETTLE_MS);
    std::map<QString, double> before;
    for (const QString& task :
         QDir(proc + QStringLiteral("/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        before[task] =
            cpu_seconds(proc + QStringLiteral("/task/") + task + QStringLiteral("/stat"));
    const double cpu0 = cpu_seconds(proc + QStringLiteral("/stat"));
    const qint64 t0 = clock.elapsed();
    pump(t0 + MEASURE_MS);
    const double wall = double(clock.elapsed() - t0) / 1000.0;
    run.core_share = (cpu_seconds(proc + QStringLiteral("/stat")) - cpu0) / wall;
    for (const QString& task :
         QDir(proc + QStringLiteral("/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString base = proc + QStringLiteral("/task/") + task;
        const double used = cpu_seconds(base + QStringLiteral("/stat")) - before[task];
        auto& [count, share] = run.threads[thread_name(base)];
        ++count;
        share += used / wall;
    }
    // Only the days that began within the measurement: the first holds the start, when the
    // screen decodes every mood's strip at once (told apart below).
    static const QRegularExpression day_line(
        QStringLiteral("Day (\\d+): .*longest frame interval (\\d+) ms, during saves (\\d+) ms"));
    const qint64 day_ms = 86400LL * 1000 / TIME_SCALE;
    for (auto it = day_line.globalMatch(QString::fromUtf8(output)); it.hasNext();) {
        const auto match = it.next();
        const double longest = match.captured(2).toDouble();
        if ((match.captured(1).toLongLong() - 1) * day_ms < t0) {
            run.first_day_frame_ms = std::max(run.first_day_frame_ms, longest);
            continue;
        }
        run.longest_frame_ms = std::max(run.longest_frame_ms, longest);
        run.longest_save_stall_ms =
            std::max(run.longest_save_stall_ms, match.captured(3).toDouble());
    }
    process.terminate();
    process.waitForFinished(60000);
    return run;
}

void print_threads(const Run& run) {
    for (const auto& [name, use] : run.threads)
        if (use.second >= 0.001)
            std::printf("   thread %-18s x%-3d %6.2f %% of a core\n", qPrintable(name), use.first,
                        use.second * 100.0);
}

// `quiet`: saves at the settings' pace; `saving`: saves every 2 s; `start`: one more start.
bool report(const char* when, const Run& quiet, const Run& saving, const Run& start,
            double share_target, bool starved) {
    std::printf("-- %s\n", when);
    if (quiet.start_s < 0 || saving.start_s < 0 || start.start_s < 0)
        return false;
    print_threads(quiet);
    bool met = bench::check("share of a core, ten sensors once a minute", quiet.core_share * 100.0,
                            share_target, "%");
    // A start is felt one at a time: the slowest of the three counts.
    std::printf("   starts: %.2f s, %.2f s, %.2f s\n", quiet.start_s, saving.start_s,
                start.start_s);
    met &= bench::check("start with a year of history (slowest of 3)",
                        std::max({quiet.start_s, saving.start_s, start.start_s}), 2.0, "s");
    if (quiet.first_day_frame_ms >= 0)
        std::printf("   longest frame interval of the first day (the start's): %.0f ms\n",
                    quiet.first_day_frame_ms);
    std::printf("   with saves of the year every 2 s:\n");
    print_threads(saving);
    if (saving.longest_frame_ms < 0 || saving.longest_save_stall_ms < 0) {
        std::printf("   no day report came within the measurement%s\n",
                    starved ? ": the frame targets are not met" : "");
        // On a quarter core the frame figures have targets: none measured is none met.
        met &= !starved;
    } else if (starved) {
        met &= bench::check("longest frame interval (saves every 2 s)", saving.longest_frame_ms,
                            50.0, "ms");
        met &= bench::check("longest frame interval during a save", saving.longest_save_stall_ms,
                            33.0, "ms");
    } else {
        std::printf("   longest frame interval: %.0f ms, during a save %.0f ms\n",
                    saving.longest_frame_ms, saving.longest_save_stall_ms);
    }
    return met;
}

// The share of a core from 23:30 local time on; the monitor dims in the night hours.
bool report_night(const QString& app, const QString& home) {
    std::printf("-- at night (started at 23:30 local time)\n");
    if (!QFile::exists(QString::fromLatin1(FAKETIME_LIBRARY))) {
        std::printf("   skipped: libfaketime is not installed (Debian package faketime)\n");
        return true;
    }
    Setup night;
    night.faked_local_time =
        QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:30:00");
    const Run run = measure(app, home, night);
    if (run.start_s < 0)
        return false;
    // The log's lines begin with the app's local time.
    static const QRegularExpression night_line(QStringLiteral("(^|\n)23:3\\d:\\d\\d - "));
    if (!QString::fromUtf8(run.output).contains(night_line)) {
        std::printf("   unmeasurable: the app's clock did not read 23:30 (no line stamped so)\n");
        return false;
    }
    print_threads(run);
    // Nothing the app prints or exposes tells whether the screen dimmed: the clock is set, the
    // rest is the screen's.
    std::printf("   (the night hours by the clock; whether the monitor dimmed is not seen)\n");
    return bench::check("share of a core at night", run.core_share * 100.0, 2.0, "%");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString zelvo = QStringLiteral(ZELVO_APP_PATH);
    QTemporaryDir home;
    {
        const FakeClock clock;
        const QString data_dir = home.path() + QStringLiteral("/data/zelvo");
        QDir().mkpath(data_dir);
        if (!year_record::write(data_dir + QStringLiteral("/sensordata.json"),
                                clock.unix_time() - 86400)) {
            std::fprintf(stderr, "the year of history could not be written\n");
            return 1;
        }
    }
    const auto setup = [](bool quarter_core, bool saving, bool start_only = false) {
        Setup chosen;
        chosen.quarter_core = quarter_core;
        chosen.saving = saving;
        chosen.start_only = start_only;
        return chosen;
    };
    bool met = report("a whole core", measure(zelvo, home.path(), setup(false, false)),
                      measure(zelvo, home.path(), setup(false, true)),
                      measure(zelvo, home.path(), setup(false, false, true)), 10.0, false);
    if (const auto reason = quota_unavailable())
        std::printf("-- a quarter of a core: skipped, %s\n", qPrintable(*reason));
    else
        met &= report("a quarter of a core (cgroup quota 25 ms per 100 ms)",
                      measure(zelvo, home.path(), setup(true, false)),
                      measure(zelvo, home.path(), setup(true, true)),
                      measure(zelvo, home.path(), setup(true, false, true)), 25.0, true);
    QDir().rmdir(cgroup());
    met &= report_night(zelvo, home.path());
    return met ? 0 : 1;
}
