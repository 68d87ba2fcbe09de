#include "support/JsonGolden.h"

#include "singletons/DataStore.h"
#include "support/TestSupport.h"

#include <QFileInfo>

namespace {

// Each case has a golden file of its own: the cases run in parallel and share the .fail paths.
const QString FAIL_FILE = QStringLiteral(ZELVO_BINARY_DIR "/golden/golden/sample.json.fail");

json sample() {
    return {{"name", "kitchen"}, {"count", 2}, {"values", {1.5, 2.0}}};
}

TEST(JsonGolden, TheDefaultCacheMatchesItsGoldenFile) {
    EXPECT_TRUE(matches_golden(DataStore::default_cache(), "state/default_cache.json"));
}

TEST(JsonGolden, AMismatchLeavesTheValueAndADiffAndNumbersCompareByValue) {
    json value = sample();
    value["values"][1] = 2.5;
    const ::testing::AssertionResult result = matches_golden(value, "golden/sample.json");
    ASSERT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(message.find(FAIL_FILE.toStdString()), std::string::npos) << message;
    EXPECT_NE(message.find("-    2.0\n+    2.5\n"), std::string::npos) << message;
    EXPECT_EQ(read_file(FAIL_FILE), QByteArray::fromStdString(value.dump(2) + "\n"));

    // An integer where the file has 2.0 is the same number; the match removes the stale file.
    value["values"][1] = 2;
    EXPECT_TRUE(matches_golden(value, "golden/sample.json"));
    EXPECT_FALSE(QFileInfo::exists(FAIL_FILE));
    value["count"] = "2";
    EXPECT_FALSE(matches_golden(value, "golden/sample.json")) << "a string is not a number";
    EXPECT_TRUE(matches_golden(sample(), "golden/sample.json"));
}

TEST(JsonGolden, AMissingGoldenFileSaysWhereTheValueIs) {
    const ::testing::AssertionResult result = matches_golden(json{{"a", 1}}, "golden/no-such.json");
    ASSERT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("no golden file"), std::string::npos);
    const QString fail = QStringLiteral(ZELVO_BINARY_DIR "/golden/golden/no-such.json.fail");
    EXPECT_EQ(read_file(fail), "{\n  \"a\": 1\n}\n");
    QFile::remove(fail);
}

} // namespace
