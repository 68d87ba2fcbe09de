// End-to-end intake: sensors on loopback blast readings at the receiver running its real frame
// loop with file logging on, and count the ACKs; the same peer against a bare echo loop gives
// the limit. Then the time of one frame that drains a burst of 1,000 datagrams, and the cost of
// one reading in a household of 10 and in one of 10,000 series per type (every one of them
// recent, the worst case: all of them count in the current values and the lights estimate).
//
//   build-bench/bench/udp_intake [seconds-per-run]

#include "Household.h"
#include "LoopbackUdp.h"
#include "Report.h"
#include "platform/Clock.h"
#include "platform/FrameLoop.h"
#include "platform/Log.h"
#include "platform/LogFile.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "singletons/DataStore.h"
#include "singletons/SensorManager.h"
#include "singletons/SensorUDPServer.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Steady = std::chrono::steady_clock;

constexpr int SENSORS = 8;
constexpr int WINDOW = 128; // unanswered readings per sensor

std::string reading_text(int sensor, long n) {
    char text[96];
    if (sensor % 2 == 0) // energy pulses: every reading is a new point
        std::snprintf(text, sizeof text, "e,64,bench-%d,%ld\n", sensor, 1 + n % 1000);
    else // temperature, a step of 0.2 so that no reading is folded into the last point
        std::snprintf(text, sizeof text, "t,1,bench-%d,%.1f\n", sensor,
                      15.0 + double(n % 100) * 0.2);
    return text;
}

struct PeerResult {
    long sent = 0;
    long acked = 0;
    double seconds = 0;
};

// Keeps WINDOW readings per sensor in flight until `duration` has passed, then waits for the
// outstanding answers (at most a second).
PeerResult run_peer(quint16 port, double duration) {
    const sockaddr_in to = bench::loopback_address(port);
    std::vector<int> fds;
    for (int i = 0; i < SENSORS; ++i)
        fds.push_back(bench::loopback_socket());
    std::vector<long> sent(SENSORS, 0), acked(SENSORS, 0);
    PeerResult result;
    const auto begin = Steady::now();
    const auto stop_sending = begin + std::chrono::duration<double>(duration);
    auto give_up = stop_sending + std::chrono::seconds(1);
    std::vector<pollfd> polls(SENSORS);
    char buffer[64];
    for (;;) {
        const auto now = Steady::now();
        const bool sending = now < stop_sending;
        bool outstanding = false;
        for (int i = 0; i < SENSORS; ++i) {
            while (sending && sent[i] - acked[i] < WINDOW) {
                const std::string text = reading_text(i, sent[i]);
                if (::sendto(fds[i], text.data(), text.size(), 0,
                             reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0)
                    break;
                ++sent[i];
            }
            outstanding |= sent[i] > acked[i];
            polls[i] = {fds[i], POLLIN, 0};
        }
        if (!sending && (!outstanding || now > give_up))
            break;
        ::poll(polls.data(), polls.size(), 5);
        for (int i = 0; i < SENSORS; ++i)
            while (::recv(fds[i], buffer, sizeof buffer, 0) > 0)
                ++acked[i];
    }
    result.seconds = std::chrono::duration<double>(Steady::now() - begin).count();
    for (int i = 0; i < SENSORS; ++i) {
        result.sent += sent[i];
        result.acked += acked[i];
        ::close(fds[i]);
    }
    return result;
}

// The limit: a loop that answers every datagram at once.
struct EchoLoop {
    int fd = [] {
        const int socket = bench::loopback_socket();
        const int bytes = 4 * 1024 * 1024; // as much room as the receiver gives itself
        ::setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
        return socket;
    }();
    std::atomic<bool> stop{false};
    std::thread thread{[this] {
        char buffer[2048];
        pollfd p{fd, POLLIN, 0};
        while (!stop) {
            ::poll(&p, 1, 50);
            sockaddr_in from{};
            socklen_t length = sizeof from;
            while (::recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from),
                              &length) >= 0) {
                ::sendto(fd, "ACK\n", 4, 0, reinterpret_cast<sockaddr*>(&from), length);
                length = sizeof from;
            }
        }
    }};
    quint16 port() const {
        sockaddr_in local{};
        socklen_t length = sizeof local;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
        return ntohs(local.sin_port);
    }
    ~EchoLoop() {
        stop = true;
        thread.join();
        ::close(fd);
    }
};

