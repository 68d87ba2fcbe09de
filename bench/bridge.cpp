// The MQTT bridge under a household far larger than any real one: 1,000 sensors publish 10
// messages a second each through a local broker (Debian's mosquitto) for 30 s, and a stand-in
// for the app on loopback answers every datagram with "ACK\n" at once, so the figures are the
// bridge's and the broker's, not the app's frame rate. Prints beside their targets: messages
// delivered and acknowledged, the latency from publish to the ACK (p50, p99, longest), the
// bridge's CPU over the steady phase (its own process, user and system time, from the fifth
// second to the last publish) and how its resident memory moved after the first five seconds.
// Beside the CPU, what the same datagrams and ACKs cost alone on this machine: on a shared or
// virtual machine that share moves by several points from run to run, and the bridge's with it.
//
//   build/bench/bench/bridge [seconds]

#include "LoopbackUdp.h"
#include "Report.h"
#include "support/MqttBroker.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <mosquitto.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using Steady = std::chrono::steady_clock;

constexpr int SENSORS = 1000;
constexpr int RATE = 10; // messages per sensor per second
constexpr int IN_FLIGHT = 64;
constexpr double P99_TARGET_MS = 20.0;
constexpr double CPU_TARGET = 0.10;
constexpr double GROWTH_TARGET_MB = 2.0;

double ms_since(Steady::time_point start, Steady::time_point t) {
    return std::chrono::duration<double, std::milli>(t - start).count();
}

long rss_kb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

struct Cpu {
    double user = 0;
    double system = 0;
    Steady::time_point at;
};

// The process's utime and stime in seconds, all its threads.
Cpu cpu_of(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return {};
    std::vector<std::string> fields;
    size_t i = close + 2;
    while (i < text.size()) {
        const size_t space = text.find(' ', i);
        fields.push_back(text.substr(i, space - i));
        if (space == std::string::npos)
            break;
        i = space + 1;
    }
    // Fields after the name start at "state" (3rd); utime is the 14th, stime the 15th.
    const double tick = double(sysconf(_SC_CLK_TCK));
    return {std::stod(fields[11]) / tick, std::stod(fields[12]) / tick, Steady::now()};
}

// The stand-in app: answers every datagram on `fd` with "ACK\n" at once until `stop`, and
// hands each (its text ended by a NUL) to `seen` with the time it was answered.
template <typename Seen>
std::thread answering_app(int fd, const std::atomic<bool>& stop, Seen seen) {
    return std::thread([fd, &stop, seen]() mutable {
        char buffer[256];
        while (!stop) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            sockaddr_in from{};
            socklen_t from_length = sizeof from;
            ssize_t n;
            while ((n = ::recvfrom(fd, buffer, sizeof buffer - 1, 0,
                                   reinterpret_cast<sockaddr*>(&from), &from_length)) > 0) {
                const auto answered = Steady::now();
                ::sendto(fd, "ACK\n", 4, 0, reinterpret_cast<sockaddr*>(&from), from_length);
                buffer[n] = 0;
                seen(buffer, answered);
                from_length = sizeof from;
            }
        }
    });
}

