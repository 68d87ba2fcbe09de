// A flood of unterminated datagrams: 1,000 senders on loopback send a million 64-byte pieces
// that never end in a newline, through the real receiver. Each sender alone stays below its own
// cap on pending text, so only the total cap keeps the process from holding 64 MB of pieces.
// Prints the growth of resident memory (peak over the flood against the start) beside its
// target.
//
//   build/bench/bench/udp_flood [datagrams]

#include "Household.h"
#include "LoopbackUdp.h"
#include "Report.h"
#include "platform/Clock.h"
#include "platform/FrameLoop.h"
#include "platform/Log.h"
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
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Steady = std::chrono::steady_clock;

constexpr int SENDERS = 1000;
constexpr size_t DATAGRAM_BYTES = 64;
// Datagrams sent but not yet taken by the receiver: few enough that the kernel's receive buffer
// never drops one, so every piece really reaches the receiver.
constexpr long IN_FLIGHT = 1500;
constexpr double GROWTH_TARGET_MB = 50.0;

// A /proc/self/status member in bytes ("VmRSS", "VmHWM").
long status_bytes(const char* name) {
    FILE* file = std::fopen("/proc/self/status", "r");
    if (!file)
        return -1;
    char line[256];
    long kb = -1;
    const size_t length = std::strlen(name);
    while (std::fgets(line, sizeof line, file))
        if (std::strncmp(line, name, length) == 0 && line[length] == ':')
            kb = std::atol(line + length + 1);
    std::fclose(file);
    return kb < 0 ? -1 : kb * 1024;
}

// Starts the peak of resident memory afresh from what is resident now.
bool reset_peak() {
    const int fd = ::open("/proc/self/clear_refs", O_WRONLY);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, "5", 1) == 1;
    ::close(fd);
    return ok;
}

// A piece of a reading that never ends: 64 bytes, no newline.
std::string piece(int sender, long n) {
    char text[DATAGRAM_BYTES + 1];
    std::snprintf(text, sizeof text, "t,1,flood-%04d,%020ld,", sender, n);
    std::string out(text);
    out.resize(DATAGRAM_BYTES, '7');
    return out;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const long total = argc > 1 ? std::max(1000L, std::atol(argv[1])) : 1000000L;

    // A thousand sockets besides the app's own.
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = std::max<rlim_t>(files.rlim_cur, std::min<rlim_t>(files.rlim_max, 4096));
    ::setrlimit(RLIMIT_NOFILE, &files);

    // Logging on, as in the app, but the lines are only counted: a million of them would fill
    // the disk, not the memory this measures.
    bench::Household<SystemClock> household;
    std::atomic<long> taken{0};
    long warnings = 0;
    Log::configure(&household.clock, true, false);
    Log::set_sink([&](std::string_view line) {
        if (line.find(" - info - Got data from client ") != std::string_view::npos)
            taken.fetch_add(1, std::memory_order_relaxed);
        else if (line.find(" - warning - ") != std::string_view::npos)
            ++warnings;
    });
    if (!household.start({.udp_port = 0}))
        return 1;
    FrameLoop& frame_loop = household.loop;
    SensorUDPServer& receiver = household.receiver();
    const quint16 port = receiver.port();

    std::vector<int> fds;
    for (int i = 0; i < SENDERS; ++i)
        fds.push_back(bench::loopback_socket());
    // Settle the receiver's own buffers before the baseline.
    for (int i = 0; i < 10; ++i)
        frame_loop.frame(0.016);
    const long baseline = status_bytes("VmRSS");
    const bool peak_reset = reset_peak();

    std::atomic<bool> sending_done{false};
    long sent = 0;
    std::thread sender([&] {
        const sockaddr_in to = bench::loopback_address(port);
        char buffer[64];
        for (long n = 0; n < total;) {
            if (n - taken.load(std::memory_order_relaxed) >= IN_FLIGHT) {
                std::this_thread::yield();
                continue;
            }
            const int who = int(n % SENDERS);
            const std::string text = piece(who, n / SENDERS);
            if (::sendto(fds[size_t(who)], text.data(), text.size(), 0,
                         reinterpret_cast<const sockaddr*>(&to), sizeof to) > 0)
                ++n;
            // The few answers (one per flushed text) must not pile up in the kernel.
            while (::recv(fds[size_t(who)], buffer, sizeof buffer, 0) > 0) {
            }
        }
        sent = total;
        sending_done = true;
    });

    const auto begin = Steady::now();
    size_t pending_peak = 0;
    while (!sending_done || taken.load() < total) {
        frame_loop.frame(0.016);
        pending_peak = std::max(pending_peak, receiver.pending_text_bytes());
        if (Steady::now() - begin > std::chrono::minutes(5)) {
            std::fprintf(stderr, "udp_flood: gave up after 5 minutes\n");
            break;
        }
    }
    sender.join();
    const double seconds = std::chrono::duration<double>(Steady::now() - begin).count();
    const long peak = status_bytes("VmHWM");
    // The silence hands over what is still pending.
    const auto silence = Steady::now() + std::chrono::milliseconds(400);
    while (Steady::now() < silence)
        frame_loop.frame(0.016);
    for (int fd : fds)
        ::close(fd);
    Log::set_sink({});

    const double growth_mb = double(peak - baseline) / 1e6;
    std::printf("udp_flood: %d senders, %ld unterminated %zu-byte datagrams, %.1f s\n", SENDERS,
                sent, DATAGRAM_BYTES, seconds);
    std::printf("  taken by the receiver %ld  warnings %ld  pending text at most %.1f MiB "
                "(cap %.0f MiB)  left pending %zu bytes\n",
                taken.load(), warnings, double(pending_peak) / (1024.0 * 1024.0),
                double(SensorUDPServer::MAX_TOTAL_PENDING_TEXT_BYTES) / (1024.0 * 1024.0),
                receiver.pending_text_bytes());
    std::printf("  resident memory: start %.1f MB  peak %.1f MB%s\n", double(baseline) / 1e6,
                double(peak) / 1e6,
                peak_reset ? "" : "  [peak since process start: clear_refs unavailable]");
    const bool grew_ok =
        bench::check("growth of resident memory", growth_mb, GROWTH_TARGET_MB, "MB");
    const bool all_taken =
        peak > 0 && baseline > 0 && taken.load() == total && receiver.pending_text_bytes() == 0;
    std::printf("  every datagram taken, nothing left pending: %s\n", all_taken ? "yes" : "NO");
    return grew_ok && all_taken ? 0 : 2;
}
