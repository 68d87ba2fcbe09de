#include "singletons/SeriesStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

namespace {

// Parses a state file's text the way the store does (with the reader's padding).
SeriesStore parse_text(const std::string& text,
                       SeriesStore::ParseResult expected = SeriesStore::ParseResult::Parsed) {
    std::string padded = text;
    padded.reserve(text.size() + SeriesStore::parse_padding());
    SeriesStore store;
    EXPECT_EQ(SeriesStore::parse(padded.data(), text.size(), store), expected) << text;
    return store;
}

// Records whose printed form must be the JSON library's dump of the same value, byte for byte.
const char* const RECORDS[] = {
    // the defaults' shape
    R"({"schema": "1.1", "energy": {"DUMMY0": {"uuid": "", "code": 0, "moving_average": 250.0,
        "values": [], "timestamps": []}}, "temperature": {"DUMMY0": {"uuid": "", "code": 0,
        "values": [], "timestamps": []}}})",
    // members before, between and after the two lists; an empty map; top-level members of
    // every kind around the maps
    R"({"aaa": 1, "brightness": {}, "schema": "1.1", "zzz": [1, [2, {}], {"x": null}],
        "water": {"a_1": {"a": true, "code": 1, "t": "x", "timestamps": [1600000000, 1600000060],
        "timestamps_x": 1, "u": [], "uuid": "a", "v": {}, "values": [1.5, 0.0], "values2": -3,
        "zz": {"deep": [1.25]}}}})",
    // members a file may bring that are no series, kept as they came
    R"({"temperature": {"b_1": "not a series", "c_1": {"uuid": "c", "values": ["x"],
        "timestamps": ["y"]}, "d_1": {"uuid": "d", "values": [1.0, 2.0], "timestamps": [5]},
        "e_1": {"uuid": "e"}, "f_1": {"values": 1, "timestamps": 2}, "g_1": [1, 2], "h_1": null},
        "water": 5})",
    // texts that need escapes, and ones beyond ASCII
    R"({"activity": {"k\"\\\n\u0001_0": {"uuid": "k\"\\\n\u0001", "code": 0,
        "note": "Ääkköset ✓", "values": [1.0], "timestamps": [1600000000]}}})",
    // numbers: 17 digits, extremes, negative zero, stamps that are not whole
    R"({"energy": {"n_64": {"uuid": "n", "code": 64, "moving_average": 0.30000000000000004,
        "values": [0.1, 1e-7, 1.7976931348623157e308, 5e-324, -0.0, 123456789.12345679,
                   0.3333333333333333, -2.5e-300, 9007199254740993, 12],
        "timestamps": [1600000000.5, -1, 0, 1e300, 4102444800, 1588933916, 2, 3, 4, 5]}}})",
    // several series in several maps, with points, empty and raw ones between them
    R"({"brightness": {"a_2": {"uuid": "a", "values": [3.5, 4.0], "timestamps": [10, 20]},
        "b_2": {"uuid": "b", "values": [], "timestamps": []}, "c_2": "raw",
        "d_2": {"uuid": "d", "values": [1.0], "timestamps": [30], "zz": 1}},
        "schema": "1.1", "water": {"e_256": {"code": 256, "values": [7.25, 8.0, 9.5],
        "timestamps": [1, 2, 3]}, "f_256": {"values": [0.5], "timestamps": [4]}}})",
};

TEST(SeriesStorePrint, IsTheLibrarysDumpOfTheSameRecord) {
    for (const char* text : RECORDS) {
        SCOPED_TRACE(text);
        const json record = json::parse(text);
        const SeriesStore store = SeriesStore::from_json(record);
        // Whole stamps print as integers and readings as reals, whatever the file had.
        const json form = store.to_json();
        EXPECT_EQ(form, record) << "the same values";
        EXPECT_EQ(store.text(true), form.dump(2, ' ', false, json::error_handler_t::replace));
        EXPECT_EQ(store.text(false), form.dump(-1, ' ', false, json::error_handler_t::replace));
        for (const bool pretty : {true, false}) {
            std::string side_by_side;
            store.print([&](const char* data, size_t size) { side_by_side.append(data, size); },
                        pretty, 3);
            EXPECT_EQ(side_by_side, store.text(pretty))
                << "series printed on workers, pretty " << pretty;
        }

        // Parsed back from its own text it is the same record and prints the same bytes.
        const std::string pretty = store.text(true);
        const SeriesStore again = parse_text(pretty);
        EXPECT_EQ(again.to_json(), form);
        EXPECT_EQ(again.text(true), pretty);
        EXPECT_EQ(parse_text(text).to_json(), form) << "the previous form reads the same";
    }
}

TEST(SeriesStorePrint, InvalidUtf8IsReplacedNotThrown) {
    SeriesStore store = SeriesStore::from_json(
        json{{"temperature", {{"x_1", {{"uuid", "x"}, {"values", {1.0}}, {"timestamps", {1}}}}}}});
    store.maps["temperature"]["bad\xff_1"] = SeriesStore::series_from_json(
        json{{"uuid", "bad\xff"}, {"values", json::array()}, {"timestamps", json::array()}});
    std::string text;
    ASSERT_NO_THROW(text = store.text(true));
    EXPECT_NE(text.find("\"bad\xef\xbf\xbd_1\""), std::string::npos) << text;
    EXPECT_EQ(parse_text(text).maps["temperature"].size(), 2u);
}

