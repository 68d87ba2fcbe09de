/*
 * Checks running results against a slow recomputation from scratch: an exact sum that numbers can
 * enter and leave, a ranked set that counts values over a threshold, and the store's cached
 * current values. The expected sums in the random tests come from oracle_sum, which reaches them
 * by a different method, so a mistake has to occur in both to go unseen. The last test drives a
 * store through seeded random steps; after each one it refreshes the cache, then has
 * visit_every_series recompute every type at the same clock time. Doubles are compared for
 * equality, with no tolerance.
 */
#include "singletons/DataStore.h"
#include "singletons/DataStoreDetail.h"
#include "singletons/LightsEstimate.h"
#include "singletons/SensorManager.h"
#include "singletons/SensorTypes.h"
#include "singletons/SeriesEnds.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using datastore_detail::defaults_by_type;
using series_ends::ExactSum;
using series_ends::RankedValues;

// The correctly rounded sum by another road: exact partial sums (two-sum), rounded once at the
// end with the half-way case settled by the partials below. For sums that stay finite.
double oracle_sum(const std::vector<double>& values) {
    // Together the partials equal the sum so far without error. For 1e16, 1.0, -1e16 they go
    // {1e16}, then {1, 1e16} because 1e16 + 1 rounds back to 1e16 and the 1 is kept apart, then
    // {1, 0}, which gives 1.
    std::vector<double> partials;
    for (double x : values) {
        size_t kept = 0;
        for (double y : partials) {
            // The formula for low is exact only when x is the larger of the two in magnitude.
            if (std::abs(x) < std::abs(y))
                std::swap(x, y);
            const double high = x + y;
            const double low = y - (high - x);
            // At most one entry is stored for each one read, so writing in place can't overwrite a
            // partial that is still to be visited.
            if (low != 0.0)
                partials[kept++] = low;
            x = high;
        }
        // Drops what is left of the old list. The running x is then appended even when it is zero,
        // so the list is empty only if no value came in.
        partials.resize(kept);
        partials.push_back(x);
    }
    if (partials.empty())
        return 0.0;
    size_t n = partials.size() - 1;
    double high = partials[n];
    double low = 0.0;
    // Adds from the largest partial down and stops at the first addition that leaves a remainder.
    // What lies below is too small to move high, except when the remainder is exactly half a step.
    while (n > 0) {
        const double x = high;
        const double y = partials[--n];
        high = x + y;
        low = y - (high - x);
        if (low != 0.0)
            break;
    }
    // A remainder of half a step was rounded to even, but partials of the same sign below it put
    // the true sum past the middle. For 1, 2^-53 and 2^-100, high is 1 and low is 2^-53; twice is
    // 2^-52, and 1 + 2^-52 minus 1 gives back exactly twice, so the result moves up to 1 + 2^-52.
    // If low were not half a step, that check would fail and high would stay.
    if (n > 0 && ((low < 0 && partials[n - 1] < 0) || (low > 0 && partials[n - 1] > 0))) {
        const double twice = low * 2;
        const double x = high + twice;
        if (twice == x - high)
            high = x;
    }
    return high;
}

double exact_sum(const std::vector<double>& values) {
    ExactSum sum;
    for (double x : values)
        sum.add(x);
    return sum.value();
}

