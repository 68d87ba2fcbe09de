/*
 * Holds the bulk reader of series files to the full JSON parser: whatever the text, both roads
 * must end in the same outcome and the same record. The work is done in expect_agree, which pads a
 * text, parses it by the normal entry point, by the tree alone and by the bulk reader, and
 * compares the stores down to the bits of each double. Agreement alone would also hold if the bulk
 * reader refused everything, so the tests use taken and Read::bulk to check that it really did the
 * reading. They feed in a table of odd files, malformed numbers, every cut of a small file, random
 * number forms and series longer than a chunk.
 */
#include "singletons/SeriesFileReader.h"
#include "singletons/SeriesStore.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using series_storage::Series;
using series_storage::SeriesMap;

// How many series the bulk reader takes from a text; nothing when the whole text goes to the
// full parser.
std::optional<size_t> taken(const std::string& text) {
    const auto bulk = series_storage::read_bulk_lists(text.data(), text.size());
    if (!bulk)
        return std::nullopt;
    size_t count = 0;
    // An entry without points is a series whose lists the bulk reader left to the full parser, so
    // only the filled ones count.
    for (const auto& points : bulk->series)
        count += points.has_value();
    return count;
}

// Comparing with == would take -0.0 and 0.0 for equal and a NaN for different from itself.
bool same_bits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void expect_same_series(const Series& bulk, const Series& tree) {
    EXPECT_EQ(bulk.raw.has_value(), tree.raw.has_value());
    EXPECT_EQ(bulk.member_object(), tree.member_object());
    // Fatal, since the loop below reads both series by the same index.
    ASSERT_EQ(bulk.points.size(), tree.points.size());
    for (size_t i = 0; i < bulk.points.size(); ++i) {
        // Bit for bit: a negative zero or a last digit apart is a different reading.
        ASSERT_TRUE(same_bits(bulk.points.timestamp(i), tree.points.timestamp(i)))
            << "timestamp " << i << ": " << bulk.points.timestamp(i) << " and "
            << tree.points.timestamp(i);
        ASSERT_TRUE(same_bits(bulk.points.value(i), tree.points.value(i)))
            << "value " << i << ": " << bulk.points.value(i) << " and " << tree.points.value(i);
    }
}

// Where two long texts part, with a little of each (the whole of them would be too much).
std::string parting(const std::string& a, const std::string& b) {
    // If one text is a prefix of the other, the loop stops at the shorter one's end. The excerpt
    // starts at most 40 bytes earlier, so it never begins past the end of either text; texts that
    // part at byte 100 are shown from byte 60 to 139.
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    const size_t from = at < 40 ? 0 : at - 40;
    return "at byte " + std::to_string(at) + ":\n" + a.substr(from, 80) + "\n" + b.substr(from, 80);
}

void expect_same_store(const SeriesStore& bulk, const SeriesStore& tree) {
    const std::string bulk_text = bulk.text(true);
    const std::string tree_text = tree.text(true);
    // EXPECT_EQ would print both texts in full on a difference; this way only the excerpt appears.
    EXPECT_TRUE(bulk_text == tree_text) << parting(bulk_text, tree_text);
    EXPECT_EQ(bulk.others, tree.others);
    EXPECT_EQ(bulk.maps.size(), tree.maps.size());
    // Walks the tree's maps only. A map or series that exists in the bulk store alone shows up
    // through the size comparisons.
    for (const auto& [type, series_map] : tree.maps) {
        const SeriesMap* other = bulk.find_map(type);
        if (!other) {
            ADD_FAILURE() << "no map " << type;
            // There is no map to look into, so go on with the next type and report its differences
            // as well.
            continue;
        }
        EXPECT_EQ(other->size(), series_map.size()) << type;
        for (const auto& [key, series] : series_map) {
            SCOPED_TRACE(type + "/" + key);
            const auto it = other->find(key);
            if (it == other->end())
                ADD_FAILURE() << "no series";
            else
                expect_same_series(it->second, series);
        }
    }
}

struct Read {
    SeriesStore::ParseResult result;
    // Read through the bulk reader, not the tree alone.
    bool bulk;
    SeriesStore store;
};

