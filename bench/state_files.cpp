// Save and load of a large data record through the DataStore's state-file path, each in a fresh
// child process so that the peak memory of one does not hide the other's, beside the raw write
// and read of the same bytes.
//
//   state_files            runs all modes and prints the figures
//   state_files save DIR   (child) builds the record, saves it to DIR/sensordata.json
//   state_files load DIR   (child) loads DIR/sensordata.json
//   state_files raw DIR    (child) writes and reads the file's bytes without JSON

#include "singletons/DataStore.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "singletons/StateFiles.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int SERIES_PER_TYPE = 3;
constexpr long TOTAL_POINTS = 2'600'000;

double now_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Peak resident set of this process so far, in bytes.
double peak_rss_bytes() {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    double kb = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            kb = std::atof(line + 6);
    std::fclose(status);
    return kb * 1024.0;
}

double file_size(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? double(info.st_size) : 0.0;
}

void report(const char* what, double seconds, double bytes, double peak) {
    std::printf("%-22s %8.3f s %9.1f MB/s", what, seconds, bytes / 1e6 / seconds);
    if (peak > 0)
        std::printf("   peak %7.1f MB (%.2f x file)", peak / 1e6, peak / bytes);
    std::printf("\n");
    std::fflush(stdout);
}

// 8 types x 3 series, 2.6 million points: readings with two decimals, a point every 30 s.
json build_record() {
    json record = DataStore::default_data();
    Random random(7);
    const long per_series = TOTAL_POINTS / long(DataStore::SENSOR_TYPES.size() * SERIES_PER_TYPE);
    for (const char* type : DataStore::SENSOR_TYPES) {
        for (int s = 0; s < SERIES_PER_TYPE; ++s) {
            json series = record[type]["DUMMY0"];
            series["uuid"] = "sensor" + std::to_string(s);
            series["code"] = 1 << s;
            json::array_t values, timestamps;
            values.reserve(size_t(per_series));
            timestamps.reserve(size_t(per_series));
            for (long i = 0; i < per_series; ++i) {
                values.emplace_back(double(random.uniform_int(0, 400000)) / 100.0);
                timestamps.emplace_back(qint64(1600000000) + 30 * i);
            }
            series["values"] = std::move(values);
            series["timestamps"] = std::move(timestamps);
            record[type]["sensor" + std::to_string(s) + "_" + std::to_string(1 << s)] = std::move(series);
        }
    }
    return record;
}

struct Services {
    FakeClock clock;
    FrameLoop loop;
    Random random;
    Paths paths;
    DataStore store;
    explicit Services(const QString& dir)
        : paths(dir, dir + "/config"), store(clock, loop, paths, random) {}
};

int run_save(const QString& dir) {
    Services s(dir);
    s.store.data = build_record();
    const double before = peak_rss_bytes();
    const double t0 = now_seconds();
    const bool ok = s.store.save_to_json_file("sensordata", s.store.data, s.paths.sensordata_file());
    const double seconds = now_seconds() - t0;
    const double bytes = file_size(s.paths.sensordata_file().toStdString());
    std::printf("file: %.1f MB, %ld points\n", bytes / 1e6, TOTAL_POINTS);
    std::printf("record built in memory: peak %.1f MB before the save\n", before / 1e6);
    report("save (DataStore)", seconds, bytes, peak_rss_bytes());
    // The streamed file must hold exactly the bytes of dump(2).
    std::string written;
    StateFiles::read_all(s.paths.sensordata_file(), written);
    const bool same = written == s.store.data.dump(2, ' ', false, json::error_handler_t::replace);
    std::printf("file bytes equal dump(2): %s\n", same ? "yes" : "NO");
    return ok && same ? 0 : 1;
}

int run_load(const QString& dir) {
    Services s(dir);
    const double bytes = file_size(s.paths.sensordata_file().toStdString());
    const double t0 = now_seconds();
    s.store.data = s.store.load_from_json_file("sensordata", s.paths.sensordata_file(),
                                               DataStore::default_data());
    const double seconds = now_seconds() - t0;
    report("load (DataStore)", seconds, bytes, peak_rss_bytes());
    long points = 0;
    for (const char* type : DataStore::SENSOR_TYPES)
        for (const auto& series : s.store.data[type])
            points += long(series["values"].size());
    return points == TOTAL_POINTS / 24 * 24 ? 0 : 1;
}

int run_raw(const QString& dir) {
    const std::string source = (dir + "/sensordata.json").toStdString();
    const std::string target = (dir + "/raw.bin").toStdString();
    std::string bytes(size_t(file_size(source)), '\0');
    int fd = ::open(source.c_str(), O_RDONLY);
    if (fd < 0 || ::read(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()))
        return 1;
    ::close(fd);

    double t0 = now_seconds();
    fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()) || ::fsync(fd) != 0)
        return 1;
    ::close(fd);
    report("raw write + fsync", now_seconds() - t0, double(bytes.size()), 0);

    std::string back(bytes.size(), '\0');
    t0 = now_seconds();
    fd = ::open(target.c_str(), O_RDONLY);
    if (fd < 0 || ::read(fd, back.data(), back.size()) != ssize_t(back.size()))
        return 1;
    ::close(fd);
    report("raw read", now_seconds() - t0, double(bytes.size()), 0);
    ::unlink(target.c_str());
    return back == bytes ? 0 : 1;
}

int run_child(const char* self, const char* mode, const QString& dir) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const QByteArray path = dir.toLocal8Bit();
        ::execl(self, self, mode, path.constData(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Log::configure(nullptr, false, false);
    if (argc == 3) {
        const QString dir = QString::fromLocal8Bit(argv[2]);
        const std::string mode = argv[1];
        if (mode == "save")
            return run_save(dir);
        if (mode == "load")
            return run_load(dir);
        if (mode == "raw")
            return run_raw(dir);
        return 2;
    }
    QTemporaryDir dir;
    std::printf("targets: save <= 1.0 s, load <= 1.5 s, peak <= 3 x file size\n");
    std::fflush(stdout);
    int failures = 0;
    for (const char* mode : {"save", "load", "raw"})
        if (run_child("/proc/self/exe", mode, dir.path()) != 0) {
            std::printf("%s failed\n", mode);
            ++failures;
        }
    return failures;
}
