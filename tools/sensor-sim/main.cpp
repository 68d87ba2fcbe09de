// sensor-sim: plays a simulated household into the app's UDP port as real datagrams.
// Every sensor has its own socket, waits for the app's "ACK\n" before it sends its next
// reading, and keeps a short backlog, so the simulator never floods the app.

#include "Household.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QSocketNotifier>
#include <QTimer>
#include <QUdpSocket>

#include <csignal>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>

#include <sys/socket.h>
#include <unistd.h>

using namespace sensorsim;

namespace {

constexpr int kTickMs = 20;
// Limit per sensor, not counting the reading in flight. In the stress scenario at speed 1 a sensor
// makes 20 readings a second; with no app answering and a 1000 ms timeout only one a second
// leaves, so the backlog grows by about 19 a second and starts dropping after roughly 3.4 seconds.
constexpr std::size_t kMaxBacklog = 64;

// Flushes after each line because stdout is block-buffered when piped, and a script reading the
// output would otherwise see nothing until the buffer filled or the process ended.
void say(const QString& line) {
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

void complain(const QString& line) {
    std::fputs(qPrintable(QStringLiteral("sensor-sim: ") + line + QLatin1Char('\n')), stderr);
}

// Filled by parseOptions. The parser carries its own default strings and overwrites most of these
// fields, so changing a default such as the port here alone has no effect. Only duration and
// sensors keep the value given here when their option is absent; an empty sensor list means every
// sensor.
struct Options {
    QHostAddress host;
    quint16 port = 9085;
    double speed = 1.0;
    bool timestamps = false;
    double duration = 0.0; // 0: until stopped
    quint64 seed = 1;
    Scenario scenario = Scenario::Lively;
    QStringList sensors;
    bool verbose = false;
    bool once = false;
    int ackTimeoutMs = 1000;
};

// Signals arrive on a socket pair so that the handler does nothing but write one byte.
int g_signalFds[2] = {-1, -1};

// Runs in signal context, where only async-signal-safe calls such as write() are allowed. The real
// work happens in the notifier that main() attaches to the other end of the pair.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(g_signalFds[0], &byte, 1);
}

// Joins the household to the network. A tick asks the household for everything due, enqueue()
// files each message under its sensor, and sendNext() puts one datagram in flight. An ACK or a
// timeout then frees the sensor for its next reading. Everything runs on the event loop's thread,
// so there are no locks. Lambdas capture this, so the object must stay where it was built.
class Simulator {
public:
    // Opens every socket but sends nothing. A failed bind is reported and remembered, and the loop
    // goes on so that all failures are listed; the caller must check failed() before start().
    Simulator(const Options& options)
        : m_opt(options), m_household(options.scenario, options.seed,
                                      QDateTime::currentSecsSinceEpoch(), options.sensors) {
        for (const QString& uuid : m_household.sensorNames()) {
            auto link = std::make_unique<Link>();
            link->uuid = uuid;
            const bool v6 = m_opt.host.protocol() == QAbstractSocket::IPv6Protocol;
            // Port 0 lets the system pick a free port for each sensor, which is how an ACK finds
            // its way back to the right link. The address family has to match the host, since an
            // IPv4 socket cannot send to an IPv6 address.
            if (!link->socket.bind(v6 ? QHostAddress::AnyIPv6 : QHostAddress::AnyIPv4, 0)) {
                complain(QStringLiteral("cannot open a socket for %1: %2")
                             .arg(uuid, link->socket.errorString()));
                m_failed = true;
            }
            link->ackTimer.setSingleShot(true);
            link->ackTimer.setInterval(m_opt.ackTimeoutMs);
            // The handlers keep this pointer. It stays valid after the move below because the map
            // owns the Link through a unique_ptr and entries are never removed.
            Link* raw = link.get();
            QObject::connect(&link->socket, &QUdpSocket::readyRead,
                             [this, raw] { onReadyRead(*raw); });
            QObject::connect(&link->ackTimer, &QTimer::timeout,
                             [this, raw] { onAckTimeout(*raw); });
            m_links[uuid] = std::move(link);
        }
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(kTickMs);
        QObject::connect(&m_tick, &QTimer::timeout, [this] { onTick(); });
    }

    bool failed() const { return m_failed; }

