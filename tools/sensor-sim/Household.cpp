/*
 * Simulates a table of household sensors in fixed time steps and returns the messages they would
 * send. advanceTo() runs the steps that have come due, looks up the phase of each and passes every
 * chosen sensor to the step method of the scenario, which calls report() when a reading is due.
 * Time moves only through advanceTo(), and each sensor draws from its own generator, so the same
 * seed, start, time zone and calls repeat the same messages. The order of draws is part of that:
 * one more uniform() call shifts a sensor's later values.
 */
#include "Household.h"

#include "singletons/DatagramGrammar.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>

namespace sensorsim {

std::optional<Scenario> scenarioFromName(const QString& name) {
    if (name == QLatin1String("lively"))
        return Scenario::Lively;
    if (name == QLatin1String("calm"))
        return Scenario::Calm;
    if (name == QLatin1String("stress"))
        return Scenario::Stress;
    return std::nullopt;
}

QString scenarioName(Scenario scenario) {
    switch (scenario) {
    case Scenario::Lively:
        return QStringLiteral("lively");
    case Scenario::Calm:
        return QStringLiteral("calm");
    case Scenario::Stress:
        return QStringLiteral("stress");
    }
    return {};
}

QByteArray Message::wire(bool withTimestamp) const {
    // QByteArray::number ignores the locale: always '.' as the decimal separator.
    const QByteArray number = QByteArray::number(reading, 'f', decimals);
    const std::string text = DatagramGrammar::format_reading(
        type.toStdString(), code, uuid.toStdString(), number.toStdString(),
        withTimestamp ? std::optional<qint64>(unixTime) : std::nullopt);
    return QByteArray::fromStdString(text);
}

namespace {

constexpr double kStep = Household::kStepSeconds;
// Must stay the inverse of kStep. The schedules count steps with this one, while simTime and the
// meters use kStep, and they would drift apart.
constexpr long kStepsPerSecond = 20;
constexpr long kPhaseSteps = 18 * kStepsPerSecond;
// The app keeps a silent series in its sums for 15 minutes, so bursts are spaced wider than
// that; otherwise the moods of one burst would still be showing when the next one starts.
constexpr long kBurstSpacingSteps = 18 * 60 * kStepsPerSecond;
// A quarter of the range, so that sums and differences with ordinary step numbers, such as
// cycleStart minus a lastBurstCycle of -kForever, do not overflow.
constexpr long kForever = std::numeric_limits<long>::max() / 4;

enum class Kind {
    Temperature,
    Light,
    EnergyMeter,
    EnergyPulses,
    Flush,
    WaterPulses,
    Trash,
    Presence
};

// The fixed part of a sensor. Its row in kDefs becomes Sensor::index, which sets report times and
// the battery level, so a row inserted in the middle changes those of the sensors after it.
struct Def {
    const char* uuid;
    const char* type;
    int code;
    Kind kind;
    int decimals;
    const char* voltageType; // nullptr: mains powered, no battery reports
    bool burst;              // reports only when something happens
    double offset;           // per-room temperature offset
};

// Shorthands and full names are mixed on purpose: the app accepts both.
const Def kDefs[] = {
    {"kitchen-temp", "t", 1, Kind::Temperature, 2, "v", false, 0.0},
    {"bedroom-temp", "temperature", 1, Kind::Temperature, 2, "voltage", false, -0.4},
    {"living-room-light", "b", 2, Kind::Light, 1, nullptr, false, 0.0},
    {"hall-energy-meter", "e", 32, Kind::EnergyMeter, 1, nullptr, false, 0.0},
    {"sauna-energy-pulses", "energy", 64, Kind::EnergyPulses, 0, "v", true, 0.0},
    {"kitchen-water-meter", "water", 256, Kind::WaterPulses, 0, nullptr, false, 0.0},
    {"bathroom-flush", "w", 16, Kind::Flush, 0, "v", true, 0.0},
    {"kitchen-trash", "s", 8, Kind::Trash, 3, nullptr, false, 0.0},
    {"recycling-bin", "trash", 8, Kind::Trash, 3, "v", true, 0.0},
    {"hall-presence", "a", 4, Kind::Presence, 1, "voltage", false, 0.0},
};

enum class PhaseKind {
    Calm,
    Close,
    Cold,
    Warm,
    Hot,
    Lights,
    Energy,
    Water,
    Trash,
    Battery,
    Quiet,
    Stress
};

QString describe(PhaseKind kind) {
    switch (kind) {
    case PhaseKind::Calm:
        return QStringLiteral("calm (nobody near, comfortable rooms, normal use)");
    case PhaseKind::Close:
        return QStringLiteral("somebody comes close (distance well below 100, twice)");
    case PhaseKind::Cold:
        return QStringLiteral("cold room (temperature below 19)");
    case PhaseKind::Warm:
        return QStringLiteral("warm again (about 20.5)");
    case PhaseKind::Hot:
        return QStringLiteral("too hot (temperature above 22)");
    case PhaseKind::Lights:
        return QStringLiteral("evening lamps on (bright living room)");
    case PhaseKind::Energy:
        return QStringLiteral("energy burst: sauna on (average above 250 W, then above 500 W)");
    case PhaseKind::Water:
        return QStringLiteral("water burst: flushing (average above 6 L/h, then above 8 L/h)");
    case PhaseKind::Trash:
        return QStringLiteral("trash piles up (above 1.5 per day, then above 3)");
    case PhaseKind::Battery:
        return QStringLiteral("hall-presence battery low (below 3.4 V)");
    case PhaseKind::Quiet:
        return QStringLiteral("calm household (nothing should upset the mascot)");
    case PhaseKind::Stress:
        return QStringLiteral("stress (every sensor as fast as the app acknowledges)");
    }
    return {};
}

// Covers the steps from start up to, but not including, start + length; the next phase begins
// right there.
struct Phase {
    PhaseKind kind;
    long start;
    long length;
};

// Deterministic across compilers and standard libraries, unlike std distributions.
class Rng {
public:
    explicit Rng(quint64 seed) : m_engine(seed) {}
    double uniform(double lo, double hi) {
        // The top 53 of the 64 bits are as many as a double holds exactly; scaled by 2^-53 they
        // give a value from 0 to just below 1.
        const double unit = static_cast<double>(m_engine() >> 11) * 0x1.0p-53;
        return lo + (hi - lo) * unit;
    }

private:
    std::mt19937_64 m_engine;
};

quint64 fnv1a(const char* text) {
    quint64 hash = 1469598103934665603ULL;
    for (; *text; ++text) {
        hash ^= static_cast<unsigned char>(*text);
        hash *= 1099511628211ULL;
    }
    return hash;
}

// The changing part of a sensor. index is its row in kDefs even when only some sensors are chosen,
// so its report times and battery level do not depend on the choice.
struct Sensor {
    const Def* def;
    int index;
    Rng rng;
    double meter = 0.0;       // absolute meter count
    double accumulated = 0.0; // pulses not yet reported
    double lastValue = -1.0;
    long nextEvent = 0; // calm scenario: next flush, bin or approach
};

// f is clamped, so a finished move stays at b: stepLively() passes ps / 80, which exceeds 1 after
// the first four seconds of a phase.
double lerp(double a, double b, double f) {
    return a + (b - a) * std::clamp(f, 0.0, 1.0);
}

} // namespace

struct Household::Impl {
    Scenario scenario;
    qint64 start;
    int utcOffset;
    std::vector<Sensor> sensors;
    std::vector<Phase> phases;
    long lastBurstCycle = -kForever;
    long nextStep = 0;
    std::size_t phaseIndex = 0;
    // Without it the first phase would go unannounced, as phaseIndex already starts at 0.
    bool announcedPhase = false;

