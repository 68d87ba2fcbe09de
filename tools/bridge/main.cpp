// zelvo-bridge: takes the household's sensor messages from an MQTT broker and sends them to the
// app as its own reading datagrams, by the rules of /etc/zelvo/bridge.json.

#include "AppLink.h"
#include "Config.h"
#include "Mapping.h"
#include "MqttLink.h"
#include "ReadingQueue.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

using namespace bridge;

namespace {

constexpr const char* DEFAULT_CONFIG = "/etc/zelvo/bridge.json";
constexpr qint64 HOUR = 3600;
// Each epoll event carries one of these. SLOT_TAG must stay the highest: whatever is neither of
// the other two is taken as an app socket, and tag 5 reaches readable() as slot 3.
constexpr quint64 MQTT_TAG = 0;
constexpr quint64 STOP_TAG = 1;
constexpr quint64 SLOT_TAG = 2;

void log_line(const char* level, const std::string& line) {
    std::fprintf(stderr, "%s: %s\n", level, line.c_str());
    std::fflush(stderr);
}

// The loop measures its timeouts with this clock because setting the wall clock does not move it.
qint64 monotonic_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// A signal handler gets no context, so the descriptor has to be global; main() fills it in before
// it installs the handler.
int g_stop_fd = -1;

// A few milliseconds against a latency target of 20 ms: the number of wake-ups per message
// falls from three to a fraction.
constexpr long BATCH_PAUSE_NS = 2'000'000;

void pause_for_batch() {
    const timespec pause{0, BATCH_PAUSE_NS};
    ::nanosleep(&pause, nullptr);
}

// The sooner of two timeouts in epoll's terms, where -1 is none.
int earliest(int a, int b) {
    // earliest(-1, 40) is 40 and earliest(30, 40) is 30; only two times -1 gives -1, and
    // epoll_wait() then waits without limit.
    if (a < 0)
        return b;
    return b < 0 ? a : std::min(a, b);
}

// Calls only write(), as few functions are allowed in a signal handler. It adds 1 to the eventfd's
// counter, which makes the descriptor readable and wakes epoll_wait(). An eventfd needs eight
// bytes, hence the quint64.
void on_signal(int) {
    const quint64 one = 1;
    [[maybe_unused]] const auto n = ::write(g_stop_fd, &one, sizeof one);
}

void usage() {
    std::printf("Usage: zelvo-bridge [--config FILE] [--check]\n"
                "Sends the readings of MQTT sensors to the Zelvo app as its UDP datagrams.\n\n"
                "  --config FILE  the configuration (default %s)\n"
                "  --check        check the configuration, show what each rule would send for its\n"
                "                 sample messages, and exit (0 when the configuration is usable)\n"
                "  --help         this text\n",
                DEFAULT_CONFIG);
}

// Goes to the log and to the output of --check, so it says only that there is a password, not
// which one.
std::string describe_broker(const Broker& b) {
    return (b.tls ? "mqtts://" : "mqtt://") + b.host + ":" + std::to_string(b.port) + " (MQTT " +
           (b.protocol == 5 ? "5" : "3.1.1") + "), client id " + b.client_id + ", user " +
           (b.user.empty() ? "none" : b.user) + (b.password.empty() ? "" : " with a password") +
           (b.tls ? ", CA " + b.ca_file : "");
}

// Passes the samples through a Mapper as the running bridge does with real messages, but opens no
// connection. The 0 it returns means only that the config parsed: problems and skips found in the
// samples are printed and do not change it.
int check(const Config& config) {
    std::printf("broker %s\n", describe_broker(config.broker).c_str());
    std::printf("app %s:%d, %d tries %d ms apart\n", config.app.host.c_str(), config.app.port,
                config.app.tries, config.app.ack_timeout_ms);
    Mapper mapper(config);
    const qint64 now = std::time(nullptr);
    for (const Rule& rule : config.rules) {
        std::printf("%s: %s -> uuid %s\n", rule.name.c_str(), rule.filter.c_str(),
                    rule.uuid_template.c_str());
        for (const Sample& sample : rule.samples) {
            std::printf("  %s %s\n", sample.topic.c_str(), sample.payload.c_str());
            const Outcome out = mapper.map({sample.topic, sample.payload, false, false, now});
            // Compared by address. A sample is mapped against the whole config, so a rule can see
            // its own sample go to another one.
            if (out.rule != &rule)
                std::printf("    taken by an earlier rule (%s)\n",
                            out.rule ? out.rule->name.c_str() : "none");
            for (const Reading& r : out.readings)
                std::printf("    -> %s", r.datagram().c_str());
            for (const std::string& p : out.problems)
                std::printf("    !! %s\n", p.c_str());
            if (out.skip != Skip::None)
                std::printf("    skipped: %s\n", out.why.c_str());
        }
    }
    return 0;
}

// Member order matters: m_app is given m_queue, so the queue must be built before it and destroyed
// after it. m_config is a reference, and the Config must outlive the Bridge.
class Bridge {
public:
    explicit Bridge(const Config& config)
        : m_config(config), m_mapper(config), m_queue(config.max_queue),
          m_app(config.app, m_queue, log_line) {}

