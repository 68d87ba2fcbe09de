#include "platform/LogFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(LogFileBound, CurrentBecomesPreviousWhenTheNextLineWouldPassTheBound) {
    QTemporaryDir dir;
    const QString current = dir.filePath("logs/zelvo.log");
    const QString previous = dir.filePath("logs/zelvo.previous.log");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("logs")));
    ASSERT_TRUE(write_file(previous, "from an older run\n"));
    // 10 bytes per line with its newline: four lines fit in 45 bytes, the fifth starts a new file.
    LogFile file(45);
    ASSERT_TRUE(file.open(current, previous));
    for (int i = 0; i < 4; ++i)
        file.print(QStringLiteral("line %1 ..").arg(i).toStdString());
    EXPECT_EQ(file.size(), 40);
    EXPECT_EQ(read_file(previous), "from an older run\n") << "not rotated before the bound";

    file.print("line 4 ..");
    EXPECT_EQ(read_file(previous), "line 0 ..\nline 1 ..\nline 2 ..\nline 3 ..\n");
    EXPECT_EQ(read_file(current), "line 4 ..\n");
    EXPECT_EQ(file.size(), 10);

    // Many bounds later only two files exist, neither above the bound, and no line is split.
    for (int i = 5; i < 200; ++i)
        file.print(QStringLiteral("line %1").arg(i, 3, 10, QLatin1Char('0')).toStdString());
    EXPECT_TRUE(read_file(current).endsWith("line 199\n"));
    EXPECT_LE(QFile(current).size(), 45);
    EXPECT_LE(QFile(previous).size(), 45);
    EXPECT_EQ(QDir(dir.filePath("logs")).entryList(QDir::Files).size(), 2);

    // A line longer than the bound is still written whole, into a file of its own.
    const std::string long_line(100, 'x');
    file.print(long_line);
    EXPECT_EQ(read_file(current), QByteArray::fromStdString(long_line + "\n"));
    file.print("after");
    EXPECT_EQ(read_file(current), "after\n");
}

} // namespace
