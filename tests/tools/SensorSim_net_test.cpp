// The household simulator: its model (deterministic, well-formed, reaches every mood) and the
// built binary talking to a real loopback UDP peer.

#include "Household.h"
#include "support/UdpPeer.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <variant>

using namespace sensorsim;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

constexpr qint64 kStart = 1700000000; // a fixed wall clock for the model tests
constexpr qint64 kEarliestTimestamp = 1588933916;

// --- the wire grammar, written independently of the simulator's formatter ------------------

struct Parsed {
    QString type; // full name
    int code = 0;
    QString uuid;
    double reading = 0.0;
    std::optional<qint64> timestamp;
};

const std::map<QString, QString> kTypes = {{"temperature", "temperature"},
                                           {"t", "temperature"},
                                           {"brightness", "brightness"},
                                           {"b", "brightness"},
                                           {"energy", "energy"},
                                           {"e", "energy"},
                                           {"water", "water"},
                                           {"w", "water"},
                                           {"trash", "trash"},
                                           {"s", "trash"},
                                           {"activity", "activity"},
                                           {"a", "activity"},
                                           {"entry", "entry"},
                                           {"n", "entry"},
                                           {"voltage", "voltage"},
                                           {"v", "voltage"}};

// Returns the fields, or an explanation of what is wrong with the datagram.
std::variant<Parsed, QString> parseWire(const QByteArray& datagram) {
    static const QRegularExpression re(
        QStringLiteral("^([^,]*),([^,]*),([^,]*),([^,]*)(?:,([^,]*))?\\n$"));
    const QString text = QString::fromUtf8(datagram);
    const auto match = re.match(text);
    if (!match.hasMatch())
        return QStringLiteral("not 4 or 5 fields ended by a newline: ") + text;
    Parsed p;
    const auto type = kTypes.find(match.captured(1));
    if (type == kTypes.end())
        return QStringLiteral("unknown type: ") + text;
    p.type = type->second;
    static const std::set<int> codes = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048};
    bool ok = false;
    p.code = match.captured(2).toInt(&ok);
    if (!ok || !codes.count(p.code))
        return QStringLiteral("bad code: ") + text;
    p.uuid = match.captured(3);
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    if (!number.match(match.captured(4)).hasMatch())
        return QStringLiteral("reading is not a decimal number: ") + text;
    p.reading = match.captured(4).toDouble(&ok);
    if (!ok || !std::isfinite(p.reading))
        return QStringLiteral("reading is not finite: ") + text;
    if (match.capturedStart(5) >= 0) {
        const qint64 ts = match.captured(5).toLongLong(&ok);
        if (!ok || ts < kEarliestTimestamp || ts > 4294967294LL)
            return QStringLiteral("bad timestamp: ") + text;
        p.timestamp = ts;
    }
    return p;
}

// --- how the app turns readings into current values (default settings, one person) --------

class AppView {
public:
    void take(const Parsed& m) {
        const qint64 t = *m.timestamp;
        now = t;
        double value = m.reading;
        bool cumulative = false;
        switch (m.code) {
        case 16:
            value *= 5.0; // liters per flush
            cumulative = true;
            break;
        case 64:
            value *= 1.0; // Wh per pulse
            cumulative = true;
            break;
        case 256:
            value *= 0.01; // liters per pulse
            cumulative = true;
            break;
        case 8:
        case 32:
        case 128: {
            const QString key = m.uuid + QString::number(m.code);
            const auto cached = m_meters.find(key);
            if (cached == m_meters.end()) {
                m_meters[key] = value; // the first meter reading is only a baseline
                return;
            }
            const double raw = value;
            value = std::max(0.0, raw - cached->second);
            cached->second = raw;
            cumulative = true;
            break;
        }
        default:
            break;
        }
        Series& s = m_series[m.type][m.uuid + QLatin1Char('_') + QString::number(m.code)];
        if (!s.started) {
            s.average = m.type == "energy" ? 250.0 : 0.0;
        } else if (s.lastValue == value && std::abs(s.lastTime - t) <= 3) {
            return; // dropped as a duplicate
        }
        const bool averaged = m.type == "energy" || m.type == "water" || m.type == "trash";
        if (cumulative && averaged && s.started && t - s.lastTime <= 900) {
            const double unit = m.type == "trash" ? 24.0 : 1.0;
            const double x = value * 3600.0 / std::max<qint64>(1, t - s.lastTime) * unit;
            const double x0 = s.hasPrev ? s.prevX : s.average;
            const qint64 t0 = s.hasPrev ? s.prevT : s.lastTime;
            const double span = std::max(3600.0, std::min(172800.0, double(t - s.firstTime)));
            const double a = std::max<qint64>(1, t - t0) / span;
            const double u = std::exp(-a);
            const double v = (1.0 - u) / a;
            s.average = u * s.average + (v - u) * x0 + (1.0 - v) * x;
            s.prevX = x;
            s.prevT = t;
            s.hasPrev = true;
        }
        if (!s.started)
            s.firstTime = t;
        s.started = true;
        s.lastValue = value;
        s.lastTime = t;
    }

