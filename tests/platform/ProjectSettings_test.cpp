#include "support/TestSupport.h"

#include "platform/ProjectSettings.h"

#include <QDir>
#include <QFile>

TEST(ProjectSettings, BundledFileIsARealResource) {
    QStringList problems;
    const ProjectSettings s =
        ProjectSettings::load(ProjectSettings::bundled_path(), QString(), &problems);
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    EXPECT_TRUE(s.file_logging);
    EXPECT_FALSE(s.research_host.isEmpty());
    EXPECT_FALSE(s.questionnaire_primary_host.isEmpty());
}

TEST(ProjectSettings, OverrideFromTheConfigDirectoryWinsMemberByMember) {
    TempPaths temp;
    ASSERT_TRUE(QDir().mkpath(temp.paths.config_dir()));
    const QString bundled = temp.dir.filePath("bundled.json");
    ASSERT_TRUE(write_file(bundled, R"({"file_logging": true, "debug": false,
        "questionnaire_primary_host": "q1.example", "questionnaire_secondary_host": "q2.example",
        "research_host": "r.example", "extra_ca_file": ""})"));
    const struct {
        const char* label;
        const char* override_bytes; // nullptr: no override file
        bool file_logging, debug;
        const char* research_host;
        const char* primary;
        int problems;
    } cases[] = {
        {"absent", nullptr, true, false, "r.example", "q1.example", 0},
        {"partial", R"({"research_host": "127.0.0.1:8443", "debug": true})", true, true,
         "127.0.0.1:8443", "q1.example", 0},
        {"logging_off", R"({"file_logging": false})", false, false, "r.example", "q1.example", 0},
        {"wrong_kinds", R"({"file_logging": "no", "research_host": 5, "debug": true})", true, true,
         "r.example", "q1.example", 2},
        {"not_an_object", "[true]", true, false, "r.example", "q1.example", 1},
        {"broken", "{", true, false, "r.example", "q1.example", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString override_path = temp.paths.project_settings_override();
        QFile::remove(override_path);
        if (c.override_bytes) {
            ASSERT_TRUE(write_file(override_path, c.override_bytes));
        }
        QStringList problems;
        const ProjectSettings s = ProjectSettings::load(bundled, override_path, &problems);
        EXPECT_EQ(s.file_logging, c.file_logging);
        EXPECT_EQ(s.debug, c.debug);
        EXPECT_EQ(s.research_host, QString(c.research_host));
        EXPECT_EQ(s.questionnaire_primary_host, QString(c.primary));
        EXPECT_EQ(s.questionnaire_secondary_host, QString("q2.example"));
        EXPECT_EQ(problems.size(), c.problems) << problems.join('\n').toStdString();
    }
    QStringList problems;
    ProjectSettings::load(temp.dir.filePath("missing.json"), QString(), &problems);
    EXPECT_EQ(problems.size(), 1);
}

TEST(Paths, FilesLieInTheDataDirectory) {
    const Paths paths("/d/data", "/d/config");
    EXPECT_EQ(paths.settings_file(), "/d/data/settings.json");
    EXPECT_EQ(paths.sensordata_file(), "/d/data/sensordata.json");
    EXPECT_EQ(paths.current_log_file(), "/d/data/logs/zelvo.log");
    EXPECT_EQ(paths.project_settings_override(), "/d/config/project.json");
    EXPECT_EQ(Paths::asset_url("static/1bulb.png"), "qrc:/qt/qml/Zelvo/assets/static/1bulb.png");
    EXPECT_EQ(Paths::asset("static/1bulb.png"), ":/qt/qml/Zelvo/assets/static/1bulb.png");
}

TEST(ProjectSettings, FullscreenComesFromTheFilesOrTheCommandLine) {
    TempPaths temp;
    const QString bundled = temp.dir.filePath("bundled.json");
    const QString override_path = temp.dir.filePath("override.json");
    const struct {
        const char* label;
        const char* bundled_bytes;
        const char* override_bytes; // nullptr: no override file
        QStringList arguments;
        bool accepted;
        bool fullscreen;
        int problems;
    } cases[] = {
        {"windowed_by_default", "{}", nullptr, {}, true, false, 0},
        {"kiosk_by_file", R"({"fullscreen": false})", R"({"fullscreen": true})", {}, true, true, 0},
        {"option_over_file", R"({"fullscreen": false})", nullptr, {"--fullscreen"}, true, true, 0},
        {"option_twice", "{}", nullptr, {"--fullscreen", "--fullscreen"}, true, true, 0},
        {"file_cannot_undo_option",
         "{}",
         R"({"fullscreen": false})",
         {"--fullscreen"},
         true,
         true,
         0},
        {"not_a_flag", R"({"fullscreen": "yes"})", nullptr, {}, true, false, 1},
        {"unknown_option", "{}", nullptr, {"--windowed"}, false, false, 0},
        {"no_short_form", "{}", nullptr, {"-f"}, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(write_file(bundled, c.bundled_bytes));
        QFile::remove(override_path);
        if (c.override_bytes) {
            ASSERT_TRUE(write_file(override_path, c.override_bytes));
        }
        QStringList problems;
        ProjectSettings s = ProjectSettings::load(bundled, override_path, &problems);
        QString error;
        EXPECT_EQ(s.apply_arguments(c.arguments, &error), c.accepted);
        EXPECT_EQ(error.isEmpty(), c.accepted) << error.toStdString();
        if (!c.accepted) {
            EXPECT_TRUE(error.contains(c.arguments.first())) << error.toStdString();
        }
        EXPECT_EQ(s.fullscreen, c.fullscreen);
        EXPECT_EQ(problems.size(), c.problems) << problems.join('\n').toStdString();
    }
    QStringList problems;
    EXPECT_FALSE(
        ProjectSettings::load(ProjectSettings::bundled_path(), QString(), &problems).fullscreen)
        << "scripts/run starts in a window";
}

// The options for soaks and crash tests: each value in both spellings, and refused values with a
// message that names the option.
TEST(ProjectSettings, SoakAndTestOptionsTakeCheckedValues) {
    const struct {
        QStringList arguments;
        bool accepted;
        double time_scale, save_interval;
        int udp_port;
        bool day_report, help;
        double upload_check_interval = 0.0;
    } cases[] = {
        {{}, true, 1.0, 0.0, 0, false, false},
        {{"--time-scale", "3600"}, true, 3600.0, 0.0, 0, false, false},
        {{"--time-scale=0.5", "--save-interval=0.05"}, true, 0.5, 0.05, 0, false, false},
        {{"--save-interval", "2", "--udp-port", "19085", "--day-report"},
         true,
         1.0,
         2.0,
         19085,
         true,
         false},
        {{"--fullscreen", "--help"}, true, 1.0, 0.0, 0, false, true},
        {{"--upload-check-interval", "0.5"}, true, 1.0, 0.0, 0, false, false, 0.5},
        {{"--upload-check-interval=0"}, false, 1.0, 0.0, 0, false, false},
        {{"-h"}, true, 1.0, 0.0, 0, false, true},
        {{"--time-scale", "0"}, false, 1.0, 0.0, 0, false, false},
        {{"--time-scale", "-2"}, false, 1.0, 0.0, 0, false, false},
        {{"--time-scale", "inf"}, false, 1.0, 0.0, 0, false, false},
        {{"--time-scale", "nan"}, false, 1.0, 0.0, 0, false, false},
        {{"--time-scale", "100001"}, false, 1.0, 0.0, 0, false, false},
        {{"--time-scale"}, false, 1.0, 0.0, 0, false, false},
        {{"--save-interval", "soon"}, false, 1.0, 0.0, 0, false, false},
        {{"--udp-port", "0"}, false, 1.0, 0.0, 0, false, false},
        {{"--udp-port", "65536"}, false, 1.0, 0.0, 0, false, false},
        {{"--udp-port=9085x"}, false, 1.0, 0.0, 0, false, false},
        {{"--day-report=yes"}, false, 1.0, 0.0, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        ProjectSettings s;
        QString error;
        EXPECT_EQ(s.apply_arguments(c.arguments, &error), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            EXPECT_EQ(s.time_scale, c.time_scale);
            EXPECT_EQ(s.save_interval, c.save_interval);
            EXPECT_EQ(s.udp_port, c.udp_port);
            EXPECT_EQ(s.day_report, c.day_report);
            EXPECT_EQ(s.help, c.help);
            EXPECT_EQ(s.upload_check_interval, c.upload_check_interval);
        } else {
            const QString name = c.arguments.first().section('=', 0, 0);
            EXPECT_TRUE(error.contains(name)) << error.toStdString();
        }
    }
    for (const char* option : {"--fullscreen", "--time-scale", "--save-interval", "--udp-port",
                               "--day-report", "--help"})
        EXPECT_TRUE(ProjectSettings::usage().contains(QLatin1String(option))) << option;
}
