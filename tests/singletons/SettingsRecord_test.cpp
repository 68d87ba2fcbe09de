#include "singletons/RecordValue.h"
#include "singletons/SettingsRecord.h"
#include <gtest/gtest.h>

#include <cmath>

using nlohmann::json;

namespace {

// Every reader takes a number or a flag by one rule, whatever form a file holds it in.
TEST(RecordValue, NumbersAndFlagsReadTheSameInEveryForm) {
    struct Case {
        json stored;
        std::optional<double> number;
        std::optional<bool> flag;
    };
    const Case cases[] = {
        {2, 2.0, true},
        {2.0, 2.0, true},
        {-0.5, -0.5, true},
        {0, 0.0, false},
        {0.0, 0.0, false},
        {true, 1.0, true},
        {false, 0.0, false},
        {"2", std::nullopt, std::nullopt},
        {nullptr, std::nullopt, std::nullopt},
        {json::array({1}), std::nullopt, std::nullopt},
        {json::object(), std::nullopt, std::nullopt},
        {std::nan(""), std::nullopt, std::nullopt},
        {INFINITY, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(record_value::number(&c.stored), c.number) << c.stored;
        EXPECT_EQ(record_value::flag(&c.stored), c.flag) << c.stored;
    }
    EXPECT_EQ(record_value::number(nullptr), std::nullopt) << "a missing member";
    const json map = {{"a", 1}};
    EXPECT_EQ(record_value::member(map, "b"), nullptr);
    EXPECT_EQ(record_value::member(json::array({1}), "a"), nullptr);
    ASSERT_NE(record_value::member(map, "a"), nullptr);
    EXPECT_EQ(*record_value::member(map, "a"), json(1));
}

SettingsRecord record_with(const json& config) {
    const json defaults = {{"config",
                            {{"household_size", 1},
                             {"upload_logs", false},
                             {"show_clock", true},
                             {"thresholds", {{"hot_th", 22.0}}}}},
                           {"done_questionnaires", 0}};
    return SettingsRecord(json{{"config", config}}, defaults);
}

TEST(SettingsRecord, AMemberAFileLacksOrHoldsInNoReadableFormIsTheDefaultsOne) {
    struct Case {
        const char* what;
        json config;
        double household_size;
        double hot_th;
        bool show_clock;
        bool upload_logs;
    };
    const Case cases[] = {
        {"as stored",
         {{"household_size", 3},
          {"thresholds", {{"hot_th", 25}}},
          {"show_clock", 0},
          {"upload_logs", 1}},
         3.0,
         25.0,
         false,
         true},
        {"missing", json::object(), 1.0, 22.0, true, false},
        {"text and null",
         {{"household_size", "3"},
          {"thresholds", {{"hot_th", nullptr}}},
          {"show_clock", "no"},
          {"upload_logs", "yes"}},
         1.0,
         22.0,
         true,
         false},
        {"no thresholds map", {{"thresholds", 5}}, 1.0, 22.0, true, false},
    };
    for (const Case& c : cases) {
        const SettingsRecord record = record_with(c.config);
        EXPECT_EQ(record.config_number("household_size"), c.household_size) << c.what;
        EXPECT_EQ(record.threshold_number("hot_th"), c.hot_th) << c.what;
        EXPECT_EQ(record.config_flag("show_clock"), c.show_clock) << c.what;
        EXPECT_EQ(record.upload_logs(), c.upload_logs) << c.what;
    }
    const SettingsRecord record = record_with(json::object());
    EXPECT_EQ(record.config_number("nowhere"), 0.0) << "neither record holds it";
    EXPECT_EQ(record.threshold_number("nowhere_th"), 1.0);
    EXPECT_EQ(record.threshold("nowhere_th"), std::nullopt);
    EXPECT_FALSE(record.config_flag("nowhere"));
}

TEST(SettingsRecord, SettersWriteTheFormsTheFileKeeps) {
    SettingsRecord record = record_with(json::object());
    record.set_config_number("household_size", 3);
    record.set_threshold_number("hot_th", 24);
    record.set_config_whole("night_from_hour", 22);
    record.set_config_flag("upload_logs", true);
    record.set_last_upload(1700000000);
    const json& config = record.as_json()["config"];
    EXPECT_EQ(config["household_size"].dump(), "3.0") << "a person's number is a real";
    EXPECT_EQ(config["thresholds"]["hot_th"].dump(), "24.0");
    EXPECT_EQ(config["night_from_hour"].dump(), "22");
    EXPECT_EQ(config["upload_logs"].dump(), "true");
    EXPECT_EQ(config["last_upload"].dump(), "1700000000");
    EXPECT_TRUE(record.has_config("night_from_hour"));
    EXPECT_FALSE(record.has_config("night_until_hour"));
}

// The quiz credit: one getter, one setter, one form in the file (a whole count as a whole
// number); a real a file holds reads the same.
TEST(SettingsRecord, TheQuizCreditIsOneCountInOneForm) {
    struct Case {
        json stored;
        double read;
        const char* after_one_more;
    };
    const Case cases[] = {
        {2, 2.0, "3"}, {2.0, 2.0, "3"}, {"two", 0.0, "1"}, {nullptr, 0.0, "1"}, {0.5, 0.5, "1.5"}};
    for (const Case& c : cases) {
        SettingsRecord record({{"done_questionnaires", c.stored}}, {{"done_questionnaires", 0}});
        EXPECT_EQ(record.quiz_credits(), c.read) << c.stored;
        record.set_quiz_credits(record.quiz_credits() + 1.0);
        EXPECT_EQ(record.as_json()["done_questionnaires"].dump(), c.after_one_more) << c.stored;
    }
    SettingsRecord record({{"done_questionnaires", 1}}, json::object());
    record.set_quiz_credits(std::nan(""));
    record.set_quiz_credits(INFINITY);
    EXPECT_EQ(record.as_json()["done_questionnaires"], json(1)) << "no file can hold these";
}

} // namespace