    // A broker message goes through take() into m_queue, and m_app.fill() moves the queue on
    // toward the app; readable() and expire() deal with answers and with their absence. Returns 1
    // when something needed at the start fails, while an app that does not answer is only logged.
    int run() {
        std::string error;
        if (!m_app.open(error)) {
            log_line("error", error);
            return 1;
        }
        std::string detail;
        if (m_app.check_app(detail))
            log_line("info", "the app answers at " + m_app.endpoint());
        else
            log_line("warning", "the app at " + m_app.endpoint() + " does not answer (" + detail +
                                    "); readings are sent anyway, each dropped after " +
                                    std::to_string(m_config.app.tries) + " tries");

        MqttLink mqtt(
            m_config.broker, m_config.max_payload, subscriptions(m_config),
            [this](const Message& message) { take(message); }, log_line);
        log_line("info", "broker " + describe_broker(m_config.broker));
        if (!mqtt.start(error)) {
            log_line("error", error);
            return 1;
        }

        // One epoll set for the broker, the stop request and every socket toward the app: one
        // wake-up serves whatever is ready.
        const int epoll = ::epoll_create1(EPOLL_CLOEXEC);
        // The eventfd is not read after it fires, so it stays readable, and a signal that comes
        // before the loop or during a pause is still seen by the next epoll_wait().
        epoll_event stop_event{};
        stop_event.events = EPOLLIN;
        stop_event.data.u64 = STOP_TAG;
        if (epoll < 0 || ::epoll_ctl(epoll, EPOLL_CTL_ADD, s_stop_read, &stop_event) != 0) {
            log_line("error", std::string("cannot make an epoll set: ") + std::strerror(errno));
            return 1;
        }
        mqtt.watch_with(epoll, MQTT_TAG);
        m_app.watch_with(epoll, SLOT_TAG);

        epoll_event events[256];
        bool stopping = false;
        while (!stopping) {
            qint64 now = monotonic_ms();
            mqtt.tick(now);
            const int n = ::epoll_wait(epoll, events, 256,
                                       earliest(m_app.next_timeout(now), mqtt.next_timeout(now)));
            // An interrupted wait gives n = -1: the loop over the events runs zero times, the
            // timeouts are still served, and the next round picks up the stop request.
            if (n < 0 && errno != EINTR) {
                log_line("error", std::string("epoll_wait failed: ") + std::strerror(errno));
                break;
            }
            // Taken again because the wait may have used up the whole timeout, and expire() would
            // otherwise measure against the time before it.
            now = monotonic_ms();
            for (int i = 0; i < n; ++i) {
                const quint64 tag = events[i].data.u64;
                if (tag == STOP_TAG)
                    stopping = true;
                else if (tag == MQTT_TAG)
                    mqtt.ready(events[i].events, now);
                else
                    m_app.readable(size_t(tag - SLOT_TAG));
            }
            m_app.expire(now, std::time(nullptr));
            // Comes after the events, so that messages queued and answers read in this round can
            // lead to new datagrams at once.
            m_app.fill(now);
            // Under a stream of messages, waking for each one costs more than the message;
            // a short pause lets the next few answers and messages gather first.
            if (n > 0 && !stopping)
                pause_for_batch();
        }
        mqtt.stop();
        ::close(epoll);
        log_line("info", "stopped: " + std::to_string(m_messages) + " messages, " +
                             std::to_string(m_app.sent()) + " datagrams sent, " +
                             std::to_string(m_app.acked()) + " acknowledged, " +
                             std::to_string(m_app.dropped()) + " dropped");
        return 0;
    }