    // Mean for temperature, sum of averages for consumption, smallest for activity and
    // voltage; over the series heard within the last 900 s; nullopt without any.
    std::optional<double> current(const QString& type) const {
        const auto it = m_series.find(type);
        if (it == m_series.end())
            return std::nullopt;
        std::vector<double> values;
        for (const auto& [key, s] : it->second)
            if (s.lastTime >= now - 900)
                values.push_back(type == "energy" || type == "water" || type == "trash"
                                     ? s.average
                                     : s.lastValue);
        if (values.empty())
            return std::nullopt;
        if (type == "activity" || type == "voltage")
            return *std::min_element(values.begin(), values.end());
        double sum = 0.0;
        for (double v : values)
            sum += v;
        return type == "temperature" || type == "brightness" ? sum / values.size() : sum;
    }

    double currentOr(const QString& type, double fallback) const {
        return current(type).value_or(fallback);
    }

    qint64 now = 0;

private:
    struct Series {
        bool started = false;
        double lastValue = 0.0;
        qint64 lastTime = 0;
        qint64 firstTime = 0;
        double average = 0.0;
        bool hasPrev = false;
        double prevX = 0.0;
        qint64 prevT = 0;
    };
    std::map<QString, std::map<QString, Series>> m_series;
    std::map<QString, double> m_meters;
};

std::vector<Parsed> playModel(Household& house, double seconds) {
    std::vector<Parsed> out;
    for (const Message& m : house.advanceTo(seconds).messages) {
        const auto parsed = parseWire(m.wire(true));
        if (const QString* why = std::get_if<QString>(&parsed)) {
            ADD_FAILURE() << why->toStdString();
            continue;
        }
        out.push_back(std::get<Parsed>(parsed));
    }
    return out;
}

QStringList wires(Household& house, double seconds, bool timestamps) {
    QStringList out;
    for (const Message& m : house.advanceTo(seconds).messages)
        out << QString::fromUtf8(m.wire(timestamps));
    return out;
}

// --- model ---------------------------------------------------------------------------------

TEST(SensorSimModel, SameSeedSameHouseholdOtherSeedOther) {
    Household a(Scenario::Lively, 7, kStart);
    Household b(Scenario::Lively, 7, kStart);
    Household c(Scenario::Lively, 8, kStart);
    // Uneven steps on one side: the result must not depend on how time is sliced.
    QStringList fromA;
    for (double t = 0.0; t <= 600.0; t += 0.731)
        fromA << wires(a, t, true);
    fromA << wires(a, 600.0, true);
    const QStringList fromB = wires(b, 600.0, true);
    EXPECT_GT(fromB.size(), 500);
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(wires(c, 600.0, true), fromB);
}

TEST(SensorSimModel, ASubsetPlaysExactlyThoseSensorsUnchanged) {
    const QStringList subset = {"kitchen-temp", "hall-presence", "recycling-bin"};
    Household whole(Scenario::Lively, 3, kStart);
    Household part(Scenario::Lively, 3, kStart, subset);
    QStringList names = part.sensorNames();
    names.sort();
    QStringList expected = subset;
    expected.sort();
    EXPECT_EQ(names, expected);
    QStringList filtered;
    for (const QString& line : wires(whole, 400.0, true))
        if (subset.contains(line.section(QLatin1Char(','), 2, 2)))
            filtered << line;
    EXPECT_EQ(wires(part, 400.0, true), filtered);
}

