// A year of history (2.6 million points in the app's own file format, made by
// tests/support/YearRecord.h) through the store's state-file path, beside the JSON library
// doing the same work on the same record in the same run. Each part runs in a child process of
// its own, so one's memory does not hide another's.
//
//   state_files                 makes the record, runs every part, prints the figures beside
//                               their targets; exits non-zero when one is missed
//   state_files PART DIR        (child) one part over DIR/sensordata.json:
//     make       writes the record with the store's writer
//     load       the store's start-up load and its resident memory; then the store's load and
//                the library's parse in turns
//     save       the store's save off the frame loop (frames running, readings recorded) and
//                the library's dump(2) + write + fsync, in turns

#include "PacedFrames.h"
#include "Report.h"
#include "platform/Clock.h"
#include "platform/FrameLoop.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "singletons/DataStore.h"
#include "singletons/Services.h"
#include "singletons/StateFiles.h"
#include "support/YearRecord.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr long TOTAL_POINTS = year_record::YEAR_POINTS;
constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr qint64 END_OF_YEAR = 1'700'000'000;

double now_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A figure of /proc/self/status in bytes ("VmRSS:" now, "VmHWM:" the peak).
double status_bytes(const char* field) {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    double kb = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, field, std::strlen(field)) == 0)
            kb = std::atof(line + std::strlen(field));
    std::fclose(status);
    return kb * 1024.0;
}

double file_size(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? double(info.st_size) : 0.0;
}

// Figures go from the children to the parent through one file, a "name value" line each.
void put_figure(const QString& dir, const char* name, double value) {
    FILE* out = std::fopen(QFile::encodeName(dir + "/figures.txt").constData(), "a");
    if (!out)
        return;
    std::fprintf(out, "%s %.9g\n", name, value);
    std::fclose(out);
}

std::map<std::string, double> read_figures(const QString& dir) {
    std::map<std::string, double> figures;
    FILE* in = std::fopen(QFile::encodeName(dir + "/figures.txt").constData(), "r");
    if (!in)
        return figures;
    char name[128];
    double value = 0;
    while (std::fscanf(in, "%127s %lf", name, &value) == 2)
        figures[name] = value;
    std::fclose(in);
    return figures;
}

// The store alone, as the app builds it, over the files in `dir`.
struct Home {
    FakeClock clock;
    FrameLoop loop;
    Random random{7};
    Paths paths;
    Services services;
    explicit Home(const QString& dir) : paths(dir, dir + "/config") {
        clock.set_unix_time(END_OF_YEAR + 60);
    }
    DataStore& start() {
        services = start_services({clock, loop, paths, random}, {.registry = false});
        return *services.store;
    }
};

int run_make(const QString& dir) {
    return year_record::write(Paths(dir, dir + "/config").sensordata_file(), END_OF_YEAR) ? 0 : 1;
}

// The JSON library's parse of the file, read from the disk as the store reads it.
double library_parse(const QString& path, json& out) {
    const double t0 = now_seconds();
    std::string text;
    if (StateFiles::read_all(path, text) != StateFiles::ReadStatus::Read)
        return -1;
    out = json::parse(text, nullptr, false);
    return out.is_discarded() ? -1 : now_seconds() - t0;
}

// The JSON library's save of a record: dump(2), write, fsync.
double library_save(const json& record, const QString& path) {
    const double t0 = now_seconds();
    const std::string dumped = record.dump(2, ' ', false, json::error_handler_t::replace);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, dumped.data(), dumped.size()) != ssize_t(dumped.size()) ||
        ::fsync(fd) != 0)
        return -1;
    ::close(fd);
    return now_seconds() - t0;
}

size_t count_points(const DataStore& store) {
    size_t points = 0;
    for (const char* type : DataStore::SENSOR_TYPES)
        store.for_each_series(type, [&](const SeriesView& series) { points += series.size(); });
    return points;
}

constexpr int ROUNDS = 3;

// The store's start-up load in a fresh process, for its memory; then the store's load and the
// library's parse taken in turns, the best of each, so the machine's load hits both alike.
int run_load(const QString& dir) {
    Home s(dir);
    const double before = status_bytes("VmRSS:");
    double t0 = now_seconds();
    DataStore& store = s.start();
    const double first = now_seconds() - t0;
    put_figure(dir, "rss_loaded_bytes", status_bytes("VmRSS:"));
    put_figure(dir, "rss_before_bytes", before);
    put_figure(dir, "load_peak_bytes", status_bytes("VmHWM:"));
    if (count_points(store) != size_t(TOTAL_POINTS / 24 * 24))
        return 1;

    double store_best = first;
    double library_best = 1e9;
    const SeriesStore defaults = SeriesStore::from_json(DataStore::default_data());
    for (int round = 0; round < ROUNDS; ++round) {
        json parsed;
        const double library = library_parse(s.paths.sensordata_file(), parsed);
        if (library < 0)
            return 1;
        library_best = std::min(library_best, library);
        parsed = json();
        t0 = now_seconds();
        const SeriesStore loaded =
            store.load_from_json_file("sensordata", s.paths.sensordata_file(), defaults);
        store_best = std::min(store_best, now_seconds() - t0);
        if (loaded.maps.empty())
            return 1;
    }
    put_figure(dir, "load_s", store_best);
    put_figure(dir, "library_parse_s", library_best);
    return 0;
}