// Parses `text` as the store does and through the full parser's tree alone: the same
// outcome, the same record value for value, printed to the same bytes.
Read expect_agree(const std::string& text) {
    // The padding the parser reads ahead into, as the store's mapped file has it.
    const std::string padded = text + std::string(SeriesStore::parse_padding(), '\0');
    // The parsers get the length of the text without the padding, so the zero bytes are there to
    // be read over but are not part of the record.
    Read read;
    read.result = SeriesStore::parse(padded.data(), text.size(), read.store);
    SeriesStore tree;
    // The stores are compared after a refusal too, so neither road may leave behind a partly
    // filled record that the other doesn't.
    EXPECT_EQ(read.result, SeriesStore::parse_tree(padded.data(), text.size(), tree));
    expect_same_store(read.store, tree);
    SeriesStore bulk;
    // False means that the tree has to judge the text. What the bulk store holds then is not
    // looked at, and parse must still have given the tree's result.
    read.bulk = SeriesStore::parse_with_bulk_reader(padded.data(), text.size(), bulk);
    if (read.bulk) {
        EXPECT_EQ(read.result, SeriesStore::ParseResult::Parsed);
        expect_same_store(bulk, tree);
    }
    return read;
}

// One member of a map, without braces around it, holding one value and one timestamp. Placed
// beside a damaged series, it shows whether the bulk reader gives up that series alone (one taken)
// or the whole text (-1).
const std::string GOOD = R"("g_1": {"uuid": "g", "code": 1, "values": [1.5], "timestamps": [10]})";

// The fields taken and bulk can differ: lists may be found in a text whose remainder the full
// parser then refuses or hands on. In the case with integers past 64 bits, GOOD is taken, yet the
// file is not read through the bulk reader.
struct Case {
    const char* label;
    std::string text;
    SeriesStore::ParseResult result;
    // How many series the bulk reader takes; -1: the whole text goes to the full parser.
    int taken;
    // Read through the bulk reader (else the tree judges the whole text).
    bool bulk;
};

using Result = SeriesStore::ParseResult;

