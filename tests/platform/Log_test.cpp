#include "support/TestSupport.h"

#include "platform/LogFile.h"

#include <QDir>

TEST(Log, LineFormatInLocalTime) {
    FakeClock clock(1700000000000, 2 * 3600); // 00:13:20 local
    LogCapture log(&clock);
    Log::debug("d");
    Log::info("an info");
    Log::warning("careful - here");
    Log::error("broken");
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"00:13:20 - debug - d", "00:13:20 - info - an info",
                                        "00:13:20 - warning - careful - here",
                                        "00:13:20 - error - broken"}));
    EXPECT_EQ(Log::format_line({9, 5, 7}, Log::Level::Info, "x"), "09:05:07 - info - x");
}

TEST(Log, SwitchesDecideWhatIsPrinted) {
    FakeClock clock;
    const struct {
        bool file_logging, debug;
        size_t lines;
    } cases[] = {{true, true, 3}, {true, false, 2}, {false, true, 0}, {false, false, 0}};
    for (const auto& c : cases) {
        LogCapture log(&clock, c.file_logging, c.debug);
        Log::debug("d");
        Log::info("i");
        Log::error("e");
        EXPECT_EQ(log.lines().size(), c.lines) << c.file_logging << c.debug;
        // The raw line goes out whatever the switches say.
        Log::print_line("raw");
        EXPECT_EQ(log.lines().back(), "raw");
    }
}

TEST(Log, InvalidUtf8IsReplaced) {
    FakeClock clock;
    LogCapture log(&clock);
    Log::warning("bad \xff byte");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "22:13:20 - warning - bad \xef\xbf\xbd byte");
}

// A sensor's uuid is any text without a comma; a line break in it must not forge a log line.
TEST(Log, ControlCharactersInAMessageStayOnItsLine) {
    FakeClock clock;
    LogCapture log(&clock);
    Log::info("Stored data temperature, ka\n22:13:20 - error - forged\r\t\x01, 1700000000, 5.0");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "22:13:20 - info - Stored data temperature, "
                              "ka\\n22:13:20 - error - forged\\r\\t\\x01, 1700000000, 5.0");
}

TEST(LogFile, CopiesEveryPrintedLineAndKeepsThePreviousRun) {
    QTemporaryDir dir;
    const QString current = dir.filePath("logs/zelvo.log");
    const QString previous = dir.filePath("logs/zelvo.previous.log");
    FakeClock clock;
    {
        LogFile file;
        ASSERT_TRUE(file.open(current, previous));
        Log::configure(&clock, true, false);
        Log::set_sink([&](std::string_view line) { file.print(line); });
        Log::info("first run");
        // Flushed line by line: readable while the file is still open.
        EXPECT_EQ(read_file(current), "22:13:20 - info - first run\n");
        Log::debug("hidden");
        Log::print_line("raw line");
        EXPECT_EQ(read_file(current), "22:13:20 - info - first run\nraw line\n");
        Log::set_sink({});
        Log::configure(nullptr, true, false);
    }
    LogFile second;
    ASSERT_TRUE(second.open(current, previous));
    second.print("second run");
    EXPECT_EQ(read_file(current), "second run\n");
    EXPECT_EQ(read_file(previous), "22:13:20 - info - first run\nraw line\n");

    // A log path under a regular file cannot be opened, with a reason.
    ASSERT_TRUE(write_file(dir.filePath("plain"), "x"));
    LogFile broken;
    QString error;
    EXPECT_FALSE(
        broken.open(dir.filePath("plain/zelvo.log"), dir.filePath("plain/old.log"), &error));
    EXPECT_FALSE(error.isEmpty());
    broken.print("still printed to standard output");
}
