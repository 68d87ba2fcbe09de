#pragma once

// A simulated household whose sensors produce readings as a pure function of a seed and a
// simulated clock. Nothing here touches the network or the real clock, so a test can run an
// hour of household life in milliseconds.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace sensorsim {

enum class Scenario { Lively, Calm, Stress };

std::optional<Scenario> scenarioFromName(const QString& name);
QString scenarioName(Scenario scenario);

struct Message {
    QString uuid;
    QString type; // as sent: a full type name or its one-letter shorthand
    int code = 0;
    double reading = 0.0;
    int decimals = 0;
    double simTime = 0.0; // seconds since the simulation started
    qint64 unixTime = 0;  // whole seconds; follows simulated time

    // The datagram payload: "type,code,uuid,reading[,timestamp]\n".
    QByteArray wire(bool withTimestamp) const;
};

struct Step {
    std::vector<Message> messages; // in time order
    QStringList notes;             // "phase: ..." lines, in time order
};

class Household {
public:
    // Simulated time advances in steps of this length; a sensor reports at most once a step.
    static constexpr double kStepSeconds = 0.05;

    // onlySensors empty means every sensor. A sensor's readings do not depend on which other
    // sensors take part.
    Household(Scenario scenario, quint64 seed, qint64 startUnixTime,
              const QStringList& onlySensors = {});
    ~Household();
    Household(const Household&) = delete;
    Household& operator=(const Household&) = delete;

    static QStringList allSensorNames();
    QStringList sensorNames() const;

    // Everything due up to and including simSeconds that was not returned before.
    Step advanceTo(double simSeconds);

    // One reading of each sensor's main measurement at the current simulated time.
    std::vector<Message> oneReadingEach();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace sensorsim