// Nesting counts from the outermost brace: the record, "e" and "d_1" make three levels, so 253
// brackets reach 256 and still parse, while 254 reach 257 and are refused. In the case of repeated
// types and series, four series are taken because each occurrence in the text counts, a_1 twice,
// g_1 and b_1 once, even though later entries replace earlier ones in the record.
const Case CASES[] = {
    {"compact",
     R"({"schema":"1.1","energy":{"a_1":{"code":1,"moving_average":250.0,)"
     R"("timestamps":[1600000000,1600000300],"uuid":"a","values":[1.25,-3]}}})",
     Result::Parsed, 1, true},
    {"lists in either order, members around them, blanks of every kind",
     "{ \"water\" : {\t\"a_1\" :\r\n{ \"values\" : [ 1 ,\n\t 2.5 ] ,\"note\":\"[1, 2]\","
     "\"timestamps\":[ 10,20 ] , \"zz\": {\"timestamps\": [1], \"values\": [2]} } } }",
     Result::Parsed, 1, true},
    {"empty lists",
     R"({"energy": {"DUMMY0": {"uuid": "", "code": 0, "values": [], "timestamps": [ ]}}})",
     Result::Parsed, 1, true},
    {"lists of different lengths",
     R"({"e": {)" + GOOD + R"(, "b_1": {"values": [1, 2], "timestamps": [1]}}})", Result::Parsed, 1,
     true},
    {"entries that are no numbers",
     R"({"e": {)" + GOOD +
         R"(, "b_1": {"values": ["x"], "timestamps": [1]}, "c_1": {"values": [null],)"
         R"( "timestamps": [1]}, "d_1": {"values": [true], "timestamps": [1]},)"
         R"( "f_1": {"values": [[1]], "timestamps": [1]}, "h_1": {"values": [{}],)"
         R"( "timestamps": [1]}, "i_1": {"values": [1, "2"], "timestamps": [1, 2]}}})",
     Result::Parsed, 1, true},
    {"lists that are no lists",
     R"({"e": {)" + GOOD + R"(, "b_1": {"values": 5, "timestamps": {}}, "c_1": {"values": [1]}}})",
     Result::Parsed, 1, true},
    {"huge, tiny and long numbers",
     R"({"e": {)" + GOOD +
         R"(, "b_1": {"values": [1.7976931348623157e308, 5e-324, 1e-400, 123456789012345678,)"
         R"( 9223372036854775807, 18446744073709551615, -9223372036854775808,)"
         R"( 9007199254740993, 0.30000000000000004, 1e23],)"
         R"( "timestamps": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]}}})",
     Result::Parsed, 1, true},
    {"integers past 64 bits (the full parser hands the whole text to the JSON library)",
     R"({"t": {"s_1": {"values": [1e2], "timestamps": [100000000000000000000000]}, )"
     R"("u_1": {"values": [1], "timestamps": [18446744073709551616]}, "v_1": {"values": [2],)"
     R"( "timestamps": [-9223372036854775809]}, )" +
         GOOD + "}}",
     Result::Parsed, 1, false},
    {"signed zeros, exponents and fractions the reader takes",
     R"({"e": {"a_1": {"values": [-0, -0.0, 0e5, 1E2, 1e+2, 2.5e-3, -1.5E-21, 4.0e22, 0.001,)"
     R"( 123456789.125], "timestamps": [0, -0, 1, 2, 3, 4, 5, 6, 7, 1600000000.5]}}})",
     Result::Parsed, 1, true},
    {"a number too large for a double",
     R"({"e": {)" + GOOD +
         R"(, "b_1": {"values": [1e400],)"
         R"( "timestamps": [1]}}})",
     Result::NotJson, 1, false},
    {"text after the record", R"({"e": {)" + GOOD + "}} x", Result::NotJson, -1, false},
    {"blanks after the record", R"({"e": {)" + GOOD + "}} \n\t\r\n", Result::Parsed, 1, true},
    {"a list key given twice",
     R"({"e": {"a_1": {"values": [1], "values": [2, 3], "timestamps": [4, 5]}}})", Result::Parsed,
     -1, false},
    {"a list key written with an escape",
     R"({"e": {"a_1": {"time\u0073tamps": [1], "timestamps": [2], "values": [3]}, )" + GOOD + "}}",
     Result::Parsed, 1, true},
    {"strings that hold brackets, quotes and escapes",
     R"({"e": {"a\"[_1": {"uuid": "x\\\"]}{", "values": [1], "timestamps": [2]}}, "z": "}]"})",
     Result::Parsed, 1, true},
    {"series that are no objects, types that are no maps, lists in other places",
     R"({"schema": "1.1", "water": 5, "e": {"a_1": [1, 2], "b_1": "x", "c_1": null, )" + GOOD +
         R"(, "timestamps": [1], "values": [2]}, "list": [{"x": {"values": [1],)"
         R"( "timestamps": [2]}}], "timestamps": [3], "values": [4]})",
     Result::Parsed, 1, true},
    {"repeated types and series: the last counts",
     R"({"e": {"a_1": {"values": [1], "timestamps": [2]}, "a_1": {"values": [3, 4],)"
     R"( "timestamps": [5, 6]}}, "f": {)" +
         GOOD + R"(}, "e": {"b_1": {"values": [7], "timestamps": [8]}}, "f": 7})",
     Result::Parsed, 4, true},
    {"invalid UTF-8 beside the lists", R"({"e": {)" + GOOD + ", \"b_1\": {\"uuid\": \"\xff\"}}}",
     Result::NotJson, 1, false},
    {"a raw line break in a string", R"({"e": {)" + GOOD + ", \"b_1\": {\"uuid\": \"a\nb\"}}}",
     Result::NotJson, 1, false},
    {"a record that is no object", "[{\"e\": {" + GOOD + "}}]", Result::NotAnObject, -1, false},
    {"a number", "42", Result::NotAnObject, -1, false},
    {"nothing", "", Result::NotJson, -1, false},
    {"blanks only", " \n ", Result::NotJson, -1, false},
    {"an empty record", "{}", Result::Parsed, -1, false},
    {"a byte order mark", "\xef\xbb\xbf{\"e\": {" + GOOD + "}}", Result::Parsed, -1, false},
    {"nested as deep as the bound beside the lists",
     R"({"e": {)" + GOOD + R"(, "d_1": {"deep": )" + std::string(253, '[') + std::string(253, ']') +
         "}}}",
     Result::Parsed, 1, true},
    {"nested one past the bound",
     R"({"e": {)" + GOOD + R"(, "d_1": {"deep": )" + std::string(254, '[') + std::string(254, ']') +
         "}}}",
     Result::NotJson, -1, false},
};