    // The UTC offset is added before the modulo so that 0 is local midnight: 23:30 UTC with an
    // offset of 3600 gives 0.5.
    double hourOfDay(long step) const {
        const double local = static_cast<double>(start + utcOffset) + step * kStep;
        return std::fmod(local, 86400.0) / 3600.0;
    }

    // Adds whole cycles until the last phase reaches past step. A cycle has seven phases, or ten
    // with the bursts. The first has them and ends at step 3600; the following ones take 2520
    // steps each, and the first that starts at least 21600 steps after the last burst cycle is the
    // one at 23760, almost 20 minutes in. The other scenarios get a single phase of length
    // kForever.
    void extendSchedule(long step) {
        if (scenario != Scenario::Lively) {
            if (phases.empty())
                phases.push_back({scenario == Scenario::Calm ? PhaseKind::Quiet : PhaseKind::Stress,
                                  0, kForever});
            return;
        }
        while (phases.empty() || phases.back().start + phases.back().length <= step) {
            const long cycleStart = phases.empty() ? 0 : phases.back().start + phases.back().length;
            const bool bursts = cycleStart - lastBurstCycle >= kBurstSpacingSteps;
            std::vector<PhaseKind> kinds = {PhaseKind::Calm, PhaseKind::Close, PhaseKind::Cold,
                                            PhaseKind::Warm, PhaseKind::Hot,   PhaseKind::Lights};
            if (bursts) {
                kinds.insert(kinds.end(), {PhaseKind::Energy, PhaseKind::Water, PhaseKind::Trash});
                lastBurstCycle = cycleStart;
            }
            kinds.push_back(PhaseKind::Battery);
            long at = cycleStart;
            for (PhaseKind kind : kinds) {
                phases.push_back({kind, at, kPhaseSteps});
                at += kPhaseSteps;
            }
        }
    }