    // Needs a running event loop: finish() may be reached from here, and QCoreApplication::exit()
    // does nothing before exec().
    void start() {
        say(QStringLiteral("sensor-sim: %1 sensors -> %2:%3, scenario %4, speed %5, seed %6%7")
                .arg(m_links.size())
                .arg(m_opt.host.toString())
                .arg(m_opt.port)
                .arg(scenarioName(m_opt.scenario))
                .arg(m_opt.speed)
                .arg(m_opt.seed)
                .arg(m_opt.timestamps ? QStringLiteral(", with timestamps") : QString()));
        // In this mode neither the clock nor the tick is started. Setting m_stopping after the
        // readings are queued lets the normal shutdown path end the run once each sensor has its
        // ACK or has timed out.
        if (m_opt.once) {
            for (const Message& m : m_household.oneReadingEach())
                enqueue(m);
            m_stopping = true;
            finishIfIdle();
            return;
        }
        m_clock.start();
        // Measured in real seconds whatever the speed. parseOptions caps the value at 2,000,000
        // seconds, which gives 2,000,000,000 ms and still fits an int.
        if (m_opt.duration > 0)
            QTimer::singleShot(static_cast<int>(m_opt.duration * 1000.0), [this] { stop(); });
        // The first tick is made by hand so that readings due at time zero do not wait for the
        // first timer interval.
        onTick();
        m_tick.start();
    }

    // Stops making readings; the ones in flight get their chance to be acknowledged.
    void stop() {
        // This is also true from the start in --once mode, so there the first Ctrl-C already ends
        // the run. The duration timer calls this method too and counts as one of the two requests.
        if (m_stopping) {
            finish(); // a second Ctrl-C does not wait
            return;
        }
        m_stopping = true;
        m_tick.stop();
        // Without this, up to 64 waiting readings per sensor would still be sent before the
        // program could end. Readings discarded here are not counted as dropped.
        for (auto& [uuid, link] : m_links)
            link->backlog.clear();
        finishIfIdle();
    }

private:
    // inFlight is true from the moment a datagram is written until its ACK, its timeout or the end
    // of the run, and ackTimer runs for just that span. The backlog holds encoded lines that have
    // not been sent yet.
    struct Link {
        QString uuid;
        QUdpSocket socket;
        QTimer ackTimer;
        std::deque<QByteArray> backlog;
        bool inFlight = false;
    };

    void onTick() {
        // Derived from total elapsed time rather than by adding up ticks, so a late tick catches
        // up instead of slowing the simulation. At speed 10, 500 ms of real time gives 5.0
        // simulated seconds. At speed 1 a 20 ms tick is shorter than the 0.05 s simulation step,
        // so some ticks bring nothing.
        const double simNow = m_clock.elapsed() / 1000.0 * m_opt.speed;
        const Step step = m_household.advanceTo(simNow);
        for (const QString& note : step.notes)
            say(note);
        for (const Message& m : step.messages)
            enqueue(m);
    }

    void enqueue(const Message& m) {
        // The links were created from the household's own sensor names, so a message is expected
        // to match one; at() would throw for an unknown uuid rather than create an empty link.
        Link& link = *m_links.at(m.uuid);
        link.backlog.push_back(m.wire(m_opt.timestamps));
        if (link.backlog.size() > kMaxBacklog) {
            link.backlog.pop_front(); // the app is slower than the household: newest wins
            ++m_dropped;
        }
        sendNext(link);
    }

    void sendNext(Link& link) {
        // This guard keeps each sensor to one unanswered datagram, so callers may invoke the
        // method at any time without checking first.
        if (link.inFlight || link.backlog.empty())
            return;
        const QByteArray line = link.backlog.front();
        link.backlog.pop_front();
        link.socket.writeDatagram(line, m_opt.host, m_opt.port);
        ++m_sent;
        link.inFlight = true;
        link.ackTimer.start();
        if (m_opt.verbose)
            say(QStringLiteral("-> %1: %2").arg(link.uuid, QString::fromUtf8(line.trimmed())));
    }

    void onReadyRead(Link& link) {
        // Drains the socket completely, because readyRead is not promised once per datagram.
        while (link.socket.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = link.socket.receiveDatagram();
            const QByteArray data = datagram.data();
            // Trimming accepts the answer with or without its newline.
            if (data.trimmed() != "ACK") {
                // Percent-encoding keeps control bytes out of the terminal; a newline, for
                // example, prints as %0A.
                if (m_opt.verbose)
                    say(QStringLiteral("<- %1: unexpected %2")
                            .arg(link.uuid, QString::fromUtf8(data.toPercentEncoding(" ,."))));
                continue;
            }
            if (!link.inFlight)
                continue; // a late answer to a reading already counted as lost
            ++m_acked;
            link.inFlight = false;
            link.ackTimer.stop();
            if (m_opt.verbose)
                say(QStringLiteral("<- %1: ACK").arg(link.uuid));
            sendNext(link);
        }
        finishIfIdle();
    }

    // A lost reading is not sent again; the sensor moves on to the next one in its backlog.
    void onAckTimeout(Link& link) {
        if (!link.inFlight)
            return;
        ++m_lost;
        link.inFlight = false;
        if (m_opt.verbose)
            say(QStringLiteral("!! %1: no ACK within %2 ms")
                    .arg(link.uuid)
                    .arg(m_opt.ackTimeoutMs));
        sendNext(link);
        finishIfIdle();
    }