// What the datagrams alone cost on this machine: the bridge's pattern (a connected socket per
// reading in flight, sends gathered every 2 ms, each ACK read as its socket turns readable) at
// the same rate, without MQTT or mapping. The bridge's figure cannot go below it.
double datagram_floor(long rate, int in_flight, double seconds) {
    const int app_fd = bench::loopback_socket();
    sockaddr_in app{};
    socklen_t length = sizeof app;
    ::getsockname(app_fd, reinterpret_cast<sockaddr*>(&app), &length);
    std::atomic<bool> stop{false};
    std::thread answering = answering_app(app_fd, stop, [](const char*, Steady::time_point) {});
    const int epoll = ::epoll_create1(0);
    std::vector<int> fds;
    std::vector<bool> busy(size_t(in_flight), false);
    for (int i = 0; i < in_flight; ++i) {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&app), sizeof app);
        epoll_event e{};
        e.events = EPOLLIN;
        e.data.u32 = std::uint32_t(i);
        ::epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &e);
        fds.push_back(fd);
    }
    const std::string datagram = "t,1,s123,4567,1767100000\n";
    const auto thread_cpu = [] {
        rusage u{};
        ::getrusage(RUSAGE_THREAD, &u);
        return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
               double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    };
    const double cpu_before = thread_cpu();
    const auto start = Steady::now();
    const long total = long(double(rate) * seconds);
    long sent = 0;
    epoll_event events[256];
    while (sent < total) {
        const long due = std::min<long>(
            total, long(std::chrono::duration<double>(Steady::now() - start).count() * rate));
        for (size_t i = 0; i < fds.size() && sent < due; ++i)
            if (!busy[i]) {
                ::send(fds[i], datagram.data(), datagram.size(), 0);
                busy[i] = true;
                ++sent;
            }
        const int n = ::epoll_wait(epoll, events, 256, 1);
        char buffer[64];
        for (int k = 0; k < n; ++k)
            if (::recv(fds[events[k].data.u32], buffer, sizeof buffer, 0) > 0)
                busy[events[k].data.u32] = false;
        const timespec pause{0, 2'000'000};
        ::nanosleep(&pause, nullptr);
    }
    const double share =
        (thread_cpu() - cpu_before) / std::chrono::duration<double>(Steady::now() - start).count();
    stop = true;
    answering.join();
    for (int fd : fds)
        ::close(fd);
    ::close(epoll);
    ::close(app_fd);
    return share;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const long total = long(SENSORS) * RATE * seconds;

    MqttBroker broker;
    if (!broker.start()) {
        std::fprintf(stderr, "bridge bench: the broker did not start\n%s\n",
                     broker.output().constData());
        return 1;
    }

    // The stand-in app: answers each datagram and notes when, by sensor and sequence number.
    const int app_fd = bench::loopback_socket();
    sockaddr_in local{};
    socklen_t length = sizeof local;
    ::getsockname(app_fd, reinterpret_cast<sockaddr*>(&local), &length);
    const int app_port = ntohs(local.sin_port);
    const int big = 8 << 20;
    ::setsockopt(app_fd, SOL_SOCKET, SO_RCVBUF, &big, sizeof big);

    const auto start = Steady::now();
    std::vector<double> published_ms(size_t(total), -1.0);
    std::vector<double> acked_ms(size_t(total), -1.0);
    std::atomic<bool> stop_app{false};
    std::atomic<long> answered{0}, duplicates{0}, malformed{0};
    std::thread answering =
        answering_app(app_fd, stop_app, [&](const char* text, Steady::time_point at) {
            ++answered;
            // "t,1,s<sensor>,<seq>,<time>\n"; LOST has no fields.
            int sensor = -1;
            long seq = -1;
            if (std::sscanf(text, "t,1,s%d,%ld,", &sensor, &seq) != 2 || sensor < 0 ||
                sensor >= SENSORS || seq < 0 || seq * SENSORS + sensor >= total) {
                if (std::strncmp(text, "LOST", 4) != 0)
                    ++malformed;
                return;
            }
            double& slot = acked_ms[size_t(seq * SENSORS + sensor)];
            if (slot >= 0)
                ++duplicates;
            else
                slot = ms_since(start, at);
        });

    QTemporaryDir dir;
    const std::string config =
        R"({"broker": {"host": "127.0.0.1", "port": )" + std::to_string(broker.port()) +
        R"(}, "app": {"host": "127.0.0.1", "port": )" + std::to_string(app_port) +
        R"(, "in_flight": )" + std::to_string(IN_FLIGHT) +
        R"(}, "rules": [{"topic": "bench/+", "uuid": "{1}",
                                   "fields": [{"type": "t", "code": 1}]}]})";
    BridgeRun bridge(config);
    if (!bridge.wait_for("subscribed to")) {
        std::fprintf(stderr, "bridge bench: the bridge did not subscribe\n%s\n",
                     bridge.output().constData());
        return 1;
    }
    const pid_t bridge_pid = pid_t(bridge.process.processId());

    mosquitto_lib_init();
    mosquitto* publisher = mosquitto_new("bench-publisher", true, nullptr);
    if (mosquitto_connect(publisher, "127.0.0.1", broker.port(), 30) != MOSQ_ERR_SUCCESS ||
        mosquitto_loop_start(publisher) != MOSQ_ERR_SUCCESS) {
        std::fprintf(stderr, "bridge bench: the publisher cannot connect\n");
        return 1;
    }

    // Pacing: every millisecond the messages due by then, sensors in turn.
    // The first seconds hold the broker's and the bridge's start; the steady phase follows.
    const auto steady_from = std::chrono::seconds(seconds > 10 ? 5 : 0);
    Cpu cpu_before = cpu_of(bridge_pid);
    bool steady = steady_from.count() == 0;
    std::vector<long> rss_samples;
    const auto run_start = Steady::now();
    long sent = 0;
    std::vector<std::string> topics;
    for (int s = 0; s < SENSORS; ++s)
        topics.push_back("bench/s" + std::to_string(s));
    auto next_sample = run_start;
    while (sent < total) {
        const auto now = Steady::now();
        const long due = std::min<long>(
            total, long(std::chrono::duration<double>(now - run_start).count() * SENSORS * RATE));
        for (; sent < due; ++sent) {
            const int sensor = int(sent % SENSORS);
            const std::string payload = std::to_string(sent / SENSORS);
            published_ms[size_t(sent)] = ms_since(start, Steady::now());
            mosquitto_publish(publisher, nullptr, topics[size_t(sensor)].c_str(),
                              int(payload.size()), payload.data(), 0, false);
        }
        if (!steady && now - run_start >= steady_from) {
            cpu_before = cpu_of(bridge_pid);
            steady = true;
        }
        if (now >= next_sample) {
            rss_samples.push_back(rss_kb(bridge_pid));
            next_sample += std::chrono::seconds(1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const Cpu cpu_after = cpu_of(bridge_pid);
    const double steady_wall = std::chrono::duration<double>(cpu_after.at - cpu_before.at).count();
    const double cpu_user = (cpu_after.user - cpu_before.user) / steady_wall;
    const double cpu_system = (cpu_after.system - cpu_before.system) / steady_wall;
    // The last messages get their answers.
    const auto drain_deadline = Steady::now() + std::chrono::seconds(5);
    while (Steady::now() < drain_deadline) {
        long done = 0;
        for (long i = total - 1000; i < total; ++i)
            done += acked_ms[size_t(i)] >= 0;
        if (done == 1000)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    rss_samples.push_back(rss_kb(bridge_pid));

    ::kill(bridge_pid, SIGTERM);
    bridge.process.waitForFinished(10000);
    const QByteArray out = bridge.output();
    long long bridge_sent = -1, bridge_acked = -1, bridge_dropped = -1;
    if (const int at = out.indexOf("messages, "); at >= 0)
        std::sscanf(out.constData() + at,
                    "messages, %lld datagrams sent, %lld acknowledged, %lld dropped", &bridge_sent,
                    &bridge_acked, &bridge_dropped);
    stop_app = true;
    answering.join();
    mosquitto_disconnect(publisher);
    mosquitto_loop_stop(publisher, false);
    mosquitto_destroy(publisher);

    std::vector<double> latencies;
    long delivered = 0;
    for (long i = 0; i < total; ++i)
        if (acked_ms[size_t(i)] >= 0) {
            ++delivered;
            latencies.push_back(acked_ms[size_t(i)] - published_ms[size_t(i)]);
        }
    const long baseline = rss_samples.size() > 5 ? rss_samples[5] : rss_samples.front();
    long peak = 0;
    for (size_t i = 5; i < rss_samples.size(); ++i)
        peak = std::max(peak, rss_samples[i]);

    std::printf("bridge: %d sensors x %d messages/s for %d s (%ld messages) through mosquitto\n",
                SENSORS, RATE, seconds, total);
    std::printf("%-44s %9ld of %ld\n", "messages delivered to the app", delivered, total);
    std::printf("%-44s %9lld sent, %lld acknowledged, %lld dropped\n", "bridge's count",
                bridge_sent, bridge_acked, bridge_dropped);
    bool ok = true;
    ok &= bench::check("messages not delivered", double(total - delivered), 0, "");
    ok &= bench::check("readings delivered twice", double(duplicates), 0, "");
    ok &= bench::check("datagrams not acknowledged",
                       double(bridge_sent < 0 ? total : bridge_sent - bridge_acked), 0, "");
    ok &= bench::check("malformed datagrams", double(malformed), 0, "");
    std::printf("%-44s %9.3f ms\n", "latency publish -> ACK, p50",
                bench::percentile(latencies, 0.5));
    ok &= bench::check("latency publish -> ACK, p99", bench::percentile(latencies, 0.99),
                       P99_TARGET_MS, "ms");
    std::printf("%-44s %9.3f ms\n", "latency publish -> ACK, longest",
                bench::percentile(latencies, 1.0));
    std::printf("%-44s %9.3f %% user, %.3f %% system, over %.1f s\n", "bridge CPU, steady phase",
                cpu_user * 100, cpu_system * 100, steady_wall);
    ok &= bench::check("bridge CPU (share of one core)", cpu_user + cpu_system, CPU_TARGET, "%",
                       100.0);
    std::printf("%-44s %9.3f %% (the same datagrams and ACKs, nothing else)\n",
                "  for comparison, the datagrams' own CPU",
                datagram_floor(long(SENSORS) * RATE, IN_FLIGHT, std::min(10, seconds)) * 100);
    std::printf("%-44s %9.1f MB\n", "bridge resident memory after 5 s", baseline / 1024.0);
    ok &= bench::check("bridge memory growth after 5 s (peak)", (peak - baseline) / 1024.0,
                       GROWTH_TARGET_MB, "MB");
    return ok ? 0 : 2;
}