TEST(SeriesFileReader, AgreesWithTheFullParserOnEveryKindOfFile) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.label);
        const std::optional<size_t> count = taken(c.text);
        // A refusal of the whole text becomes -1 to keep it apart from 0, which would mean that
        // the text was accepted with no list taken.
        EXPECT_EQ(count ? int(*count) : -1, c.taken) << "series the bulk reader takes";
        const Read read = expect_agree(c.text);
        EXPECT_EQ(read.result, c.result);
        EXPECT_EQ(read.bulk, c.bulk);
    }
}

TEST(SeriesFileReader, NumbersThatAreNoJsonRefuseTheFile) {
    // Some entries break the list rather than the number: "1 2" lacks a comma, "1," and ",1" have
    // one too many, and "1]" closes the list early and leaves a bracket over.
    for (const char* number : {"01", "-01", "1.", ".5", "-", "+1", "1e", "1e+", "NaN", "Infinity",
                               "0x10", "1 2", "1,", ",1", "1.5.5", "1e5e5", "--1", "1]"}) {
        SCOPED_TRACE(number);
        // The intact series comes first, so a reader that stored as it went would already hold it
        // when it meets the bad number.
        const std::string text = R"({"e": {)" + GOOD + R"(, "b_1": {"values": [)" +
                                 std::string(number) + R"(], "timestamps": [1]}}})";
        const Read read = expect_agree(text);
        EXPECT_EQ(read.result, SeriesStore::ParseResult::NotJson);
        EXPECT_EQ(read.store.maps.size(), 0u) << "refused, so nothing is read";
    }
}

// A small record as the store writes it, in both forms: the files most starts read.
SeriesStore small_record() {
    SeriesStore store;
    store.others["schema"] = "1.1";
    series_storage::Series empty;
    // Has members but no points, so its lists are written empty.
    empty.members = {{"uuid", ""}, {"code", 0}, {"moving_average", 250.0}};
    store.maps["energy"]["DUMMY0"] = empty;
    for (int n = 0; n < 3; ++n) {
        series_storage::Series series;
        series.members = {{"uuid", "s" + std::to_string(n)}, {"code", 1 << n}};
        // The three series get 4, 5 and 6 points. The values are hundredths that go from negative
        // to positive: for n = 1 they start at 0.01 - 7 = -6.99 and reach 12.35 - 7 = 5.35 at the
        // next point.
        for (int i = 0; i < 4 + n; ++i)
            series.points.push_back(1600000000.0 + 300 * i, double(i * 1234 + n) / 100.0 - 7);
        // The third series goes to a second type, so the text has a boundary between maps to cut
        // at. With DUMMY0 that makes four series, the number the test below expects to be taken.
        store.maps[n == 2 ? "water" : "energy"]["s" + std::to_string(n)] = series;
    }
    return store;
}

TEST(SeriesFileReader, AgreesOnEveryCutOfAFile) {
    const SeriesStore store = small_record();
    for (const bool pretty : {true, false}) {
        const std::string text = store.text(pretty);
        // Checked on the intact text first; if the bulk reader refused even that, the cuts would
        // compare the full parser with itself.
        ASSERT_EQ(taken(text), 4u) << text;
        const Read whole = expect_agree(text);
        EXPECT_TRUE(whole.bulk);
        EXPECT_EQ(whole.store.text(true), store.text(true));
        // Runs from the empty text to the text without its last byte.
        for (size_t cut = 0; cut < text.size(); ++cut) {
            SCOPED_TRACE(text.substr(0, cut));
            expect_agree(text.substr(0, cut));
            // A cut with blanks after it, and one whose end is damaged.
            expect_agree(text.substr(0, cut) + " \n");
            // Overwrites one byte and keeps the length. Inside a string the result may well be
            // valid JSON, which is why only agreement is asked for and not a refusal. At the last
            // byte the remainder is empty.
            expect_agree(text.substr(0, cut) + "x" + text.substr(cut + 1));
            // The checks inside expect_agree don't end the test by themselves, so without this one
            // fault would be reported again for cut after cut.
            if (HasFailure())
                return;
        }
    }
}