TEST(ExactSum, RoundsTheExactSumOnce) {
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double big = std::numeric_limits<double>::max();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::vector<double> values;
        double expected;
    };
    // The expected results are for the doubles as stored, not for the decimals as written. The
    // doubles nearest 0.1 and 0.2 lie a little above those decimals and the one nearest 0.3 a
    // little below, so their exact sum is 2^-55; adding them one after the other with ordinary
    // rounding would give 2^-54. In "back into range" the sum passes the largest double on the
    // way, yet the result has to be finite.
    const Case cases[] = {
        {"nothing", {}, 0.0},
        {"cancellation", {1e16, 1.0, -1e16}, 1.0},
        {"decimals", {0.1, 0.2, -0.3}, std::ldexp(1.0, -55)},
        {"a tie rounds to even", {1.0, std::ldexp(1.0, -53)}, 1.0},
        {"just past the tie",
         {1.0, std::ldexp(1.0, -53), std::ldexp(1.0, -100)},
         1.0 + std::ldexp(1.0, -52)},
        {"negative", {-1.0, std::ldexp(1.0, -60)}, -1.0},
        {"negative past the tie",
         {-1.0, -std::ldexp(1.0, -53), -std::ldexp(1.0, -90)},
         -1.0 - std::ldexp(1.0, -52)},
        {"subnormals", {tiny, tiny, 3 * tiny}, 5 * tiny},
        {"the largest and the smallest", {big, tiny, -big}, tiny},
        {"past the range", {big, big}, inf},
        {"back into range", {big, big, -big}, big},
        {"infinities cancel to NaN", {inf, -inf}, std::numeric_limits<double>::quiet_NaN()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double got = exact_sum(c.values);
        // NaN compares unequal to itself, so EXPECT_EQ could not confirm it.
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(got));
        else
            EXPECT_EQ(got, c.expected);
    }
}

TEST(ExactSum, TakingNumbersOutLeavesNoTrace) {
    std::mt19937_64 random(11);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        // Magnitudes far apart, so that any rounding along the way would show.
        std::vector<double> values;
        const int count = 1 + int(random() % 60);
        for (int i = 0; i < count; ++i) {
            // The top 53 random bits give a fraction in [0, 1), stretched to [-1, 1). The next
            // line scales it by a power of two from 2^-100 to 2^99.
            const double mantissa = std::ldexp(double(random() >> 11), -53) * 2 - 1;
            values.push_back(std::ldexp(mantissa, int(random() % 200) - 100));
        }
        ExactSum sum;
        std::vector<double> kept;
        for (double x : values)
            sum.add(x);
        // Takes out about a third of the values, after all of them went in, so a subtraction
        // seldom undoes the latest addition.
        for (double x : values) {
            if (random() % 3 == 0)
                sum.subtract(x);
            else
                kept.push_back(x);
        }
        // Infinities and NaN leave as they came.
        sum.add(std::numeric_limits<double>::infinity());
        sum.add(std::numeric_limits<double>::quiet_NaN());
        sum.subtract(std::numeric_limits<double>::quiet_NaN());
        sum.subtract(std::numeric_limits<double>::infinity());
        EXPECT_EQ(sum.value(), oracle_sum(kept));
    }
}

TEST(RankedValues, CountsTheValuesOverAThresholdAsTheyComeAndGo) {
    std::mt19937 random(5);
    RankedValues ranked;
    std::multimap<double, std::uint64_t> held;
    std::uint64_t next_id = 0;
    for (int step = 0; step < 4000; ++step) {
        // Two draws in three insert, so the set grows by about one value every three steps while
        // still seeing many removals. An empty set has to insert, as there is nothing to erase.
        if (held.empty() || random() % 3 != 0) {
            // Few distinct values: equal values with distinct ids must stay apart.
            const double value = double(int(random() % 40) - 10);
            ranked.insert(value, next_id);
            held.emplace(value, next_id++);
        } else {
            auto it = held.begin();
            std::advance(it, long(random() % held.size()));
            ranked.erase(it->first, it->second);
            held.erase(it);
        }
        ASSERT_EQ(ranked.size(), held.size());
        // Values run from -10 to 29 and thresholds from -12 to 31.5, so some thresholds lie below
        // all values and some above. Whole thresholds can equal a value, which then must not
        // count; those ending in .5 fall between values.
        const double threshold = double(int(random() % 44) - 12) + 0.5 * double(random() % 2);
        size_t over = 0;
        for (const auto& entry : held)
            over += entry.first > threshold ? 1 : 0;
        // The predicate holds for all values above some point and for none below it.
        ASSERT_EQ(ranked.count_holding([&](double v) { return v > threshold; }), over)
            << "step " << step << ", threshold " << threshold;
    }
}