    std::size_t phaseIndexFor(long step) {
        extendSchedule(step);
        // Finds the first phase that starts after step; the one before it holds step. In the
        // lively schedule step 360 belongs to the second phase, as a start is inclusive. A
        // negative step would have no phase before it.
        const auto it = std::upper_bound(phases.begin(), phases.end(), step,
                                         [](long s, const Phase& p) { return s < p.start; });
        return static_cast<std::size_t>(it - phases.begin()) - 1;
    }

    // --- what the house is like -------------------------------------------------------------

    double baseTemperature(long step) const {
        // Peaks at 21.3 at 16:00 and falls to 19.9 at 4:00. Even with the bedroom's -0.4 and the
        // noise this stays between 19 and 22, so only the cold and hot phases cross those limits.
        return 20.6 + 0.7 * std::sin(2.0 * std::numbers::pi * (hourOfDay(step) - 10.0) / 24.0);
    }

    double temperatureTarget(PhaseKind kind, long step) const {
        if (kind == PhaseKind::Cold)
            return 17.4;
        if (kind == PhaseKind::Hot)
            return 24.0;
        return baseTemperature(step);
    }

    double daylight(long step) const {
        const double h = hourOfDay(step);
        if (h < 6.0 || h > 20.0)
            return 0.0;
        return 150.0 * std::sin(std::numbers::pi * (h - 6.0) / 14.0);
    }

    bool eveningLamps(long step) const {
        const double h = hourOfDay(step);
        return h >= 18.0 && h < 23.0;
    }

    // At most 150 + 20 + 40 + 10 = 220 W, which stays below the 250 W of the energy burst. Each
    // call draws a random number.
    double householdWatts(Sensor& x, long step, bool lamps) const {
        const double base = scenario == Scenario::Calm ? 100.0 : 150.0;
        return base + 20.0 * std::sin(2.0 * std::numbers::pi * hourOfDay(step) / 24.0) +
               (lamps ? 40.0 : 0.0) + x.rng.uniform(-10.0, 10.0);
    }

    double batteryBase(Sensor& x, long step) const {
        if (x.def->kind == Kind::Presence) {
            const double hours = step * kStep / 3600.0;
            // Falls by 0.01 V an hour and stops at 3.62 V after 24 hours, above the 3.4 V warning,
            // so in the lively scenario only the Battery phase goes below it.
            return std::max(3.62, 3.86 - 0.01 * hours) + x.rng.uniform(-0.005, 0.005);
        }
        return 3.78 + 0.02 * x.index + x.rng.uniform(-0.005, 0.005);
    }

    double farDistance(Sensor& x) { return x.rng.uniform(220.0, 420.0); }

    double closeDistance(Sensor& x) {
        double v = x.rng.uniform(30.0, 80.0);
        // The app drops an equal reading within 3 s as a duplicate.
        if (std::abs(v - x.lastValue) < 0.5)
            v += 1.0;
        return v;
    }

    // --- emitting ---------------------------------------------------------------------------

    void report(std::vector<Message>& out, Sensor& x, double value, long step,
                bool voltage = false) {
        Message m;
        m.uuid = QString::fromLatin1(x.def->uuid);
        // Callers pass voltage only for a sensor whose voltageType is not null.
        m.type = QString::fromLatin1(voltage ? x.def->voltageType : x.def->type);
        m.code = voltage ? 1024 : x.def->code;
        m.decimals = voltage ? 3 : x.def->decimals;
        m.reading = value;
        m.simTime = step * kStep;
        m.unixTime = start + step / kStepsPerSecond;
        // closeDistance() compares distances with lastValue, so a voltage must not replace it.
        if (!voltage)
            x.lastValue = value;
        out.push_back(m);
    }