// Numbers in every textual form a file may hold, one form to a series so that the forms the
// bulk reader takes are read there.
TEST(SeriesFileReader, ReadsNumbersToTheSameDoublesAsTheFullParser) {
    std::mt19937_64 random(2024);
    // Unless a leading zero is allowed, the first digit is drawn from 1 to 9, since JSON has no
    // numbers such as 012. After a decimal point zeros may lead.
    const auto digits = [&](int count, bool leading_zero_ok) {
        std::string out;
        for (int i = 0; i < count; ++i)
            out += char('0' + (i == 0 && !leading_zero_ok ? 1 + random() % 9 : random() % 10));
        return out;
    };
    const auto shortest = [](double x) {
        char text[64];
        // Without a precision, to_chars writes the shortest text that reads back as the same
        // double. It adds no terminating zero, so the string is built from the start and the
        // returned end.
        return std::string(text, std::to_chars(text, text + sizeof text, x).ptr);
    };
    using Form = std::function<std::string()>;
    // Each name becomes the key of a series in the text and is looked up again at the end, so the
    // names must differ and must not need escaping in JSON.
    const std::vector<std::pair<const char*, Form>> forms = {
        {"the app's readings",
         [&] { return shortest(double(random() % 400001) / 100.0 - (random() % 2) * 2000); }},
        {"timestamps", [&] { return std::to_string(1500000000 + random() % 200000000); }},
        {"integers of up to 18 digits",
         [&] { return (random() % 2 ? "-" : "") + digits(1 + random() % 18, false); }},
        {"integers of 19 digits", [&] { return digits(19, false); }},
        {"fractions",
         [&] {
             return (random() % 2 ? "-" : "") + digits(1 + random() % 10, false) + "." +
                    digits(1 + random() % 12, true);
         }},
        {"exponents",
         [&] {
             return digits(1 + random() % 3, false) + "." + digits(1 + random() % 14, true) +
                    (random() % 2 ? "e" : "E") + (random() % 2 ? "-" : "+") +
                    std::to_string(random() % 40);
         }},
        {"far exponents",
         [&] {
             // Stays between 1e-329 and 9e299. The lower end falls below the smallest double and
             // may read as zero, but nothing overflows, as one number too large would make the
             // parser refuse the whole file.
             return digits(1, false) + "e" +
                    (random() % 2 ? "-" + std::to_string(random() % 330)
                                  : std::to_string(random() % 300));
         }},
        {"any double",
         [&] {
             double x = 0;
             // Random bits can also spell an infinity or a NaN. JSON has no number for those, so
             // draw again.
             do {
                 const std::uint64_t bits = random();
                 std::memcpy(&x, &bits, sizeof x);
             } while (!std::isfinite(x));
             return json(x).dump();
         }},
        // Where exact arithmetic ends: 2^53, and the powers of ten doubles hold exactly (to 22).
        {"at the edges of exact arithmetic",
         [&] {
             // 2^53 is 9007199254740992, a number of 16 digits, so 15 to 17 digits fall on both
             // sides of it, and exponents from -25 to 25 go past 22 either way.
             return digits(15 + random() % 3, false) + "e" +
                    std::to_string(int(random() % 51) - 25);
         }},
        {"near the smallest doubles",
         [&] {
             // Mixes normal doubles, subnormals with fewer significant bits and numbers that round
             // to zero: 1e-300 is still normal, while 1e-339 is far below the smallest subnormal.
             return digits(1 + random() % 17, false) + "e-" + std::to_string(300 + random() % 40);
         }},
        {"17 significant digits",
         [&] { return "0." + digits(17, false) + "e" + std::to_string(random() % 20); }},
    };
    constexpr int POINTS = 2000;
    std::string text = "{\"schema\": \"1.1\", \"energy\": {";
    for (size_t f = 0; f < forms.size(); ++f) {
        std::string timestamps;
        std::string values;
        // Both lists are drawn from the same form, so timestamps face the same odd texts as
        // values, and they are equally long, as a series needs for its lists to be taken.
        for (int i = 0; i < POINTS; ++i) {
            timestamps += (i ? ", " : "") + forms[f].second();
            values += (i ? ", " : "") + forms[f].second();
        }
        text += (f ? ", \"" : "\"") + std::string(forms[f].first) + "\": {\"values\": [" + values +
                "], \"timestamps\": [" + timestamps + "]}";
    }
    text += "}}";
    // At least the forms a file of the app holds are read by the bulk reader.
    ASSERT_GE(taken(text).value_or(0), 3u);
    // Compares every number bit for bit with the tree's reading. The sizes checked below then show
    // that no series was lost on both roads alike.
    const Read read = expect_agree(text);
    EXPECT_TRUE(read.bulk);
    const SeriesMap* energy = read.store.find_map("energy");
    // Fatal, as the pointer is used in the loop below.
    ASSERT_TRUE(energy) << "the file did not parse";
    for (const auto& [name, form] : forms) {
        const auto it = energy->find(name);
        ASSERT_NE(it, energy->end()) << name;
        EXPECT_EQ(it->second.points.size(), size_t(POINTS)) << name;
    }
}

