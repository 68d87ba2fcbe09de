/*
 * Turns the store's current values, thresholds and sensor freshness into a list of reasons for the
 * present mood. refresh() runs at start, at each state change of the machine and about once a
 * second from process(); it has read_inputs() gather a plain Inputs record and explain() judge it.
 * The judging touches no store or clock, so it can be run on made-up inputs. A new list replaces
 * the held one and is signalled only when it differs, which spares the screen needless rebuilding.
 */
#include "monitor/MoodReasons.h"

#include "monitor/ReadingAge.h"

#include <QVariantMap>

#include <algorithm>

MoodReasons::MoodReasons(QObject* parent) : StoreComponent("MoodReasons", Frames::Each, parent) {}

void MoodReasons::list_missing(std::vector<const char*>& missing) const {
    // The base class names its own needs first. The clock and the machine join them because
    // on_start() and read_inputs() use both without a check.
    StoreComponent::list_missing(missing);
    if (!clock())
        missing.push_back("clock");
    if (!m_machine)
        missing.push_back("state machine");
}

void MoodReasons::set_state_machine(EmotionStateMachine* machine) {
    if (machine == m_machine)
        return;
    m_machine = machine;
    emit state_machine_changed();
}

void MoodReasons::on_start() {
    // A state change is explained at once instead of waiting for the rest of the second. The
    // refresh below fills the list for the state the machine already holds.
    connect(m_machine, &EmotionStateMachine::state_changed, this, &MoodReasons::refresh);
    refresh();
}

void MoodReasons::process(double delta) {
    // refresh() sets this sum back to zero, so a refresh caused by a state change also restarts
    // the second.
    m_since_refresh += delta;
    if (m_since_refresh >= REFRESH_SECONDS)
        refresh();
}

// Reasons are appended in the order they are tested, and that is the order the caller gets. At the
// end, a silence of 7300 s while sleeping gives "nobody_near" with 2, as hours are rounded down;
// this also keeps the entry equal between refreshes within the same hour. The cap of 1e7 s bounds
// the figure at 2777 hours, even for an infinite silence.
std::vector<MoodReasons::Reason> MoodReasons::explain(const Inputs& in) {
    std::vector<Reason> out;
    const auto add = [&](const char* kind, double value, double limit, int count = 0,
                         const char* type = "") {
        out.push_back({QString::fromLatin1(kind), value, limit, count, QString::fromLatin1(type)});
    };
    // These two states are themselves taken as the sign of a person close by, so the reason
    // carries no number and no limit.
    const bool interacting = in.state == "happy" || in.state == "sad";
    if (interacting)
        add("somebody_near", 0.0, 0.0);

    // The same rules as the machine's proposals, strict where it is strict.
    bool energy_drives = false;
    // Sleep is tested before the thresholds, so a high reading during sleep gives "sleeping" and
    // not "energy_high". The two comparisons after it are strict: a value equal to its threshold
    // is no reason.
    if (in.state == "sleeping") {
        add("sleeping", in.energy, in.energyc_high_th);
        energy_drives = true;
    } else if (in.energy > in.energyc_very_high_th) {
        add("energy_very_high", in.energy, in.energyc_very_high_th);
        energy_drives = true;
    } else if (in.energy > in.energyc_high_th) {
        add("energy_high", in.energy, in.energyc_high_th);
        energy_drives = true;
    }
    // The origin of the energy figure matters only when energy is among the reasons; otherwise
    // neither the assumed default nor the lamps are mentioned.
    if (energy_drives) {
        if (!in.energy_measured)
            add("energy_assumed", in.energy_from_meters, 0.0);
        // With an energy value of 620, of which 500 comes from meters, and 3 lamps on, this adds
        // "lamps" with value 120 and count 3. A share below 0.5 is dropped, which also absorbs the
        // rounding residue of the subtraction.
        const double lamps = in.energy - in.energy_from_meters;
        if (in.lamps_on > 0 && lamps >= 0.5)
            add("lamps", lamps, 0.0, in.lamps_on);
    }

    // Follows a reason with a note that its value was not measured lately. It is called right
    // after the type's own test, so the note stands directly behind the reason it qualifies.
    const auto judged = [&](bool drives, bool measured, const char* type, double value) {
        if (drives && !measured)
            add("not_measured", value, 0.0, 0, type);
    };
    if (in.trash > in.trash_very_high_th)
        add("trash_very_high", in.trash, in.trash_very_high_th);
    else if (in.trash > in.trash_high_th)
        add("trash_high", in.trash, in.trash_high_th);
    // Testing the lower threshold covers both branches above, as long as the very high threshold
    // is not below the high one. Trash at 8 with limits 5 and 10 gives "trash_high", then
    // "not_measured" if no recent reading backs the 8.
    judged(in.trash > in.trash_high_th, in.trash_measured, "trash", in.trash);
    if (in.temperature < in.cold_th)
        add("cold", in.temperature, in.cold_th);
    else if (in.temperature > in.hot_th)
        add("hot", in.temperature, in.hot_th);
    judged(in.temperature < in.cold_th || in.temperature > in.hot_th, in.temperature_measured,
           "temperature", in.temperature);
    if (in.water > in.water_very_high_th)
        add("water_very_high", in.water, in.water_very_high_th);
    else if (in.water > in.water_high_th)
        add("water_high", in.water, in.water_high_th);
    judged(in.water > in.water_high_th, in.water_measured, "water", in.water);

    // While it sleeps, how long the house has been quiet is part of the why.
    if (in.state == "sleeping" && in.activity_silence >= 3600.0)
        add("nobody_near", std::floor(std::min(in.activity_silence, 1e7) / 3600.0), 0.0);
    return out;
}