TEST(SensorSimModel, EveryScenarioSpeaksTheWireGrammar) {
    struct Case {
        Scenario scenario;
        double seconds;
    };
    const Case cases[] = {
        {Scenario::Lively, 1200.0}, {Scenario::Calm, 4 * 3600.0}, {Scenario::Stress, 60.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(scenarioName(c.scenario).toStdString());
        Household house(c.scenario, 11, kStart);
        std::set<QString> types, uuids;
        std::set<int> codes;
        const auto messages = house.advanceTo(c.seconds).messages;
        ASSERT_FALSE(messages.empty());
        for (const Message& m : messages) {
            for (bool timestamps : {false, true}) {
                const auto parsed = parseWire(m.wire(timestamps));
                ASSERT_TRUE(std::holds_alternative<Parsed>(parsed))
                    << std::get<QString>(parsed).toStdString();
                EXPECT_EQ(std::get<Parsed>(parsed).timestamp.has_value(), timestamps);
            }
            types.insert(m.type);
            uuids.insert(m.uuid);
            codes.insert(m.code);
        }
        EXPECT_EQ(uuids.size(), Household::allSensorNames().size());
        // Shorthands and full names both appear.
        EXPECT_TRUE(types.count("t") && types.count("temperature"));
        if (c.scenario != Scenario::Calm) { // the calm sauna never runs
            EXPECT_EQ(codes, (std::set<int>{1, 2, 4, 8, 16, 32, 64, 256, 1024}));
        }
    }
}

TEST(SensorSimModel, LivelyHouseholdReachesEveryMoodInItsFirstCycle) {
    Household house(Scenario::Lively, 1, kStart);
    AppView app;
    std::map<QString, double> firstReached; // seconds after start
    const auto reach = [&](const QString& what, bool cond) {
        if (cond && !firstReached.count(what))
            firstReached[what] = double(app.now - kStart);
    };
    qint64 lastActivity = std::numeric_limits<qint64>::min() / 2;
    int closeRun = 0;
    bool batteryLow = false;
    bool calmAtStart = true;

    for (const Parsed& m : playModel(house, 190.0)) {
        const qint64 t = *m.timestamp;
        if (m.type == "activity") {
            // A new interaction: close after more than 2 s of quiet, then more close readings.
            if (m.reading < 100.0)
                closeRun = (t - lastActivity > 2) ? 1 : closeRun + 1;
            else
                closeRun = 0;
            lastActivity = t;
        }
        app.take(m);
        const double temperature = app.currentOr("temperature", 21.0);
        const double energy = app.currentOr("energy", 250.0);
        const double water = app.currentOr("water", 3.0);
        const double trash = app.currentOr("trash", 1.0);
        if (t - kStart < 18) {
            calmAtStart = calmAtStart && temperature >= 19.0 && temperature <= 22.0 &&
                          energy <= 250.0 && water <= 6.0 && trash <= 1.5 &&
                          app.currentOr("activity", 100.0) >= 100.0;
        }
        reach("close", closeRun >= 4);
        reach("cold", temperature < 19.0);
        reach("hot", temperature > 22.0);
        reach("lamps", app.currentOr("brightness", 0.0) > 250.0);
        reach("energy 250", energy > 250.0);
        reach("energy 500", energy > 500.0);
        reach("water 6", water > 6.0);
        reach("water 8", water > 8.0);
        reach("trash 1.5", trash > 1.5);
        reach("trash 3", trash > 3.0);
        if (m.type == "voltage" && m.uuid == "hall-presence") {
            if (m.reading <= 3.4)
                batteryLow = true;
            reach("battery low", m.reading <= 3.4);
            reach("battery recharged", batteryLow && m.reading > 3.4 * 1.05);
        }
    }

    EXPECT_TRUE(calmAtStart);
    for (const char* what : {"close", "cold", "hot", "lamps", "energy 250", "energy 500", "water 6",
                             "water 8", "trash 1.5", "trash 3", "battery low", "battery recharged"})
        EXPECT_TRUE(firstReached.count(what)) << what << " never reached";
    // The mascot has something to react to within a minute, and the phases come in order.
    EXPECT_LT(firstReached["close"], 60.0);
    EXPECT_LT(firstReached["cold"], firstReached["hot"]);
    EXPECT_LT(firstReached["hot"], firstReached["lamps"]);
    EXPECT_LT(firstReached["energy 250"], firstReached["energy 500"]);
    EXPECT_LT(firstReached["energy 500"], firstReached["water 6"]);
    EXPECT_LT(firstReached["water 6"], firstReached["water 8"]);
    EXPECT_LT(firstReached["trash 1.5"], firstReached["trash 3"]);
    EXPECT_LT(firstReached["trash 3"], firstReached["battery low"]);
}

TEST(SensorSimModel, LivelyBurstsFadeFromTheAppBeforeTheyRepeat) {
    // The app keeps a series in its sums for 900 s after its last reading; the bursts come
    // from sensors that then fall silent, and repeat only after the app has let go of them.
    const QStringList burstSensors = {"sauna-energy-pulses", "bathroom-flush", "recycling-bin"};
    Household house(Scenario::Lively, 1, kStart);
    AppView app;
    std::vector<qint64> sauna;
    qint64 lastBurstReading = 0;
    int checkedAfterFading = 0;
    for (const Parsed& m : playModel(house, 2 * 3600.0)) {
        app.take(m);
        const qint64 t = *m.timestamp;
        if (burstSensors.contains(m.uuid) && m.code != 1024) {
            if (m.uuid == "sauna-energy-pulses")
                sauna.push_back(t);
            lastBurstReading = t;
        }
        if (lastBurstReading > 0 && t - lastBurstReading > 905 && m.code != 1024) {
            SCOPED_TRACE(t - kStart);
            ++checkedAfterFading;
            EXPECT_LE(app.currentOr("energy", 250.0), 250.0);
            EXPECT_LE(app.currentOr("water", 0.0), 6.0);
            EXPECT_LE(app.currentOr("trash", 0.0), 1.5);
        }
    }
    EXPECT_GT(checkedAfterFading, 100);
    ASSERT_FALSE(sauna.empty());
    int bursts = 1;
    for (std::size_t i = 1; i < sauna.size(); ++i) {
        if (sauna[i] - sauna[i - 1] > 2) {
            ++bursts;
            EXPECT_GT(sauna[i] - sauna[i - 1], 900) << "a burst while the last one still counts";
        }
    }
    EXPECT_GE(bursts, 6); // about every 18 minutes
}

TEST(SensorSimModel, CalmHouseholdStaysWithinEveryThreshold) {
    Household house(Scenario::Calm, 5, kStart);
    AppView app;
    int approaches = 0;
    qint64 lastActivity = 0;
    for (const Parsed& m : playModel(house, 6 * 3600.0)) {
        app.take(m);
        const qint64 t = *m.timestamp;
        if (m.type == "activity") {
            if (m.reading < 100.0 && t - lastActivity > 2)
                ++approaches;
            lastActivity = t;
        }
        SCOPED_TRACE(t - kStart);
        const double temperature = app.currentOr("temperature", 21.0);
        ASSERT_GE(temperature, 19.0);
        ASSERT_LE(temperature, 22.0);
        ASSERT_LE(app.currentOr("energy", 250.0), 250.0);
        ASSERT_LE(app.currentOr("water", 3.0), 6.0);
        ASSERT_LE(app.currentOr("trash", 1.0), 1.5);
        if (m.type == "voltage") {
            ASSERT_GT(m.reading, 3.57);
        }
    }
    EXPECT_GE(approaches, 10); // somebody still walks by now and then
}

// --- the binary on loopback ----------------------------------------------------------------

struct RunResult {
    bool finished = false;
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString out;
    QString err;
    std::optional<qint64> sent, acked, lost;
};

class SensorSimProcess : public ::testing::Test {
protected:
    void SetUp() override {
        m_peer.answer_with([this](const UdpPeer::Datagram&) -> QByteArray {
            if (answer(m_seen++))
                return "ACK\n";
            ++m_withheld;
            return {};
        });
    }

    QStringList baseArgs() const {
        return {"--host", "127.0.0.1", "--port", QString::number(m_peer.port())};
    }
    // Three real seconds at 60x: most of a lively cycle.
    static QStringList acceleratedRun() {
        return {"--speed", "60", "--duration", "3", "--seed", "1"};
    }

    void start(const QStringList& args) {
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput,
                         [this] { m_out += QString::fromUtf8(m_process.readAllStandardOutput()); });
        m_process.start(QStringLiteral(ZELVO_SENSOR_SIM_PATH), args);
        ASSERT_TRUE(m_process.waitForStarted(kProcessWait))
            << m_process.errorString().toStdString();
    }

    RunResult finish(int timeoutMs) {
        RunResult r;
        r.finished = QTest::qWaitFor([this] { return m_process.state() == QProcess::NotRunning; },
                                     timeoutMs);
        if (!r.finished) {
            m_process.kill();
            m_process.waitForFinished(kProcessWait);
        }
        m_out += QString::fromUtf8(m_process.readAllStandardOutput());
        r.exitCode = m_process.exitCode();
        r.status = m_process.exitStatus();
        r.out = m_out;
        r.err = QString::fromUtf8(m_process.readAllStandardError());
        static const QRegularExpression summary(
            QStringLiteral("^sent (\\d+), acked (\\d+), lost (\\d+)$"),
            QRegularExpression::MultilineOption);
        const auto match = summary.match(r.out);
        if (match.hasMatch()) {
            r.sent = match.captured(1).toLongLong();
            r.acked = match.captured(2).toLongLong();
            r.lost = match.captured(3).toLongLong();
        }
        return r;
    }

    RunResult run(const QStringList& args, int timeoutMs = kProcessWait) {
        start(args);
        return finish(timeoutMs);
    }

    // Every datagram is well formed; returns them parsed, failing on the first bad one.
    std::vector<Parsed> parsedAll() {
        std::vector<Parsed> out;
        for (const UdpPeer::Datagram& r : m_peer.received()) {
            const auto parsed = parseWire(r.data);
            if (const QString* why = std::get_if<QString>(&parsed)) {
                ADD_FAILURE() << why->toStdString();
                continue;
            }
            out.push_back(std::get<Parsed>(parsed));
        }
        return out;
    }

    std::function<bool(std::size_t)> answer = [](std::size_t) { return true; };
    UdpPeer m_peer;
    std::size_t m_seen = 0;
    QProcess m_process;
    QString m_out;
    qint64 m_withheld = 0;
};