// ---------------------------------------------------------------------------------------------
// The store's incremental current values against a visit of every series

struct Visit {
    std::map<std::string, double> current;
    int on = 0;
    int off = 0;
};

// What a visit of every series gives, by the rules of the current values and the lights
// estimate, sums correctly rounded.
Visit visit_every_series(const DataStore& store, double now) {
    const double window_start = now - store.settings().config_number("sensor_max_report_interval");
    const LightsEstimate::Settings settings{
        store.settings().config_number("longitude"),
        store.settings().config_number("latitude"),
        store.settings().config_number("sun_dampening_factor"),
        store.settings().config_number("sensor_max_report_interval"),
        store.settings().config_number("lights_on_power"),
        store.settings().config_number("lights_full_power"),
        store.settings().threshold_number("lights_on_th"),
        store.settings().threshold_number("lights_full_th"),
    };
    std::vector<LightsEstimate::LatestReading> latest;
    // Old readings are collected too, unlike in the loop over the types below; the report interval
    // reaches the estimate through the settings.
    store.for_each_series("brightness", [&](const SeriesView& series) {
        if (series.empty())
            return;
        LightsEstimate::LatestReading& reading = latest.emplace_back();
        reading.uuid = series.uuid();
        reading.timestamp = series.last_timestamp();
        reading.value = series.last_value();
    });
    const LightsEstimate::Result lights =
        LightsEstimate::estimate(latest, store.sensors_view(), settings, now);

    Visit visit;
    visit.on = lights.on;
    visit.off = lights.off;
    for (const char* type : DataStore::SENSOR_TYPES) {
        std::vector<double> numbers;
        store.for_each_series(type, [&](const SeriesView& series) {
            // A reading stamped exactly at the start of the window still counts.
            if (series.empty() || series.last_timestamp() < window_start)
                return;
            numbers.push_back(series.moving_average().value_or(series.last_value()));
        });
        const std::string name = type;
        double aggregate = 0.0;
        // The default stands in as the only number, so the minimum, maximum and mean below have
        // something to work on. For energy the lights' watts are still added to it.
        if (numbers.empty())
            numbers.push_back(defaults_by_type().at(name));
        if (name == "entry")
            aggregate = *std::max_element(numbers.begin(), numbers.end());
        else if (name == "activity" || name == "voltage")
            aggregate = *std::min_element(numbers.begin(), numbers.end());
        else if (name == "brightness" || name == "temperature")
            aggregate = oracle_sum(numbers) / double(numbers.size());
        else if (name == "energy")
            aggregate = oracle_sum(numbers) + lights.watts;
        else
            aggregate = oracle_sum(numbers);
        // The comparison is false for negative results and for NaN, so both become 0.
        visit.current[name] = aggregate > 0.0 ? aggregate : 0.0;
    }
    return visit;
}

class IncrementalAgainstVisit : public ::testing::TestWithParam<unsigned> {
protected:
    // Members are constructed in the order they are declared, and log takes the address of the
    // clock inside s, so s has to come first.
    TestServices s;
    LogCapture log{&s.clock};
};