    // Has to run once per sensor and step, also when nothing is reported, since each call adds one
    // step's share to the meter. Other kinds pass through unchanged.
    void integrate(Sensor& x, long step, bool lamps) {
        if (x.def->kind == Kind::EnergyMeter)
            x.meter += householdWatts(x, step, lamps) * kStep / 3600.0;
        if (x.def->kind == Kind::WaterPulses) {
            const double litersPerHour = 1.2 + 0.4 * std::sin(hourOfDay(step) / 3.0);
            // One pulse is 0.01 litre: 1.2 litres an hour make 120 pulses, or a third of one in
            // the 10 s between lively reports.
            x.accumulated += litersPerHour * kStep / 3600.0 / 0.01;
        }
    }

    double takePulses(Sensor& x) {
        // The fraction stays for the next report: 1.7 gives 1 now and leaves 0.7, so slow use adds
        // up instead of being lost.
        const double n = std::floor(x.accumulated);
        x.accumulated -= n;
        return n;
    }

    void stepLively(std::vector<Message>& out, Sensor& x, long s, std::size_t pi) {
        const Phase& p = phases[pi];
        const PhaseKind prev = pi > 0 ? phases[pi - 1].kind : PhaseKind::Calm;
        // s counts from the start of the run and ps from the start of the phase. Reports tied to s
        // keep their rhythm across phases, while those tied to ps fall at set moments of a mood.
        // The different remainders spread the sensors over the steps.
        const long ps = s - p.start;
        const Kind kind = x.def->kind;
        integrate(x, s, p.kind == PhaseKind::Lights);

        switch (kind) {
        case Kind::Temperature:
            // The kitchen reports at ps 0, 80, 160 and the bedroom at 40, 120, 200. When the Cold
            // phase begins from a base of 20.6, the bedroom's first target is halfway, 19.0, and
            // from the second on it is 17.4, before offset and noise.
            if (ps % 80 == 40 * x.index % 80) {
                const double v =
                    lerp(temperatureTarget(prev, s), temperatureTarget(p.kind, s), ps / 80.0);
                report(out, x, v + x.def->offset + x.rng.uniform(-0.08, 0.08), s);
            }
            break;
        case Kind::Light:
            if (ps % 100 == 10) {
                const double lamps = p.kind == PhaseKind::Lights ? 340.0 : 0.0;
                report(out, x, daylight(s) + lamps + x.rng.uniform(0.0, 3.0), s);
            }
            break;
        case Kind::EnergyMeter:
            if (s % 300 == 5)
                report(out, x, x.meter, s);
            break;
        case Kind::EnergyPulses:
            // Rising pulse counts, one report a second; exaggerated so that the app's hour-long
            // average moves within seconds.
            if (p.kind == PhaseKind::Energy && ps >= 40 && ps <= 280 && (ps - 40) % 20 == 0)
                report(out, x, 50.0 + 25.0 * ((ps - 40) / 20), s);
            break;
        case Kind::WaterPulses:
            if (s % 200 == 15)
                report(out, x, takePulses(x), s);
            break;
        case Kind::Flush:
            if (p.kind == PhaseKind::Water && ps % 100 == 20)
                report(out, x, 1.0, s);
            break;
        case Kind::Trash:
            if (x.def->burst) {
                if (s == 0) {
                    report(out, x, x.meter, s); // the app keeps a meter's first reading as baseline
                } else if (p.kind == PhaseKind::Trash && ps % 60 == 20) {
                    // Each addition is larger than the one before: the integer division gives 0.03
                    // at ps 20, 0.04 at 80 and 0.08 at 320, together 0.33 in a phase.
                    x.meter += 0.03 + 0.01 * ((ps - 20) / 60);
                    report(out, x, x.meter, s);
                }
            } else if (s % 400 == 25) {
                report(out, x, x.meter, s);
            }
            break;
        case Kind::Presence:
            if (p.kind == PhaseKind::Close) {
                // Two approaches with a gap between them, four and three seconds long, at four
                // readings a second.
                const bool approaching = (ps >= 60 && ps < 140) || (ps >= 220 && ps < 280);
                if (approaching && ps % 5 == 0)
                    report(out, x, closeDistance(x), s);
            } else if (ps % 100 == 10) {
                report(out, x, farDistance(x), s);
            }
            break;
        }

        if (!x.def->voltageType)
            return;
        if (kind == Kind::Presence) {
            if (p.kind == PhaseKind::Battery && ps % 60 == 30) {
                // From a base of 3.86 this gives about 3.70 at ps 30, 3.37 at ps 90 and 3.32 after
                // that, so the second report is already below 3.4 V.
                const double sag = lerp(batteryBase(x, s), 3.32, ps / 100.0);
                report(out, x, sag + x.rng.uniform(-0.005, 0.005), s, true);
            } else if ((p.kind == PhaseKind::Calm && ps == 100) || s % 600 == 35) {
                report(out, x, batteryBase(x, s), s, true);
            }
        } else if (s % 6000 == 45 + 20 * x.index) {
            report(out, x, batteryBase(x, s), s, true);
        }
    }