TEST_F(SensorSimProcess, AcceleratedRunIsAcknowledgedInFull) {
    const RunResult r = run(baseArgs() + acceleratedRun());
    ASSERT_TRUE(r.finished) << r.out.toStdString();
    EXPECT_EQ(r.status, QProcess::NormalExit);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_TRUE(r.sent.has_value()) << r.out.toStdString();
    EXPECT_EQ(*r.sent, qint64(m_peer.received().size()));
    EXPECT_EQ(*r.acked, *r.sent);
    EXPECT_EQ(*r.lost, 0);
    EXPECT_GT(m_peer.received().size(), 100u);

    // One socket per sensor: a uuid always comes from the same port, and no two share one.
    std::map<QString, std::set<quint16>> portsOf;
    std::map<quint16, std::set<QString>> uuidsOn;
    bool sawClose = false;
    const auto parsed = parsedAll();
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        EXPECT_FALSE(parsed[i].timestamp.has_value()) << "timestamps were not asked for";
        portsOf[parsed[i].uuid].insert(m_peer.received()[i].sender_port);
        uuidsOn[m_peer.received()[i].sender_port].insert(parsed[i].uuid);
        sawClose = sawClose || (parsed[i].type == "activity" && parsed[i].reading < 100.0);
    }
    EXPECT_GE(portsOf.size(), 8u);
    for (const auto& [uuid, ports] : portsOf)
        EXPECT_EQ(ports.size(), 1u) << uuid.toStdString();
    for (const auto& [port, uuids] : uuidsOn)
        EXPECT_EQ(uuids.size(), 1u) << port;
    EXPECT_TRUE(sawClose);
    // Three real seconds at 60x cover most of a cycle; the newcomer is told what happens.
    for (const char* phase : {"phase: calm", "phase: somebody comes close", "phase: cold room",
                              "phase: too hot", "phase: energy burst", "phase: water burst"})
        EXPECT_TRUE(r.out.contains(QLatin1String(phase))) << phase;
}