// A reading that needs all 17 significant digits comes back as the same double.
TEST(SeriesStorePrint, EveryDoubleRoundTrips) {
    const double numbers[] = {0.1 + 0.2,
                              1.0 / 3.0,
                              2.0 / 3.0 * 1e-200,
                              std::nextafter(1.0, 2.0),
                              std::nextafter(21.5, 0.0),
                              std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::max(),
                              -std::numeric_limits<double>::min(),
                              1608544800.0000002};
    SeriesStore store;
    series_storage::Series series;
    for (const double n : numbers)
        series.points.push_back(n, n);
    store.maps["energy"]["x_1"] = std::move(series);
    const SeriesStore again = parse_text(store.text(true));
    const auto& points = again.maps.at("energy").at("x_1").points;
    ASSERT_EQ(points.size(), std::size(numbers));
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        const double value = points.value(i);
        const double stamp = points.timestamp(i);
        EXPECT_EQ(std::memcmp(&value, &numbers[i], sizeof value), 0) << value;
        EXPECT_EQ(std::memcmp(&stamp, &numbers[i], sizeof stamp), 0) << stamp;
    }
}

TEST(SeriesStoreParse, RefusesWhatIsNoObjectAndFallsBackForWhatTheFastReaderCannotRead) {
    const struct {
        const char* text;
        SeriesStore::ParseResult result;
    } cases[] = {
        {"", SeriesStore::ParseResult::NotJson},
        {"{\"energy\": {", SeriesStore::ParseResult::NotJson},
        {"{\"a\": 1,}", SeriesStore::ParseResult::NotJson},
        {"{\"a\": \"\xff\"}", SeriesStore::ParseResult::NotJson},
        {"[1, 2]", SeriesStore::ParseResult::NotAnObject},
        {"42", SeriesStore::ParseResult::NotAnObject},
        {"null", SeriesStore::ParseResult::NotAnObject},
        // integers past 64 bits: the JSON library reads them as reals
        {"{\"big\": 100000000000000000000000, \"t\": {\"s_1\": {\"values\": [1e2], "
         "\"timestamps\": [100000000000000000000000]}}}",
         SeriesStore::ParseResult::Parsed},
    };
    for (const auto& c : cases)
        parse_text(c.text, c.result);

    const SeriesStore big = parse_text(cases[std::size(cases) - 1].text);
    EXPECT_EQ(big.others.at("big").get<double>(), 1e23);
    EXPECT_EQ(big.maps.at("t").at("s_1").points.timestamp(0), 1e23);
}

// A key given twice counts as its last occurrence, as in the JSON library.
TEST(SeriesStoreParse, RepeatedKeysKeepTheLast) {
    const std::string text = R"({"schema": "1.0", "schema": "1.1",
        "water": 5, "water": {"a_1": {"uuid": "a", "values": [1], "timestamps": [1],
                                      "values": [2, 3], "timestamps": [4, 5]}},
        "energy": {"x": 1}, "energy": 7})";
    const SeriesStore store = parse_text(text);
    EXPECT_EQ(store.to_json(), json::parse(text));
    EXPECT_EQ(store.maps.at("water").at("a_1").points.size(), 2u);
    EXPECT_EQ(store.others.at("energy"), 7);
}

// What a snapshot holds is what the record was when it was taken, whatever happens after.
TEST(SeriesStoreSnapshot, LaterChangesDoNotReachIt) {
    using series_storage::Chunk;
    SeriesStore store;
    store.others["schema"] = "1.1";
    for (const char* key : {"full_1", "long_1", "short_1", "gone_1"}) {
        series_storage::Series series;
        series.members = {{"uuid", key}};
        const size_t count = std::string(key) == "full_1"   ? Chunk::POINTS
                             : std::string(key) == "long_1" ? Chunk::POINTS + 3
                                                            : 2;
        for (size_t i = 0; i < count; ++i)
            series.points.push_back(double(1000 + i), double(i) / 4);
        store.maps["temperature"][key] = std::move(series);
    }
    const std::string before = store.text(true);
    const SeriesStore snapshot = store.snapshot();

    auto& map = store.maps["temperature"];
    map["full_1"].points.set_last(1, 1);  // the last of a full chunk
    map["full_1"].points.push_back(2, 2); // opens a new chunk
    map["long_1"].points.set_last(3, 3);  // inside a chunk that is not full
    map["long_1"].points.push_back(4, 4);
    map["short_1"].points.push_back(5, 5);
    map["short_1"].members["moving_average"] = 1.0;
    map.erase("gone_1");
    map["new_1"].points.push_back(6, 6);
    store.others["schema"] = "2";

    EXPECT_EQ(snapshot.text(true), before);
    // And the store has its changes.
    EXPECT_EQ(map["full_1"].points.size(), Chunk::POINTS + 1);
    EXPECT_EQ(map["full_1"].points.value(Chunk::POINTS - 1), 1.0);
    EXPECT_EQ(map["long_1"].points.last_value(), 4.0);
    EXPECT_EQ(map["long_1"].points.value(Chunk::POINTS + 2), 3.0);

    // A snapshot of a snapshot, and changes after it, keep apart the same way.
    const SeriesStore second = store.snapshot();
    const std::string middle = store.text(true);
    map["short_1"].points.set_last(7, 7);
    EXPECT_EQ(second.text(true), middle);
    EXPECT_EQ(snapshot.text(true), before);
}

} // namespace