    // The same eventfd as g_stop_fd; main() sets it before run() adds it to the epoll set.
    static int s_stop_read;

private:
    void take(const Message& in) {
        ++m_messages;
        const Outcome out = m_mapper.map(in);
        if (out.skip == Skip::Repeated)
            return;
        // Does not return: a partly read message still has its good readings queued below.
        if (out.skip != Skip::None || !out.problems.empty()) {
            const bool retained_age = out.skip == Skip::NoTime || out.skip == Skip::Stale;
            const std::string key(in.topic);
            if (m_problem_lines.allow(key, in.now)) {
                // Without a skip, problems is not empty here, so front() is valid. With three
                // problems the line shows the first and "(and 2 more)".
                std::string line = (out.skip != Skip::None ? "skipped " : "partly read ") + key +
                                   ": " + (out.skip != Skip::None ? out.why : out.problems.front());
                if (out.skip == Skip::None && out.problems.size() > 1)
                    line += " (and " + std::to_string(out.problems.size() - 1) + " more)";
                line += " (said once an hour per topic)";
                log_line(retained_age ? "info" : "warning", line);
            }
        }
        // allow() is asked only after a refused push, and its one fixed key makes all uuids share
        // a single line a minute. A message with several readings can end up partly queued.
        for (const Reading& r : out.readings)
            if (!m_queue.push(r) && m_full_lines.allow("full", in.now))
                log_line("warning", "the queue toward the app is full (" +
                                        std::to_string(m_config.max_queue) +
                                        " readings): dropped a reading of " + r.uuid +
                                        " (said once a minute)");
    }

    const Config& m_config;
    Mapper m_mapper;
    ReadingQueue m_queue;
    AppLink m_app;
    LogLimiter m_problem_lines{HOUR};
    LogLimiter m_full_lines{60};
    long long m_messages = 0;
};

int Bridge::s_stop_read = -1;

} // namespace

int main(int argc, char** argv) {
    std::string config_path = DEFAULT_CONFIG;
    bool only_check = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else if (arg == "--check") {
            only_check = true;
        } else if (arg == "--config" && i + 1 < argc) {
            config_path = argv[++i];
        } else if (arg.rfind("--config=", 0) == 0) {
            config_path = arg.substr(9);
        } else {
            std::fprintf(stderr, "zelvo-bridge: unknown option %s (see --help)\n", arg.c_str());
            return 2;
        }
    }

    std::ifstream file(config_path);
    if (!file) {
        log_line("error", "cannot read the config " + config_path + ": " + std::strerror(errno));
        return 1;
    }
    std::stringstream text;
    text << file.rdbuf();
    const ConfigResult parsed = parse_config(text.str());
    if (!parsed.errors.empty()) {
        for (const std::string& e : parsed.errors)
            log_line("error", config_path + ": " + e);
        return 1;
    }
    if (only_check) {
        std::printf("%s: ok\n", config_path.c_str());
        return check(parsed.config);
    }

    // Non-blocking, so that write() in the signal handler cannot hang.
    const int stop = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (stop < 0)
        return 1;
    g_stop_fd = stop;
    Bridge::s_stop_read = stop;
    struct sigaction action = {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // Writing to a connection the other side has closed then returns an error instead of ending
    // the process.
    std::signal(SIGPIPE, SIG_IGN);

    Bridge bridge(parsed.config);
    return bridge.run();
}