    // The phase plays no part here: reports follow fixed minutes, the hour of the day and, for
    // flushes, the recycling bin and approaches, each sensor's own nextEvent.
    void stepCalm(std::vector<Message>& out, Sensor& x, long s) {
        const Kind kind = x.def->kind;
        const bool lamps = eveningLamps(s);
        integrate(x, s, lamps);
        const long minute = 60 * kStepsPerSecond;

        switch (kind) {
        case Kind::Temperature:
            if (s % minute == 10 + 40 * x.index % minute)
                report(out, x, baseTemperature(s) + x.def->offset + x.rng.uniform(-0.08, 0.08), s);
            break;
        case Kind::Light:
            if (s % minute == 30)
                report(out, x, daylight(s) + (lamps ? 120.0 : 0.0) + x.rng.uniform(0.0, 3.0), s);
            break;
        case Kind::EnergyMeter:
            if (s % minute == 50)
                report(out, x, x.meter, s);
            break;
        case Kind::EnergyPulses:
            break; // the sauna stays off
        case Kind::WaterPulses:
            if (s % minute == 70)
                report(out, x, takePulses(x), s);
            break;
        case Kind::Flush:
            // Reporting has to come before planning, which moves nextEvent away from s. At step 0
            // no flush has been planned yet, so that step only sets the first one.
            if (s == x.nextEvent && s > 0)
                report(out, x, 1.0, s);
            if (s >= x.nextEvent)
                x.nextEvent = s + static_cast<long>(x.rng.uniform(20.0, 50.0) * minute);
            break;
        case Kind::Trash:
            if (x.def->burst) {
                if (s == 0 || s == x.nextEvent) {
                    if (s > 0)
                        x.meter += 0.05;
                    report(out, x, x.meter, s);
                }
                if (s >= x.nextEvent)
                    x.nextEvent = s + static_cast<long>(x.rng.uniform(30.0, 90.0) * minute);
            } else if (s % (5 * minute) == 70) {
                if (x.rng.uniform(0.0, 1.0) < 0.3)
                    x.meter += 0.02;
                report(out, x, x.meter, s);
            }
            break;
        case Kind::Presence: {
            // An approach: four close readings a second apart, with quiet around them.
            if (s >= x.nextEvent + 4 * kStepsPerSecond)
                x.nextEvent = s + static_cast<long>(x.rng.uniform(4.0, 12.0) * minute);
            const long into = s - x.nextEvent;
            const bool nearApproach = into > -5 * kStepsPerSecond && into < 8 * kStepsPerSecond;
            if (into >= 0 && into < 4 * kStepsPerSecond && into % kStepsPerSecond == 0)
                report(out, x, closeDistance(x) + 10.0, s);
            else if (!nearApproach && s % minute == 90)
                report(out, x, farDistance(x), s);
            break;
        }
        }

        if (x.def->voltageType && s % (5 * minute) == 45 + 20 * x.index)
            report(out, x, batteryBase(x, s), s, true);
    }

    // Every sensor reports in every step, whatever the phase or the hour. The meters still only
    // rise, since the app works with their differences, while the other values jump over wide
    // ranges.
    void stepStress(std::vector<Message>& out, Sensor& x, long s) {
        switch (x.def->kind) {
        case Kind::Temperature:
            report(out, x, x.rng.uniform(-15.0, 45.0), s);
            break;
        case Kind::Light:
            report(out, x, x.rng.uniform(0.0, 5000.0), s);
            break;
        case Kind::EnergyMeter:
            x.meter += x.rng.uniform(0.0, 500.0);
            report(out, x, x.meter, s);
            break;
        case Kind::EnergyPulses:
            report(out, x, std::floor(x.rng.uniform(0.0, 1000.0)), s);
            break;
        case Kind::WaterPulses:
            report(out, x, std::floor(x.rng.uniform(0.0, 5000.0)), s);
            break;
        case Kind::Flush:
            report(out, x, std::floor(x.rng.uniform(0.0, 6.0)), s);
            break;
        case Kind::Trash:
            x.meter += x.rng.uniform(0.0, 2.0);
            report(out, x, x.meter, s);
            break;
        case Kind::Presence:
            report(out, x, x.rng.uniform(0.0, 500.0), s);
            break;
        }
        if (x.def->voltageType && s % 4 == 0)
            report(out, x, x.rng.uniform(2.8, 4.3), s, true);
    }