TEST_F(SensorSimProcess, UnansweredReadingsAreCountedLost) {
    answer = [](std::size_t index) { return index % 3 != 1; };
    const RunResult r = run(baseArgs() + acceleratedRun());
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_TRUE(r.sent.has_value()) << r.out.toStdString();
    ASSERT_GT(m_withheld, 0);
    EXPECT_EQ(*r.sent, qint64(m_peer.received().size()));
    EXPECT_EQ(*r.lost, m_withheld);
    EXPECT_EQ(*r.acked, *r.sent - m_withheld);
    parsedAll();
}

TEST_F(SensorSimProcess, SilentAppLosesEveryReadingWithoutFlooding) {
    answer = [](std::size_t) { return false; };
    QStringList args = baseArgs();
    args << "--speed"
         << "600"
         << "--duration"
         << "2"
         << "--ack-timeout"
         << "500";
    const RunResult r = run(args);
    ASSERT_TRUE(r.finished);
    ASSERT_TRUE(r.sent.has_value()) << r.out.toStdString();
    EXPECT_EQ(*r.acked, 0);
    EXPECT_EQ(*r.lost, *r.sent);
    // At most one reading in flight per sensor: 2 s / 0.5 s per wait, plus the last one.
    std::map<quint16, int> perSocket;
    for (const UdpPeer::Datagram& rec : m_peer.received())
        ++perSocket[rec.sender_port];
    for (const auto& [port, count] : perSocket)
        EXPECT_LE(count, 5) << port;
    EXPECT_TRUE(r.out.contains(QLatin1String("backlog full")));
}

