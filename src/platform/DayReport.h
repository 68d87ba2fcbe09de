#pragma once

#include "platform/FrameLoop.h"

#include <QtGlobal>

#include <functional>

class Clock;
class Paths;

// One info line per day of the app's clock, counted from the start (zelvo --day-report):
//   "Day 3: resident memory 84.2 MiB, sensordata.json 1530.4 KiB, settings.json 4.1 KiB,
//    log 12100.0 KiB, longest frame interval 35 ms, during saves 20 ms"
// The frame intervals are measured on `real_clock`, so a run on a fast clock still tells how
// long a person would have waited for a frame. "During saves" counts the intervals that begin
// or end while a save runs (see watch_saves); it is left out until one is watched.
class DayReport final : public FrameClient {
public:
    DayReport(const Clock& app_clock, const Clock& real_clock, FrameLoop& loop, const Paths& paths);
    ~DayReport() override;
    DayReport(const DayReport&) = delete;
    DayReport& operator=(const DayReport&) = delete;

    void process(double delta) override;
    // Tells the report whether a save is running now, so it can name the saves' stalls.
    void watch_saves(std::function<bool()> saving) { m_saving = std::move(saving); }

    // This process's resident memory; 0 where the system does not tell.
    static qint64 resident_bytes();

private:
    const Clock& m_app_clock;
    const Clock& m_real_clock;
    FrameLoop& m_loop;
    const Paths& m_paths;
    qint64 m_start;
    int m_day = 0;
    qint64 m_last_frame_msecs = -1;
    qint64 m_longest_msecs = 0;
    std::function<bool()> m_saving;
    bool m_was_saving = false;
    qint64 m_longest_saving_msecs = 0;
};