    // Gives a value without moving the meters: the pulse kinds answer 0, and pulses gathered so
    // far stay for takePulses(). Presence does draw a random number, which shifts the later values
    // of that sensor.
    double mainReadingNow(Sensor& x, long s) {
        switch (x.def->kind) {
        case Kind::Temperature:
            return baseTemperature(s) + x.def->offset;
        case Kind::Light:
            return daylight(s) + (eveningLamps(s) ? 120.0 : 0.0);
        case Kind::EnergyMeter:
        case Kind::Trash:
            return x.meter;
        case Kind::EnergyPulses:
        case Kind::WaterPulses:
        case Kind::Flush:
            return 0.0;
        case Kind::Presence:
            return farDistance(x);
        }
        return 0.0;
    }
};

Household::Household(Scenario scenario, quint64 seed, qint64 startUnixTime,
                     const QStringList& onlySensors)
    : d(std::make_unique<Impl>()) {
    d->scenario = scenario;
    d->start = startUnixTime;
    d->utcOffset = QDateTime::fromSecsSinceEpoch(startUnixTime).offsetFromUtc();
    int index = 0;
    for (const Def& def : kDefs) {
        const bool wanted =
            onlySensors.isEmpty() || onlySensors.contains(QString::fromLatin1(def.uuid));
        if (wanted) {
            // The hash of the uuid gives sensors different streams under one seed, and a sensor
            // keeps its stream whichever others are chosen. Renaming one in kDefs changes its
            // values.
            Sensor x{&def, index, Rng(seed * 0x9E3779B97F4A7C15ULL ^ fnv1a(def.uuid))};
            if (def.kind == Kind::EnergyMeter)
                x.meter = std::round(x.rng.uniform(1.2e6, 3.4e6));
            if (def.kind == Kind::Trash)
                x.meter = std::round(x.rng.uniform(2.0, 40.0) * 1000.0) / 1000.0;
            if (def.kind == Kind::Presence)
                x.nextEvent = -kForever; // the first approach is scheduled, not at once
            d->sensors.push_back(std::move(x));
        }
        ++index;
    }
}

// Defaulted here, where Impl is complete, because the smart pointer must be able to delete it.
Household::~Household() = default;

QStringList Household::allSensorNames() {
    QStringList names;
    for (const Def& def : kDefs)
        names << QString::fromLatin1(def.uuid);
    return names;
}

QStringList Household::sensorNames() const {
    QStringList names;
    for (const Sensor& x : d->sensors)
        names << QString::fromLatin1(x.def->uuid);
    return names;
}

Step Household::advanceTo(double simSeconds) {
    Step step;
    // A time that is a whole number of steps can divide to just below it, as 0.15 / 0.05 gives
    // 2.9999999999999996; the small addition keeps that step from coming late.
    const long last = static_cast<long>(std::floor(simSeconds / kStep + 1e-9));
    for (long s = d->nextStep; s <= last; ++s) {
        const std::size_t pi = d->phaseIndexFor(s);
        if (!d->announcedPhase || pi != d->phaseIndex) {
            d->phaseIndex = pi;
            d->announcedPhase = true;
            step.notes << QStringLiteral("phase: ") + describe(d->phases[pi].kind);
        }
        for (Sensor& x : d->sensors) {
            switch (d->scenario) {
            case Scenario::Lively:
                d->stepLively(step.messages, x, s, pi);
                break;
            case Scenario::Calm:
                d->stepCalm(step.messages, x, s);
                break;
            case Scenario::Stress:
                d->stepStress(step.messages, x, s);
                break;
            }
        }
    }
    // A call with a time already passed runs no step and must not set nextStep back, or steps
    // would be sent twice.
    d->nextStep = std::max(d->nextStep, last + 1);
    return step;
}

// Uses the step that is due next but does not move on, so advanceTo() still runs it afterwards.
// Sensors that otherwise report only on events answer too.
std::vector<Message> Household::oneReadingEach() {
    std::vector<Message> out;
    const long s = d->nextStep;
    for (Sensor& x : d->sensors)
        d->report(out, x, d->mainReadingNow(x, s), s);
    return out;
}

} // namespace sensorsim