TEST_F(SensorSimProcess, OnceSendsOneReadingPerChosenSensorAndExits) {
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    QStringList args = baseArgs();
    args << "--once"
         << "--timestamps"
         << "--sensors"
         << "kitchen-temp, hall-presence,hall-energy-meter";
    const RunResult r = run(args);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_TRUE(r.sent.has_value());
    EXPECT_EQ(*r.sent, 3);
    EXPECT_EQ(*r.acked, 3);
    EXPECT_EQ(*r.lost, 0);
    std::multiset<QString> uuids;
    for (const Parsed& p : parsedAll()) {
        uuids.insert(p.uuid);
        ASSERT_TRUE(p.timestamp.has_value());
        EXPECT_GE(*p.timestamp, before);
        EXPECT_LE(*p.timestamp, QDateTime::currentSecsSinceEpoch());
    }
    EXPECT_EQ(uuids,
              (std::multiset<QString>{"kitchen-temp", "hall-presence", "hall-energy-meter"}));
}

TEST_F(SensorSimProcess, TimestampsFollowTheAcceleratedClock) {
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    QStringList args = baseArgs();
    args << "--speed"
         << "120"
         << "--duration"
         << "2"
         << "--timestamps";
    const RunResult r = run(args);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0);
    std::map<QString, qint64> last;
    qint64 newest = 0;
    for (const Parsed& p : parsedAll()) {
        ASSERT_TRUE(p.timestamp.has_value());
        EXPECT_GE(*p.timestamp, last[p.uuid]) << p.uuid.toStdString();
        last[p.uuid] = *p.timestamp;
        newest = std::max(newest, *p.timestamp);
    }
    // Two real seconds at 120x reach well over three simulated minutes past the start.
    EXPECT_GT(newest - before, 180);
}

TEST_F(SensorSimProcess, SigtermStopsWithTheSummary) {
    start(baseArgs());
    ASSERT_TRUE(m_peer.wait_for(5, kProcessWait));
    m_process.terminate();
    const RunResult r = finish(kProcessWait);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.status, QProcess::NormalExit);
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_TRUE(r.sent.has_value()) << r.out.toStdString();
    EXPECT_EQ(*r.sent, qint64(m_peer.received().size()));
    EXPECT_EQ(*r.lost, 0);
    // The default household starts calm.
    EXPECT_TRUE(r.out.contains(QLatin1String("phase: calm")));
}

TEST_F(SensorSimProcess, BadCommandLinesAreRefusedBeforeSending) {
    const QStringList cases[] = {
        {"--scenario", "bogus"}, {"--sensors", "kitchen-temp,attic-fridge"},
        {"--speed", "0"},        {"--speed", "fast"},
        {"--port", "70000"},     {"--duration", "-1"},
        {"--ack-timeout", "0"},  {"--no-such-option"},
        {"stray-argument"},
    };
    for (const QStringList& bad : cases) {
        SCOPED_TRACE(bad.join(' ').toStdString());
        QProcess p;
        p.start(QStringLiteral(ZELVO_SENSOR_SIM_PATH), baseArgs() + bad);
        ASSERT_TRUE(p.waitForFinished(kProcessWait));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_NE(p.exitCode(), 0);
        EXPECT_FALSE(p.readAllStandardError().isEmpty());
    }
    // The runs have ended, so whatever they sent is already queued at the peer's socket,
    // which received() reads.
    EXPECT_TRUE(m_peer.received().empty());
}

TEST_F(SensorSimProcess, HelpExplainsEveryOption) {
    QProcess p;
    p.start(QStringLiteral(ZELVO_SENSOR_SIM_PATH), {"--help"});
    ASSERT_TRUE(p.waitForFinished(kProcessWait));
    EXPECT_EQ(p.exitCode(), 0);
    const QString help = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* option :
         {"--host", "--port", "--speed", "--timestamps", "--duration", "--seed", "--scenario",
          "--sensors", "--verbose", "--once", "--ack-timeout"})
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
}

} // namespace
