#include "support/TestSupport.h"

#include "platform/DayReport.h"
#include "platform/ScaledClock.h"

#include <string>

namespace {

// The report of a run an hour a second: a day is 24 real seconds of frames.
struct FastRun {
    LogCapture log;
    FakeClock real;
    ScaledClock app{real, 3600.0};
    FrameLoop loop;
    TempPaths temp;

    // Frames every `step_ms` of real time for `seconds`.
    void frames(double seconds, int step_ms) {
        for (qint64 ms = 0; ms < qint64(seconds * 1000); ms += step_ms) {
            real.advance_msecs(step_ms);
            loop.frame(step_ms / 1000.0);
        }
    }
    void stall(int ms) {
        real.advance_msecs(ms);
        loop.frame(ms / 1000.0);
    }
    std::string day_line(int day) const {
        const auto lines = log.matching("Day " + std::to_string(day) + ": ");
        return lines.size() == 1 ? lines.front() : std::to_string(lines.size()) + " lines";
    }
};

TEST(DayReport, OneLinePerDayOfTheAppClockWithTheLongestFrameSinceTheLineBefore) {
    FastRun run;
    ASSERT_TRUE(write_file(run.temp.paths.sensordata_file(), QByteArray(2048, ' ')));
    ASSERT_TRUE(write_file(run.temp.paths.settings_file(), QByteArray(512, ' ')));
    DayReport report(run.app, run.real, run.loop, run.temp.paths);

    run.frames(10.0, 20);
    run.stall(250);
    run.frames(13.0, 20);
    EXPECT_TRUE(run.log.matching("Day ").empty()) << run.log.dump();
    run.frames(1.0, 20);
    const std::string first = run.day_line(1);
    EXPECT_NE(first.find(" - info - Day 1: resident memory "), std::string::npos) << first;
    EXPECT_NE(first.find(" MiB, sensordata.json 2.0 KiB, settings.json 0.5 KiB, log 0.0 KiB, "
                         "longest frame interval 250 ms"),
              std::string::npos)
        << first;
    EXPECT_EQ(run.day_line(2), "0 lines");

    // The next day's longest frame is its own; a stall over several days reports each of them.
    run.frames(24.0, 20);
    EXPECT_NE(run.day_line(2).find("longest frame interval 20 ms"), std::string::npos)
        << run.day_line(2);
    run.stall(3 * 24 * 1000);
    EXPECT_NE(run.day_line(3).find("longest frame interval 72000 ms"), std::string::npos)
        << run.day_line(3);
    EXPECT_NE(run.day_line(5).find("longest frame interval 0 ms"), std::string::npos)
        << run.day_line(5);
    EXPECT_EQ(run.day_line(6), "0 lines");
}

TEST(DayReport, TheSavesStallsAreTheIntervalsThatBeginOrEndDuringOne) {
    FastRun run;
    DayReport report(run.app, run.real, run.loop, run.temp.paths);
    bool saving = false;
    report.watch_saves([&saving] { return saving; });

    run.frames(5.0, 20);
    run.stall(300); // no save runs: a stall, but not a save's
    run.frames(5.0, 20);
    saving = true;
    run.stall(40); // ends in a save
    run.frames(2.0, 20);
    saving = false;
    run.stall(60); // begins in one
    run.frames(12.5, 20);
    const std::string first = run.day_line(1);
    EXPECT_NE(first.find("longest frame interval 300 ms, during saves 60 ms"), std::string::npos)
        << first;

    run.frames(24.0, 20);
    EXPECT_NE(run.day_line(2).find("longest frame interval 20 ms, during saves 0 ms"),
              std::string::npos)
        << run.day_line(2);
}

TEST(DayReport, ResidentMemoryComesFromTheSystem) {
    // A test process holds far more than a megabyte and less than the machine.
    EXPECT_GT(DayReport::resident_bytes(), qint64(1) << 20);
    EXPECT_LT(DayReport::resident_bytes(), qint64(1) << 40);
}

} // namespace
