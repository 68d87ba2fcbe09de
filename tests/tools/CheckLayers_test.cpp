#include "support/TestSupport.h"
#include "support/Waits.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <set>

namespace {

struct Include {
    const char* file; // under the tree's root
    const char* line;
    bool upward;
};

// A small tree of every kind of arrow, run through the real script.
TEST(CheckLayers, NamesEveryIncludePointingUpAndNothingElse) {
    const Include includes[] = {
        {"src/util.h", "#include \"platform/Clock.h\"", false},
        {"src/platform/Clock.h", "#include \"util.h\"", false},
        {"src/platform/Clock.h", "#include <QObject>", false},
        {"src/platform/Log.h", "#include \"Clock.h\"", false},
        {"src/platform/Log.h", "#include \"singletons/Store.h\"", true},
        {"src/platform/Log.cpp", "#include <singletons/Store.h>", true},
        {"src/platform/Log.cpp", "  #  include \"../monitor/Bar.h\"", true},
        {"src/singletons/Store.h", "#include \"platform/Log.h\"", false},
        {"src/singletons/Store.h", "#include <nlohmann/json.hpp>", false},
        {"src/singletons/Store.cpp", "#include \"monitor/Bar.h\"", true},
        {"src/singletons/Store.cpp", "#include \"qml/Glue.h\"", true},
        {"src/monitor/Bar.h", "#include \"singletons/Store.h\"", false},
        {"src/monitor/Bar.h", "#include \"monitor/Bulb.h\"", false},
        {"src/monitor/Bar.cpp", "#include \"Bar.h\"", false},
        {"src/monitor/Bar.cpp", "#include \"util.h\"", false},
        {"src/monitor/Bulb.h", "#include \"play/Game.h\"", true},
        {"src/monitor/Bulb.h", "#include \"qml/Glue.h\"", true},
        {"src/play/Game.h", "#include \"../navigation/Switch.h\"", false},
        {"src/navigation/Switch.h", "#include \"monitor/Bar.h\"", true},
        {"src/navigation/Switch.h", "#include \"singletons/Store.h\"", false},
        {"src/singletons/Store.h", "#include \"navigation/Switch.h\"", true},
        {"src/qml/Glue.h", "#include \"monitor/Bar.h\"", false},
        {"src/qml/Glue.h", "#include \"play/Game.h\"", false},
        {"src/qml/Glue.cpp", "#include \"support/Harness.h\"", true},
        {"src/play/Game.cpp", "#include \"tests/support/Harness.h\"", true},
        {"src/play/Game.cpp", "#include \"../../app/Setup.h\"", true},
        {"src/play/Game.cpp", "// #include is fine in a comment", false},
    };
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    std::map<std::string, std::vector<std::string>> files;
    std::set<std::string> expected;
    for (const Include& include : includes) {
        auto& lines = files[include.file];
        lines.push_back(include.line);
        if (include.upward)
            expected.insert(std::string(include.file) + ":" + std::to_string(lines.size()));
    }
    files["tests/support/Harness.h"] = {"#pragma once"};
    files["app/Setup.h"] = {"#pragma once"};
    for (const auto& [file, lines] : files) {
        const QString path = root.filePath(QString::fromStdString(file));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        std::string text;
        for (const auto& line : lines)
            text += line + "\n";
        ASSERT_TRUE(write_file(path, QByteArray::fromStdString(text)));
    }

    QProcess script;
    script.start(QStringLiteral(ZELVO_SOURCE_DIR "/scripts/check-layers"),
                 {QStringLiteral("--strict"), root.path()});
    ASSERT_TRUE(script.waitForFinished(kProcessWait)) << script.errorString().toStdString();
    EXPECT_EQ(script.exitCode(), 1);
    const QString output = QString::fromUtf8(script.readAllStandardError());
    std::set<std::string> named;
    for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("check-layers:")))
            continue;
        const auto parts = line.split(QLatin1Char(':'));
        ASSERT_GE(parts.size(), 3) << line.toStdString();
        named.insert((parts[0] + QLatin1Char(':') + parts[1]).toStdString());
    }
    EXPECT_EQ(named, expected) << output.toStdString();

    // Without the upward arrows the tree passes.
    for (const Include& include : includes) {
        if (!include.upward)
            continue;
        const QString path = root.filePath(QString::fromUtf8(include.file));
        QString text = QString::fromUtf8(read_file(path));
        text.replace(QString::fromUtf8(include.line), QString());
        ASSERT_TRUE(write_file(path, text.toUtf8()));
    }
    script.start(QStringLiteral(ZELVO_SOURCE_DIR "/scripts/check-layers"),
                 {QStringLiteral("--strict"), root.path()});
    ASSERT_TRUE(script.waitForFinished(kProcessWait));
    EXPECT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
}

} // namespace