// One save off the frame loop: frames at 60 per second of real time, a reading recorded in
// each; the longest frame is the stall a person would see.
bool store_save(Home& s, double& total, double& longest_frame) {
    DataStore& store = *s.services.store;
    constexpr int ASKED_AT = 10;
    double asked = 0;
    bool saved = false;
    const bench::PacedFrames paced = bench::run_paced_frames(60 * 30, [&](int frame) {
        s.clock.advance_msecs(17);
        store.store_measurement("temperature", "sensor0", 1, 20.0 + (frame % 50) * 0.5,
                                s.clock.unix_time(), false);
        if (frame == ASKED_AT) {
            asked = now_seconds();
            store.save_state_to_files();
        }
        s.loop.frame(FRAME_SECONDS);
        if (frame >= ASKED_AT && !store.is_saving()) {
            total = now_seconds() - asked;
            saved = true;
        }
        return !saved;
    });
    for (size_t frame = ASKED_AT; frame < paced.frame_ms.size(); ++frame)
        longest_frame = std::max(longest_frame, paced.frame_ms[frame] / 1000.0);
    return saved;
}

// The store's save and the library's save of the same record, in turns, the best of each.
int run_save(const QString& dir) {
    Home s(dir);
    DataStore& store = s.start();
    json record;
    if (library_parse(s.paths.sensordata_file(), record) < 0)
        return 1;
    const QString library_file = dir + "/library.json";
    double store_best = 1e9, library_best = 1e9, longest_frame = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        double total = 0;
        if (!store_save(s, total, longest_frame))
            return 1;
        store_best = std::min(store_best, total);
        const double library = library_save(record, library_file);
        if (library < 0)
            return 1;
        library_best = std::min(library_best, library);
    }
    put_figure(dir, "save_stall_s", longest_frame);
    put_figure(dir, "save_total_s", store_best);
    put_figure(dir, "library_save_s", library_best);

    // The store's file is the library's dump(2) of the same record, byte for byte.
    store.save_state_to_files_and_wait();
    std::string ours;
    StateFiles::read_all(s.paths.sensordata_file(), ours);
    json now;
    library_parse(s.paths.sensordata_file(), now);
    put_figure(dir, "same_bytes", ours == now.dump(2, ' ', false, json::error_handler_t::replace));
    ::unlink(QFile::encodeName(library_file).constData());
    return 0;
}

int run_child(const char* self, const char* part, const QString& dir) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const QByteArray path = dir.toLocal8Bit();
        ::execl(self, self, part, path.constData(), static_cast<char*>(nullptr));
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
        const std::string part = argv[1];
        if (part == "make")
            return run_make(dir);
        if (part == "load")
            return run_load(dir);
        if (part == "save")
            return run_save(dir);
        return 2;
    }
    QTemporaryDir dir;
    for (const char* part : {"make", "load", "save"})
        if (run_child("/proc/self/exe", part, dir.path()) != 0) {
            std::printf("the %s part failed\n", part);
            return 1;
        }
    auto f = read_figures(dir.path());
    const double file = file_size(dir.path() + "/sensordata.json");
    std::printf("record: %ld points, sensordata.json %.1f MB\n", TOTAL_POINTS, file / 1e6);
    std::printf("library (best of %d): parse %.3f s, dump(2) + write + fsync %.3f s\n", ROUNDS,
                f["library_parse_s"], f["library_save_s"]);
    std::printf("store: resident before the load %.1f MB, peak during it %.1f MB\n",
                f["rss_before_bytes"] / 1e6, f["load_peak_bytes"] / 1e6);
    bool met = true;
    const bool same = f["same_bytes"] == 1;
    std::printf("%-44s %s\n", "file bytes are the library's dump(2)", same ? "yes" : "NO, MISSED");
    met &= same;
    met &= bench::check("longest frame during a save", f["save_stall_s"], 0.016, "ms", 1000);
    met &= bench::check("save total (asked -> reported on the loop)", f["save_total_s"],
                        1.0 * f["library_save_s"], "s");
    met &= bench::check("load", f["load_s"], 0.5, "s");
    met &= bench::check("load / library parse", f["load_s"] / f["library_parse_s"], 0.35, "x");
    met &=
        bench::check("resident memory loaded / file size", f["rss_loaded_bytes"] / file, 1.0, "x");
    return met ? 0 : 1;
}