size_t stored_points(const DataStore& store) {
    size_t points = 0;
    for (const char* type : {"energy", "temperature"})
        store.for_each_series(type, [&](const SeriesView& series) {
            if (series.key().rfind("bench-", 0) == 0)
                points += series.size();
        });
    return points;
}

// Per-reading cost with `series` recent series of the type already in the record: bursts of
// readings from a few sensors, each burst drained by one frame; the frame's time per reading,
// from the socket to the answer.
struct ReadingCost {
    std::vector<double> per_reading_us;
    long answered = 0;
    long sent = 0;
};

ReadingCost reading_cost(const char* type, int series) {
    constexpr int BURST = 200;
    constexpr int BURSTS = 10;
    bench::Household<SystemClock> household;
    if (!household.start({.udp_port = 0}))
        std::exit(1);
    SensorUDPServer& receiver = household.receiver();

    const bool brightness = std::strcmp(type, "brightness") == 0;
    const qint64 code = brightness ? 2 : 1;
    // Lamps off, on and full in turn, so that the lights estimate has every kind of room.
    for (int i = 0; i < series; ++i)
        household.store().store_measurement(type, "household-" + std::to_string(i), code,
                                            brightness ? double(i % 3) * 150.0
                                                       : 18.0 + double(i % 7),
                                            household.clock.unix_time(), false);

    const sockaddr_in to = bench::loopback_address(receiver.port());
    std::vector<int> fds;
    for (int i = 0; i < SENSORS; ++i)
        fds.push_back(bench::loopback_socket());
    ReadingCost cost;
    for (int b = 0; b < BURSTS; ++b) {
        for (int n = 0; n < BURST; ++n) {
            char text[96];
            // Every reading differs enough from the last to be appended, never folded.
            const int step = (b * BURST + n) / SENSORS;
            if (brightness)
                std::snprintf(text, sizeof text, "b,2,cost-%d,%d\n", n % SENSORS,
                              100 + (step % 2) * 200);
            else
                std::snprintf(text, sizeof text, "t,1,cost-%d,%.1f\n", n % SENSORS,
                              15.0 + double(step % 50) * 0.2);
            if (::sendto(fds[size_t(n % SENSORS)], text, std::strlen(text), 0,
                         reinterpret_cast<const sockaddr*>(&to), sizeof to) > 0)
                ++cost.sent;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5)); // let delivery settle
        const auto begin = Steady::now();
        household.loop.frame(0.016);
        const double us = std::chrono::duration<double, std::micro>(Steady::now() - begin).count();
        cost.per_reading_us.push_back(us / BURST);
        if (receiver.has_waiting_datagrams())
            std::fprintf(stderr, "%s burst %d not drained in one frame\n", type, b);
        cost.answered += bench::collect_answers(fds, BURST);
    }
    for (int fd : fds)
        ::close(fd);
    return cost;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const double duration = argc > 1 ? std::max(0.5, std::atof(argv[1])) : 3.0;

    bench::Household<SystemClock> household;
    const Paths& paths = household.paths;

    // The app prints every log line to standard output too; keep the cost, lose the noise.
    std::fflush(stdout);
    const int real_stdout = ::dup(STDOUT_FILENO);
    const int null_fd = ::open("/dev/null", O_WRONLY);
    ::dup2(null_fd, STDOUT_FILENO);

    const SystemClock& clock = household.clock;
    LogFile log_file;
    if (!log_file.open(paths.current_log_file(), paths.previous_log_file())) {
        std::fprintf(stderr, "cannot open the log file\n");
        return 1;
    }
    Log::configure(&clock, true, false);
    Log::set_sink([&log_file](std::string_view line) { log_file.print(line); });

    FrameLoop& frame_loop = household.loop;
    // As in the app: standard output is flushed once per frame, the log file per line.
    QObject::connect(&frame_loop, &FrameLoop::frame_finished, [] { LogFile::flush_output(); });
    if (!household.start({.udp_port = 0}))
        return 1;
    const DataStore& store = household.store();
    SensorUDPServer& receiver = household.receiver();

    // 1. End to end, through the real 60 Hz frame loop.
    PeerResult app_result;
    std::thread peer([&] {
        app_result = run_peer(receiver.port(), duration);
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    frame_loop.start(60);
    app.exec();
    peer.join();
    frame_loop.stop();
    for (int i = 0; i < 30; ++i) // answers still in flight when the peer stopped counting
        frame_loop.frame(0.016);
    const size_t points = stored_points(store);

    // 2. The limit.
    PeerResult echo_result;
    {
        EchoLoop echo;
        echo_result = run_peer(echo.port(), duration);
    }

    // 3. One frame that drains a burst of 1,000 datagrams.
    constexpr int BURST = 1000;
    constexpr int BURSTS = 20;
    std::vector<double> frame_ms;
    long burst_acks = 0;
    {
        const sockaddr_in to = bench::loopback_address(receiver.port());
        std::vector<int> fds;
        for (int i = 0; i < SENSORS; ++i)
            fds.push_back(bench::loopback_socket());
        for (int b = 0; b < BURSTS; ++b) {
            for (int n = 0; n < BURST; ++n) {
                const std::string text = reading_text(n % SENSORS, 100000 + b * BURST + n);
                ::sendto(fds[n % SENSORS], text.data(), text.size(), 0,
                         reinterpret_cast<const sockaddr*>(&to), sizeof to);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5)); // let delivery settle
            const auto begin = Steady::now();
            frame_loop.frame(0.016);
            frame_ms.push_back(
                std::chrono::duration<double, std::milli>(Steady::now() - begin).count());
            if (receiver.has_waiting_datagrams())
                std::fprintf(stderr, "burst %d not drained in one frame\n", b);
            burst_acks += bench::collect_answers(fds, BURST);
        }
        for (int fd : fds)
            ::close(fd);
    }
    std::sort(frame_ms.begin(), frame_ms.end());

    // 4. One reading among 10 and among 10,000 series of its type.
    struct CostCase {
        const char* type;
        int series;
        ReadingCost cost;
    };
    std::vector<CostCase> costs;
    for (const int series : {10, 10000})
        for (const char* type : {"temperature", "brightness"})
            costs.push_back({type, series, reading_cost(type, series)});

    std::fflush(stdout);
    ::dup2(real_stdout, STDOUT_FILENO);
    Log::set_sink({});

    const double app_rate = double(app_result.acked) / app_result.seconds;
    const double echo_rate = double(echo_result.acked) / echo_result.seconds;
    std::printf("udp_intake: %d sensors, %d readings in flight each, %.1f s per run\n", SENSORS,
                WINDOW, duration);
    std::printf("  receiver (frame loop, file log): %9.0f readings/s  sent %ld  acked %ld  "
                "lost %ld  stored points %zu\n",
                app_rate, app_result.sent, app_result.acked, app_result.sent - app_result.acked,
                points);
    std::printf("  bare echo loop (limit):          %9.0f readings/s  sent %ld  acked %ld\n",
                echo_rate, echo_result.sent, echo_result.acked);
    std::printf("  ratio receiver / limit:          %9.3f\n", app_rate / echo_rate);
    std::printf("  burst of %d datagrams, one frame: median %.2f ms  max %.2f ms  "
                "(%d bursts, %ld of %d answered)\n",
                BURST, frame_ms[frame_ms.size() / 2], frame_ms.back(), BURSTS, burst_acks,
                BURST * BURSTS);
    const bool ok = app_rate >= 20000 && app_result.sent == app_result.acked &&
                    points == size_t(app_result.acked) && frame_ms.back() < 16.0 &&
                    burst_acks == long(BURST) * BURSTS;
    std::printf("  targets (>= 20000/s, none lost, burst frame < 16 ms): %s\n",
                ok ? "met" : "NOT met");
    // The worst burst's time per reading: every burst must keep to the target.
    constexpr double READING_TARGET_US = 50.0;
    bool costs_ok = true;
    for (const CostCase& c : costs) {
        char what[96];
        std::snprintf(what, sizeof what, "one %s reading among %d series", c.type, c.series);
        costs_ok &= bench::check(what, bench::percentile(c.cost.per_reading_us, 1.0),
                                 READING_TARGET_US, "us");
        std::printf("  median %.1f us, %ld of %ld answered\n",
                    bench::percentile(c.cost.per_reading_us, 0.5), c.cost.answered, c.cost.sent);
        costs_ok &= c.cost.answered == c.cost.sent;
    }
    return ok && costs_ok ? 0 : 2;
}