// Readings, removals, window changes, clock jumps both ways, new settings and restarts in a
// seeded random order; after each, every current value and the lights counts must be exactly
// what the visit gives.
TEST_P(IncrementalAgainstVisit, EveryStepGivesWhatTheVisitGives) {
    std::mt19937 random(GetParam());
    // A summer morning: the rooms' windows matter by day only.
    s.clock.set_unix_time(1592633000);
    s.start();
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const char* types[] = {"temperature", "brightness", "energy",  "water",
                           "entry",       "activity",   "voltage", "trash"};
    // 400 and "east" are no compass degrees between 0 and 360, so odd settings are met as well.
    const json directions[] = {
        CompassDirection::NONE, CompassDirection::MULTIPLE, 0, 90, 180, 270, 45.5, 400, "east"};
    for (int step = 0; step < 750; ++step) {
        // Few sensors, so that a series sees many readings: repeats, folds, moves in time.
        const std::string uuid = "s" + std::to_string(pick(6));
        // The hundred outcomes are split into bands: 55 record a reading, 19 move the clock, 14
        // change or remove a sensor, 8 change a setting, 1 restarts and 3 refresh a single type.
        // In 750 steps that makes about seven or eight restarts per seed.
        const int what = pick(100);
        if (what < 55) {
            // Brightness comes up in 5 readings out of 12 (1/3 + 2/3 * 1/8), as it feeds both its
            // own mean and the lights estimate.
            const char* type = pick(3) == 0 ? "brightness" : types[pick(8)];
            // A few values make repeats (folded into the last point) common; the others are
            // arbitrary doubles, so that no sum is exact by luck.
            const double value = pick(2) == 0 ? double(pick(4)) * 100.0
                                              : std::ldexp(double(random()), -20) * 4.0 - 500.0;
            const qint64 now = s.clock.unix_time();
            // One reading in six may be up to 1999 seconds old, so it can arrive behind the newest
            // one of its series or already outside a short window.
            const qint64 timestamp = pick(6) == 0 ? now - pick(2000) : now;
            const bool cumulative = std::string(type) == "energy" || std::string(type) == "water" ||
                                    std::string(type) == "trash";
            s.store->store_measurement(type, uuid, pick(5) == 0 ? 2 : 1, value, timestamp,
                                       cumulative);
        } else if (what < 70) {
            s.clock.advance(pick(400));
        } else if (what < 74) {
            // Goes back by up to 2999 seconds, or forward by about half a day less that much.
            // After a step back, stored readings may lie in the future.
            s.clock.set_unix_time(s.clock.unix_time() - pick(3000) + (pick(2) ? 43200 : 0));
        } else if (what < 82) {
            s.sensors->set_sensor_configuration(uuid, "window_direction", directions[pick(9)]);
        } else if (what < 85) {
            // Past the registry's own bookkeeping, as a settings screen might.
            set_sensor_member(*s.store, uuid, "window_direction", directions[pick(9)]);
        } else if (what < 88) {
            s.sensors->remove_sensor_and_clear_data(uuid);
        } else if (what < 93) {
            const char* keys[] = {"sensor_max_report_interval", "lights_on_power",
                                  "sun_dampening_factor", "longitude"};
            // Any value may land on any key. A report interval of 0 puts the start of the window
            // at the present moment, so readings from before it drop out at once.
            const double values[] = {60, 300, 900, 3600, 0, 1.5, 33.3};
            s.store->settings().set_config_number(keys[pick(4)], values[pick(7)]);
        } else if (what < 96) {
            const char* keys[] = {"lights_on_th", "lights_full_th"};
            // The two thresholds are drawn independently, so the one for "on" may end up above the
            // one for "full".
            s.store->settings().set_threshold_number(keys[pick(2)], double(pick(400)));
        } else if (what < 97) {
            s.store->save_state_to_files_and_wait();
            s.restart();
        } else {
            // One type is refreshed ahead of the others; the full refresh below must still come
            // out right.
            s.store->update_current(types[pick(8)]);
        }

        // The store refreshes every type; the visit judges all of them.
        s.store->update_current_values_cache();
        // Has to follow the refresh with no clock step in between, since both sides depend on the
        // present time. The assertions end the test at the first difference, because later steps
        // would build on a wrong state.
        const Visit visit = visit_every_series(*s.store, double(s.clock.unix_time()));
        for (const auto& [type, expected] : visit.current)
            ASSERT_EQ(s.store->get_current(type), expected) << type << " at step " << step;
        const json& lights = s.store->cache().as_json().at("brightness");
        ASSERT_EQ(lights["currently_active_lights_on"], visit.on) << "step " << step;
        ASSERT_EQ(lights["currently_active_lights_off"], visit.off) << "step " << step;
    }
}

// Twelve seeds of 750 steps: as many steps checked as six of 1500, in cases half as long.
INSTANTIATE_TEST_SUITE_P(Seeds, IncrementalAgainstVisit, ::testing::Range(1u, 13u));

} // namespace
