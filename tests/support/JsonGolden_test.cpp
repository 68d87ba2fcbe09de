#include "support/JsonGolden.h"

#include "singletons/DataStore.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString FAIL_FILE = QStringLiteral(ZELVO_BINARY_DIR "/golden/state/default_cache.json.fail");

TEST(JsonGolden, TheDefaultCacheMatchesItsGoldenFile) {
    EXPECT_TRUE(matches_golden(DataStore::default_cache(), "state/default_cache.json"));
    EXPECT_FALSE(QFileInfo::exists(FAIL_FILE));
}

TEST(JsonGolden, NumbersCompareByValue) {
    json cache = DataStore::default_cache();
    cache["energy"]["current_value"] = 250; // an integer where the file has 250.0
    EXPECT_TRUE(matches_golden(cache, "state/default_cache.json"));
}

TEST(JsonGolden, AMismatchLeavesTheValueAndADiff) {
    json cache = DataStore::default_cache();
    cache["energy"]["current_value"] = 251.0;
    const ::testing::AssertionResult result = matches_golden(cache, "state/default_cache.json");
    ASSERT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(message.find(FAIL_FILE.toStdString()), std::string::npos) << message;
    EXPECT_NE(message.find("-    \"current_value\": 250.0,\n+    \"current_value\": 251.0,"),
              std::string::npos)
        << message;
    EXPECT_EQ(read_file(FAIL_FILE), QByteArray::fromStdString(cache.dump(2) + "\n"));

    // The next match removes the stale .fail file.
    EXPECT_TRUE(matches_golden(DataStore::default_cache(), "state/default_cache.json"));
    EXPECT_FALSE(QFileInfo::exists(FAIL_FILE));
}

TEST(JsonGolden, AMissingGoldenFileSaysWhereTheValueIs) {
    const ::testing::AssertionResult result = matches_golden(json{{"a", 1}}, "state/no-such.json");
    ASSERT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("no golden file"), std::string::npos);
    const QString fail = QStringLiteral(ZELVO_BINARY_DIR "/golden/state/no-such.json.fail");
    EXPECT_EQ(read_file(fail), "{\n  \"a\": 1\n}\n");
    QFile::remove(fail);
}

} // namespace