    // Called after every event that can free a sensor. It does nothing until a stop has been
    // requested, then waits for all links to be quiet.
    void finishIfIdle() {
        if (!m_stopping)
            return;
        for (const auto& [uuid, link] : m_links)
            if (link->inFlight || !link->backlog.empty())
                return;
        finish();
    }

    void finish() {
        // exit() only asks the event loop to return, so further events can still reach this
        // method; the flag keeps the summary from being printed twice.
        if (m_finished)
            return;
        m_finished = true;
        m_tick.stop();
        // Anything still in flight at a forced stop never got its answer.
        for (auto& [uuid, link] : m_links) {
            // Counting these as lost makes the summary add up: every sent reading has been either
            // acked or lost by now.
            if (link->inFlight)
                ++m_lost;
            link->inFlight = false;
            link->ackTimer.stop();
        }
        say(QStringLiteral("sent %1, acked %2, lost %3").arg(m_sent).arg(m_acked).arg(m_lost));
        if (m_dropped > 0)
            say(QStringLiteral(
                    "dropped %1 readings that the app was too slow to take (backlog full)")
                    .arg(m_dropped));
        // The exit code is 0 even when readings were lost; scripts have to look at the printed
        // counts.
        QCoreApplication::exit(0);
    }

    Options m_opt;
    Household m_household;
    std::map<QString, std::unique_ptr<Link>> m_links;
    QTimer m_tick;
    QElapsedTimer m_clock;
    qint64 m_sent = 0;
    qint64 m_acked = 0;
    qint64 m_lost = 0;
    qint64 m_dropped = 0;
    bool m_stopping = false;
    bool m_finished = false;
    bool m_failed = false;
};

std::optional<QHostAddress> resolve(const QString& host) {
    QHostAddress address;
    if (address.setAddress(host))
        return address;
    const QHostInfo info = QHostInfo::fromName(host);
    for (const QHostAddress& a : info.addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            return a;
    if (!info.addresses().isEmpty())
        return info.addresses().first();
    return std::nullopt;
}

// Returns the exit code for a bad command line, or 0 when options is filled in.
int parseOptions(const QCoreApplication& app, Options& options) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Plays a simulated household into the app's sensor port as real UDP "
                       "datagrams (\"type,code,uuid,reading[,timestamp]\\n\"), one socket per "
                       "sensor, each waiting for the app's \"ACK\\n\".\n"
                       "Without options it plays a lively household: every ~18 s a new phase "
                       "(somebody close, cold room, too hot, lamps, energy, water and trash "
                       "bursts, low battery) so the mascot changes mood within a minute.\n"
                       "Stop it with Ctrl-C; it prints \"sent N, acked M, lost K\"."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption host(QStringLiteral("host"),
                                  QStringLiteral("Address or name of the app's device (default "
                                                 "localhost)."),
                                  QStringLiteral("host"), QStringLiteral("localhost"));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("UDP port the app listens on (default 9085)."),
                                  QStringLiteral("port"), QStringLiteral("9085"));
    const QCommandLineOption speed(
        QStringLiteral("speed"),
        QStringLiteral("Simulated seconds per real second (default 1). Above 1 the household "
                       "runs accelerated: phases and daily curves pass faster."),
        QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption timestamps(
        QStringLiteral("timestamps"),
        QStringLiteral("Send the reading's Unix time as a fifth field. The time follows the "
                       "simulated clock, so with --speed above 1 it runs ahead of real time. "
                       "Without it the app stamps readings on arrival."));
    const QCommandLineOption duration(
        QStringLiteral("duration"),
        QStringLiteral("Stop after S real seconds (default: run until Ctrl-C or SIGTERM)."),
        QStringLiteral("S"));
    const QCommandLineOption seed(
        QStringLiteral("seed"),
        QStringLiteral("Seed of the household's randomness; equal seeds give equal readings "
                       "(default 1)."),
        QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption scenario(
        QStringLiteral("scenario"),
        QStringLiteral("lively (default): phases that change the mascot's mood; calm: an "
                       "ordinary day, readings once a minute, nothing alarming; stress: every "
                       "sensor reports 20 times a simulated second with values across their "
                       "whole range."),
        QStringLiteral("name"), QStringLiteral("lively"));
    const QCommandLineOption sensors(
        QStringLiteral("sensors"),
        QStringLiteral("Comma-separated subset of sensors to run (default all): ") +
            Household::allSensorNames().join(QStringLiteral(", ")) + QLatin1Char('.'),
        QStringLiteral("list"));
    const QCommandLineOption verbose(QStringLiteral("verbose"),
                                     QStringLiteral("Print every sent line and every ACK."));
    const QCommandLineOption once(
        QStringLiteral("once"),
        QStringLiteral("Send one reading per sensor, wait for the ACKs (or their timeout) and "
                       "exit; for scripts."));
    const QCommandLineOption ackTimeout(
        QStringLiteral("ack-timeout"),
        QStringLiteral("Milliseconds a sensor waits for its ACK before it counts the reading "
                       "as lost and sends the next one (default 1000)."),
        QStringLiteral("ms"), QStringLiteral("1000"));
    parser.addOptions({host, port, speed, timestamps, duration, seed, scenario, sensors, verbose,
                       once, ackTimeout});
    parser.process(app); // --help, --version and unknown options exit here

    // Prints the reason and yields exit code 2, distinct from the 1 that main() returns for socket
    // and signal setup failures.
    const auto fail = [](const QString& why) {
        complain(why);
        return 2;
    };
    if (!parser.positionalArguments().isEmpty())
        return fail(
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments()[0]));

    const auto address = resolve(parser.value(host));
    if (!address)
        return fail(QStringLiteral("cannot resolve host '%1'").arg(parser.value(host)));
    options.host = *address;

    bool ok = false;
    const uint portValue = parser.value(port).toUInt(&ok);
    // The range is checked before narrowing to 16 bits, where 65536 would silently become 0.
    if (!ok || portValue == 0 || portValue > 65535)
        return fail(QStringLiteral("--port needs a number from 1 to 65535"));
    options.port = static_cast<quint16>(portValue);

    options.speed = parser.value(speed).toDouble(&ok);
    if (!ok || !(options.speed > 0.0) || options.speed > 100000.0)
        return fail(QStringLiteral("--speed needs a number above 0 (at most 100000)"));

    if (parser.isSet(duration)) {
        options.duration = parser.value(duration).toDouble(&ok);
        if (!ok || !(options.duration > 0.0) || options.duration > 2.0e6)
            return fail(QStringLiteral("--duration needs a number of seconds above 0"));
    }

    options.seed = parser.value(seed).toULongLong(&ok);
    if (!ok)
        return fail(QStringLiteral("--seed needs a whole number of 0 or more"));

    const auto chosen = scenarioFromName(parser.value(scenario));
    if (!chosen)
        return fail(QStringLiteral("unknown scenario '%1' (lively, calm or stress)")
                        .arg(parser.value(scenario)));
    options.scenario = *chosen;

    if (parser.isSet(sensors)) {
        const QStringList known = Household::allSensorNames();
        for (const QString& part : parser.value(sensors).split(QLatin1Char(','))) {
            const QString name = part.trimmed();
            // Stray commas are tolerated, so "a,,b" names two sensors.
            if (name.isEmpty())
                continue;
            if (!known.contains(name))
                return fail(QStringLiteral("unknown sensor '%1'; known: %2")
                                .arg(name, known.join(QStringLiteral(", "))));
            options.sensors << name;
        }
        // A value such as "," leaves the list empty, which the household would take to mean every
        // sensor, the opposite of a subset.
        if (options.sensors.isEmpty())
            return fail(QStringLiteral("--sensors names no sensor"));
    }

    options.ackTimeoutMs = parser.value(ackTimeout).toInt(&ok);
    if (!ok || options.ackTimeoutMs < 1 || options.ackTimeoutMs > 600000)
        return fail(QStringLiteral("--ack-timeout needs milliseconds from 1 to 600000"));

    options.timestamps = parser.isSet(timestamps);
    options.verbose = parser.isSet(verbose);
    options.once = parser.isSet(once);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Name and version must be set before parsing, as the parser prints them for --help and
    // --version.
    QCoreApplication::setApplicationName(QStringLiteral("sensor-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));

    Options options;
    if (const int code = parseOptions(app, options))
        return code;

    Simulator simulator(options);
    if (simulator.failed())
        return 1;

    // The pair must exist before the handlers are installed, because onSignal writes to it. From
    // there on SIGINT and SIGTERM no longer kill the process but go through stop().
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalFds) != 0) {
        complain(QStringLiteral("cannot set up signal handling"));
        return 1;
    }
    QSocketNotifier notifier(g_signalFds[1], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&simulator] {
        char byte = 0;
        // Takes one byte per activation. Two quick Ctrl-C presses leave two bytes, the notifier
        // fires again for the second, and stop() is called twice, which forces the end.
        [[maybe_unused]] const auto n = ::read(g_signalFds[1], &byte, 1);
        simulator.stop();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Lets system calls interrupted by a signal resume where possible instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    // Delays the start until exec() is processing events, so that an exit requested during start()
    // takes effect.
    QTimer::singleShot(0, [&simulator] { simulator.start(); });
    return app.exec();
}
