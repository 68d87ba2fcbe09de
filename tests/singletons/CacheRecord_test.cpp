#include "singletons/CacheRecord.h"
#include "singletons/DataStore.h"
#include <gtest/gtest.h>

#include <functional>

using nlohmann::json;

namespace {

// The cache holds the types the store tracks and no others: a write for another type, however
// it comes, must not make an entry that the silence timer and the golden record would then carry.
TEST(CacheRecord, AnUntrackedTypeReadsAsNothingAndIsNeverAdded) {
    CacheRecord cache(DataStore::default_cache());
    const json before = cache.as_json();
    const std::function<void(CacheRecord&)> writes[] = {
        [](CacheRecord& c) { c.set_current_value("humidity", 3.0); },
        [](CacheRecord& c) { c.set_silence("humidity", 3.0); },
        [](CacheRecord& c) { c.set_last_updated("humidity", 3); },
        [](CacheRecord& c) { c.set_last_rate("humidity", "h_1", 3.0, 3); },
    };
    for (const auto& write : writes)
        write(cache);
    EXPECT_EQ(cache.as_json(), before);
    EXPECT_FALSE(cache.tracks("humidity"));
    EXPECT_EQ(cache.current_value("humidity"), 0.0);
    EXPECT_EQ(cache.last_updated("humidity"), std::nullopt);
    EXPECT_EQ(cache.types().size(), DataStore::SENSOR_TYPES.size());
}

TEST(CacheRecord, AMetersLastRateComesBackAndAMissingPartReadsAsMissing) {
    CacheRecord cache(DataStore::default_cache());
    EXPECT_EQ(cache.last_rate("energy", "m_32").rate, std::nullopt);
    cache.set_last_rate("energy", "m_32", 600.0, 1'700'000'120);
    const CacheRecord::LastRate last = cache.last_rate("energy", "m_32");
    EXPECT_EQ(last.rate, 600.0);
    EXPECT_EQ(last.time, 1'700'000'120.0);
    // The map is made where an entry lacked one (temperature keeps no rates by default).
    cache.set_last_rate("temperature", "t_1", 1.0, 5);
    EXPECT_EQ(cache.last_rate("temperature", "t_1").time, 5.0);

    CacheRecord partial(
        json{{"water", {{"moving_average_prevs", {{"w_1", {{"x", "a"}, {"t", 7}}}}}}}});
    EXPECT_EQ(partial.last_rate("water", "w_1").rate, std::nullopt);
    EXPECT_EQ(partial.last_rate("water", "w_1").time, 7.0);
}

TEST(CacheRecord, TheLightsCountsAreWholeNumbersInTheBrightnessEntry) {
    CacheRecord cache;
    EXPECT_EQ(cache.lights_on(), 0);
    cache.set_lights(3, 2);
    EXPECT_EQ(cache.lights_on(), 3);
    EXPECT_EQ(cache.lights_off(), 2);
    EXPECT_TRUE(
        cache.as_json().at("brightness").at("currently_active_lights_on").is_number_integer());
}

} // namespace
