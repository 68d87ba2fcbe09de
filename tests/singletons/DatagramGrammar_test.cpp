/*
 * Checks the text form of a sensor datagram: comma-separated type, code, uuid and reading, with an
 * optional timestamp. parse_reading() splits the line and tests the fields one after another; it
 * returns the reading, or nothing after logging one warning that names the first field at fault.
 * The tests for parse_whole() and parse_real() then try the two number forms directly at the
 * limits of 64-bit integers and doubles. No store is involved, and the arrival time is passed in,
 * so each result depends on the arguments alone.
 */
#include "singletons/DatagramGrammar.h"
#include "support/TestSupport.h"

#include <cmath>
#include <limits>

namespace {

using DatagramGrammar::parse_reading;
using DatagramGrammar::parse_real;
using DatagramGrammar::parse_whole;

// Used as the timestamp when a datagram has only four fields. It differs from every timestamp
// written out in the valid cases, so a mix-up of the two would be noticed.
constexpr qint64 ARRIVAL = 1700000000;

class DatagramGrammarTest : public ::testing::Test {
protected:
    // Declared before log, which takes its address: members are built in this order and destroyed
    // in reverse, so the clock outlives the capture.
    FakeClock clock;
    LogCapture log{&clock};
};

TEST_F(DatagramGrammarTest, ValidForms) {
    struct Case {
        // A std::string and not a char pointer, because one case contains a NUL byte. That case
        // gives its length of 9 explicitly; without it the text would end at the NUL.
        std::string text;
        const char* type;
        qint64 code;
        std::string uuid;
        double value;
        qint64 timestamp;
    };
    // The type comes back as sent, short or long. Signs and leading zeros are allowed in whole
    // numbers, and 0016 is decimal 16, not octal. 1588933916 and 4294967294 are the first and last
    // timestamps accepted; their outer neighbours appear among the rejections.
    const Case cases[] = {
        {"t,1,kitchen,21.5", "t", 1, "kitchen", 21.5, ARRIVAL},
        {"e,64,hall,3,1600000000", "e", 64, "hall", 3, 1600000000},
        {"temperature,1,,20", "temperature", 1, "", 20, ARRIVAL},
        {"b,+2,lamp,.5", "b", 2, "lamp", 0.5, ARRIVAL},
        {"n,512,door,5.", "n", 512, "door", 5, ARRIVAL},
        {"w,0016,wc,-2.5e-1", "w", 16, "wc", -0.25, ARRIVAL},
        {"a,2048,hall,1e3,1588933916", "a", 2048, "hall", 1000, 1588933916},
        {"v,1024,bat,+3.7,4294967294", "v", 1024, "bat", 3.7, 4294967294},
        {"s,8,bin,1e+2,+1600000000", "s", 8, "bin", 100, 1600000000},
        {"brightness,2,b,0,0001600000000", "brightness", 2, "b", 0, 1600000000},
        // The uuid is not tested: blanks, quotes and any UTF-8 stay as sent.
        {"t,1, a 'b'\t,1", "t", 1, " a 'b'\t", 1, ARRIVAL},
        {"t,1,k\xc3\xa4yt\xc3\xa4v\xc3\xa4,21", "t", 1, "k\xc3\xa4yt\xc3\xa4v\xc3\xa4", 21,
         ARRIVAL},
        {std::string("t,1,a\0b,1", 9), "t", 1, std::string("a\0b", 3), 1, ARRIVAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared for each case, so that the check for an empty log at the end of the round speaks
        // of this text only.
        log.clear();
        const auto reading = parse_reading(c.text, ARRIVAL);
        // ASSERT, because the lines below dereference the result; a failure ends the whole test,
        // and the remaining cases do not run.
        ASSERT_TRUE(reading) << log.dump();
        EXPECT_EQ(reading->type, c.type);
        EXPECT_EQ(reading->code, c.code);
        EXPECT_EQ(reading->uuid, c.uuid);
        EXPECT_DOUBLE_EQ(reading->value, c.value);
        EXPECT_EQ(reading->timestamp, c.timestamp);
        EXPECT_TRUE(log.lines().empty()) << log.dump();
    }
}

TEST_F(DatagramGrammarTest, EveryRejectionWritesItsOneWarning) {
    struct Case {
        std::string text;
        std::string warning;
    };
    // These pieces have to match the logged text letter for letter, so a change of wording must be
    // made in both places.
    const std::string fields = "Recieved invalid sensor data with ";
    const std::string type = "Recieved invalid sensor data with unknown sensor type '";
    const std::string code = "Recieved invalid sensor data with unknown sensor code '";
    const std::string reading = "Recieved invalid sensor data with invalid reading '";
    const std::string float_tail = "' (needs to be float)";
    const std::string format = "Recieved invalid sensor data with unknown timestamp format '";
    const std::string unix_tail = "' (needs to be UNIX timestamp)";
    const std::string range = "Recieved invalid sensor data with a timestamp (";
    const std::string range_tail = ") out of valid range";
    // 2047 is the sum of all flags from 1 to 1024, so testing bits instead of comparing with
    // single flags would accept it. 18446744073709551617 is 2^64 + 1 and would wrap round to the
    // valid code 1 if overflow went unchecked. 99999999999999999999 does not fit 64 bits and fails
    // as a format, while 9223372036854775807 fits and fails only the range. In the NUL case the
    // literal is split before the 5, since "\05" would be read as one octal escape.
    const Case cases[] = {
        // Field count, tested before anything else.
        {"", fields + "1 fields"},
        {"lost", fields + "1 fields"},
        {"t,1,kitchen", fields + "3 fields"},
        {"t,1,k,1,1600000000,x", fields + "6 fields"},
        {",,,,,,", fields + "7 fields"},
        {"x,3,k,abc,1", type + "x'"}, // the first failing test wins
        // Type: a name or a shorthand, exact case.
        {"T,1,k,1", type + "T'"},
        {"Temperature,1,k,1", type + "Temperature'"},
        {",1,k,1", type + "'"},
        {" t,1,k,1", type + " t'"},
        {"te,1,k,1", type + "te'"},
        // Code: a whole number that is one of the flag values.
        {"t,3,k,abc", code + "3'"},
        {"t,0,k,1", code + "0'"},
        {"t,4096,k,1", code + "4096'"},
        {"t,2047,k,1", code + "2047'"},
        {"t,-1,k,1", code + "-1'"},
        {"t,-2048,k,1", code + "-2048'"},
        {"t,1.0,k,1", code + "1.0'"},
        {"t,,k,1", code + "'"},
        {"t,+,k,1", code + "+'"},
        {"t, 1,k,1", code + " 1'"},
        {"t,1 ,k,1", code + "1 '"},
        {"t,+-1,k,1", code + "+-1'"},
        {"t,0x10,k,1", code + "0x10'"},
        {"t,18446744073709551617,k,1", code + "18446744073709551617'"},
        // Reading: a decimal number, tested before the timestamp.
        {"t,1,k,abc,x", reading + "abc" + float_tail},
        {"t,1,k,", reading + float_tail},
        {"t,1,k,nan", reading + "nan" + float_tail},
        {"t,1,k,-inf", reading + "-inf" + float_tail},
        {"t,1,k,1e999", reading + "1e999" + float_tail},
        {"t,1,k,-1e999", reading + "-1e999" + float_tail},
        {"t,1,k,1E5", reading + "1E5" + float_tail},
        {"t,1,k,5e", reading + "5e" + float_tail},
        {"t,1,k,5e+", reading + "5e+" + float_tail},
        {"t,1,k,e5", reading + "e5" + float_tail},
        {"t,1,k,.", reading + "." + float_tail},
        {"t,1,k,-.e1", reading + "-.e1" + float_tail},
        {"t,1,k,1.2.3", reading + "1.2.3" + float_tail},
        {"t,1,k,0x10", reading + "0x10" + float_tail},
        {"t,1,k, 21", reading + " 21" + float_tail},
        {"t,1,k,21 ,1600000000", reading + "21 " + float_tail},
        {"t,1,k,--1", reading + "--1" + float_tail},
        {"t,1,k,1e5.5", reading + "1e5.5" + float_tail},
        // The whole field is named, a NUL byte too (the log shows it escaped).
        {std::string("t,1,k,\0"
                     "5",
                     8),
         reading + "\\x005" + float_tail},
        // Timestamp form, then its range.
        {"t,1,k,21.5,", format + unix_tail},
        {"t,1,k,1,1600000000.5", format + "1600000000.5" + unix_tail},
        {"t,1,k,1,1.6e9", format + "1.6e9" + unix_tail},
        {"t,1,k,1, 1600000000", format + " 1600000000" + unix_tail},
        {"t,1,k,1,99999999999999999999", format + "99999999999999999999" + unix_tail},
        {"t,1,kitchen,21,5", range + "5" + range_tail},
        {"t,1,k,1,1588933915", range + "1588933915" + range_tail},
        {"t,1,k,1,4294967295", range + "4294967295" + range_tail},
        {"t,1,k,1,9223372036854775807", range + "9223372036854775807" + range_tail},
        {"t,1,k,1,-1600000000", range + "-1600000000" + range_tail},
        {"t,1,k,1,+01588933915", range + "+01588933915" + range_tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        log.clear();
        EXPECT_FALSE(parse_reading(c.text, ARRIVAL));
        // Together with the next check this means that the expected warning is the only line: a
        // field that fails must stop the parsing before later fields can complain too.
        ASSERT_EQ(log.lines().size(), 1u) << log.dump();
        EXPECT_TRUE(log.has(Log::Level::Warning, c.warning)) << log.dump();
    }
}

TEST(DatagramNumbers, WholeNumbersAtTheirEdges) {
    constexpr qint64 MAX = std::numeric_limits<qint64>::max();
    constexpr qint64 MIN = std::numeric_limits<qint64>::min();
    // The negative limit is one larger in size than the positive one, so reading the digits as a
    // positive qint64 and negating at the end would fail for -9223372036854775808. One step beyond
    // either limit gives no value rather than a clamped one, and any leftover character, even a
    // blank or a comma, rejects the whole text.
    const std::pair<const char*, std::optional<qint64>> cases[] = {
        {"0", 0},
        {"+0", 0},
        {"-0", 0},
        {"007", 7},
        {"-42", -42},
        {"9223372036854775807", MAX},
        {"+9223372036854775807", MAX},
        {"-9223372036854775808", MIN},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"1 ", std::nullopt},
        {" 1", std::nullopt},
        {"1,", std::nullopt},
        {"1.", std::nullopt},
        {"1e3", std::nullopt},
        {"++1", std::nullopt},
        {"\xd9\xa1", std::nullopt}, // a digit of another script
    };
    // A case that expects nullopt matches only an empty result, so a wrongly accepted text fails
    // here even if it parses to 0.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parse_whole(text), expected) << "'" << text << "'";
}

TEST(DatagramNumbers, RealsAtTheirEdges) {
    constexpr double MAX = std::numeric_limits<double>::max();
    constexpr double TRUE_MIN = std::numeric_limits<double>::denorm_min();
    // Too large and too small are treated differently: 1e309 is rejected, while 1e-400 is accepted
    // as 0. The smallest positive double is about 4.94e-324, so 2.5e-324 lies just above its half
    // and rounds up to it, and 2e-324 rounds down to 0. The exponents of twenty digits fit no
    // integer type, yet must lead to the same two outcomes.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"0", 0.0},
        {"-2.5e-1", -0.25},
        {"+3.7", 3.7},
        {"1e+2", 100.0},
        {"1e-2", 0.01},
        {"00.50", 0.5},
        {"1.7976931348623157e308", MAX},
        {"-1.7976931348623157e308", -MAX},
        // Rounds down to the largest real; one more digit in the last place does not.
        {"1.7976931348623158e308", MAX},
        {"1.7976931348623159e308", std::nullopt},
        {"1e309", std::nullopt},
        {"1e5000", std::nullopt},
        {"1e99999999999999999999", std::nullopt},
        {"4.9e-324", TRUE_MIN},
        {"2.5e-324", TRUE_MIN},
        {"2e-324", 0.0},
        {"1e-400", 0.0},
        {"1e-5000", 0.0},
        {"0.0000001e-99999999999999999999", 0.0},
        {"NaN", std::nullopt},
        {"infinity", std::nullopt},
        {"1e", std::nullopt},
        {"1e-", std::nullopt},
        {"1e+5e", std::nullopt},
        {"1.5 ", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1,5", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const auto value = parse_real(text);
        // Checked before the value, so that an unexpected rejection is reported and an empty
        // optional is not dereferenced.
        ASSERT_EQ(value.has_value(), expected.has_value());
        if (value) {
            EXPECT_EQ(*value, *expected); // exact: the nearest real, not a near one
        }
    }
    // Tiny numbers keep their sign; numbers written with more digits than any real holds work.
    const auto negative_tiny = parse_real("-1e-5000");
    ASSERT_TRUE(negative_tiny);
    // signbit is needed because -0.0 == 0.0 holds, so a comparison of values could not see a lost
    // sign.
    EXPECT_TRUE(std::signbit(*negative_tiny));
    EXPECT_EQ(parse_real("1" + std::string(400, '0')), std::nullopt);
    EXPECT_EQ(parse_real("0." + std::string(400, '0') + "1"), 0.0);
    EXPECT_EQ(parse_real("0." + std::string(5000, '0') + "1"), 0.0);
    EXPECT_EQ(parse_real("1" + std::string(5000, '0')), std::nullopt);
    // The 1 stands at the 401st decimal place, so the number is 10^(500 - 401) = 1e99. Digits and
    // exponent have to be weighed together: the digits alone would vanish to 0, and the exponent
    // alone would overflow.
    EXPECT_EQ(parse_real("0." + std::string(400, '0') + "1e500"), 1e99);
}

} // namespace