// Needs store, machine and clock to be present; refresh() checks all three before calling.
MoodReasons::Inputs MoodReasons::read_inputs() const {
    const DataStore& store = *m_store;
    Inputs in;
    in.state = m_machine->state;
    in.energy = store.get_current("energy");
    in.trash = store.get_current("trash");
    in.temperature = store.get_current("temperature");
    in.water = store.get_current("water");
    in.energyc_high_th = store.get_threshold_value("energyc_high_th");
    in.energyc_very_high_th = store.get_threshold_value("energyc_very_high_th");
    in.trash_high_th = store.get_threshold_value("trash_high_th");
    in.trash_very_high_th = store.get_threshold_value("trash_very_high_th");
    in.water_high_th = store.get_threshold_value("water_high_th");
    in.water_very_high_th = store.get_threshold_value("water_very_high_th");
    in.cold_th = store.get_threshold_value("cold_th");
    in.hot_th = store.get_threshold_value("hot_th");

    const qint64 now = clock()->unix_time();
    const double window = store.settings().config_number("sensor_max_report_interval");
    // A type that never reported and one whose newest reading is too old both count as not
    // measured.
    const auto measured = [&](const char* type) {
        return freshness_of(newest_reading_time(store, type), now, window) == Freshness::Live;
    };
    in.energy_measured = measured("energy");
    in.trash_measured = measured("trash");
    in.temperature_measured = measured("temperature");
    in.water_measured = measured("water");
    // The meters' part of the energy value as the store sums it: the rates of the recent
    // series, or the default when none is recent; the lamps' estimate is the rest.
    const SeriesSum meters = reported_since(store, "energy", double(now) - window);
    // The count is tested and not the sum, because a meter reporting 0 is a real reading: count 1
    // with sum 0 gives 0, not the default.
    in.energy_from_meters = meters.count > 0 ? meters.sum : DataStore::default_current("energy");
    in.lamps_on = store.get_number_of_active_lights_on();
    in.activity_silence = store.get_silence("activity");
    return in;
}

void MoodReasons::refresh() {
    // Reset before the guard, so an attempt that finds a service gone also waits a full interval
    // before the next one.
    m_since_refresh = 0.0;
    if (!m_store || !m_machine || !clock())
        return;
    std::vector<Reason> next = explain(read_inputs());
    // The comparison covers each field and the order, so a changed number alone is enough to
    // signal.
    if (next == m_reasons)
        return;
    m_reasons = std::move(next);
    emit reasons_changed();
}

QVariantList MoodReasons::reasons() const {
    QVariantList out;
    for (const Reason& r : m_reasons)
        out.append(QVariantMap{{QStringLiteral("kind"), r.kind},
                               {QStringLiteral("value"), r.value},
                               {QStringLiteral("limit"), r.limit},
                               {QStringLiteral("count"), r.count},
                               {QStringLiteral("type"), r.type}});
    return out;
}
