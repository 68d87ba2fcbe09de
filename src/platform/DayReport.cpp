#include "platform/DayReport.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr qint64 DAY_SECONDS = 86400;

double kib(const QString& path) {
    const QFileInfo info(path);
    return info.exists() ? double(info.size()) / 1024.0 : 0.0;
}

} // namespace

DayReport::DayReport(const Clock& app_clock, const Clock& real_clock, FrameLoop& loop,
                     const Paths& paths)
    : m_app_clock(app_clock), m_real_clock(real_clock), m_loop(loop), m_paths(paths),
      m_start(app_clock.unix_time()) {
    m_loop.add(this);
}

DayReport::~DayReport() {
    m_loop.remove(this);
}

void DayReport::process(double) {
    const qint64 now_msecs = m_real_clock.tick_msecs();
    const bool saving = m_saving && m_saving();
    if (m_last_frame_msecs >= 0) {
        const qint64 interval = now_msecs - m_last_frame_msecs;
        m_longest_msecs = std::max(m_longest_msecs, interval);
        if (saving || m_was_saving)
            m_longest_saving_msecs = std::max(m_longest_saving_msecs, interval);
    }
    m_last_frame_msecs = now_msecs;
    m_was_saving = saving;

    // A frame that spans several days (a stall on a very fast clock) reports each of them.
    while (m_app_clock.unix_time() - m_start >= (m_day + 1) * DAY_SECONDS) {
        ++m_day;
        const std::string during_saves =
            m_saving
                ? sformat(", during saves %lld ms", static_cast<long long>(m_longest_saving_msecs))
                : std::string();
        Log::info(sformat("Day %d: resident memory %.1f MiB, sensordata.json %.1f KiB, "
                          "settings.json %.1f KiB, log %.1f KiB, longest frame interval %lld ms%s",
                          m_day, double(resident_bytes()) / (1024.0 * 1024.0),
                          kib(m_paths.sensordata_file()), kib(m_paths.settings_file()),
                          kib(m_paths.current_log_file()), static_cast<long long>(m_longest_msecs),
                          during_saves.c_str()));
        m_longest_msecs = 0;
        m_longest_saving_msecs = 0;
    }
}

qint64 DayReport::resident_bytes() {
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    long long size = 0;
    long long resident = 0;
    const bool read = std::fscanf(statm, "%lld %lld", &size, &resident) == 2;
    std::fclose(statm);
    return read ? qint64(resident) * qint64(::sysconf(_SC_PAGESIZE)) : 0;
}