// Series across chunk bounds load as recorded ones and go on recording alike.
TEST(SeriesFileReader, LongSeriesFillTheStoresChunksAndGoOnRecording) {
    using series_storage::Chunk;
    SeriesStore store;
    // Sizes on either side of a chunk bound: none, one, one short of full, exactly full, one over,
    // and two full chunks with five points more. The size is part of the key, so the six series
    // stay apart.
    for (const size_t count : {size_t(0), size_t(1), Chunk::POINTS - 1, Chunk::POINTS,
                               Chunk::POINTS + 1, 2 * Chunk::POINTS + 5}) {
        series_storage::Series series;
        // Eighths are exact in binary, and the whole seconds are far below 2^53, so no point is
        // rounded when it is built.
        for (size_t i = 0; i < count; ++i)
            series.points.push_back(double(1600000000 + i), double(i % 977) / 8.0);
        store.maps["temperature"]["s_" + std::to_string(count)] = std::move(series);
    }
    const std::string text = store.text(true);
    ASSERT_EQ(taken(text), 6u);
    Read read = expect_agree(text);
    ASSERT_TRUE(read.bulk);
    SeriesStore& loaded = read.store;
    // Store to text to store to text again must give the same bytes.
    EXPECT_EQ(loaded.text(true), text);
    for (auto& [key, series] : loaded.maps.at("temperature")) {
        SCOPED_TRACE(key);
        const auto& chunks = series.points.chunks();
        // Only the last chunk may be partly filled. The bound is written as i + 1 because size() -
        // 1 would wrap around for a series without chunks.
        for (size_t i = 0; i + 1 < chunks.size(); ++i)
            EXPECT_EQ(chunks[i]->timestamps.size(), Chunk::POINTS);
        for (const auto& chunk : chunks)
            EXPECT_EQ(chunk->timestamps.size(), chunk->values.size());
        // Appends the same three points to the loaded series and to the one built in memory. Three
        // are enough to cross a bound: with one place left in the chunk, the first fills it and
        // the others need a new one. The last value is 2 + 2 = 4, whatever the series held before.
        for (int i = 0; i < 3; ++i) {
            series.points.push_back(1.0 + i, 2.0 + i);
            store.maps.at("temperature").at(key).points.push_back(1.0 + i, 2.0 + i);
        }
        EXPECT_EQ(series.points.size(), store.maps.at("temperature").at(key).points.size());
        EXPECT_EQ(series.points.last_value(), 4.0);
    }
    // After the appends both stores must still print alike, so a loaded series takes new points
    // just as one that was never saved.
    EXPECT_EQ(loaded.text(true), store.text(true));
}

} // namespace
