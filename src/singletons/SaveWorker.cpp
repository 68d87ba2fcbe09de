#include "singletons/SaveWorker.h"

#include "platform/CpuQuota.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int SAVE_NICENESS = 10;

// A thread of the store's own, not one of Qt's pool: its hand-overs are plain standard locks,
// which a ThreadSanitizer build sees (Debian's Qt is not instrumented).
class ThreadSaveWorker final : public SaveWorker {
public:
    // Every job started is run before the thread ends.
    ~ThreadSaveWorker() override {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void start(std::function<void()> job) override {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
        m_wake.notify_all();
    }
    void wait_idle() override {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
    }
    double work_share() const override { return m_share; }

private:
    void run() {
        ::pthread_setname_np(::pthread_self(), "zelvo-save");
        // A save may take its time; the frame loop may not. Niceness is per thread on Linux.
        (void)::setpriority(PRIO_PROCESS, id_t(::gettid()), SAVE_NICENESS);
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_jobs.empty())
                return;
            // One job at a time, in the order they came: saves never run side by side.
            std::function<void()> job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_busy = true;
            lock.unlock();
            job();
            lock.lock();
            m_busy = false;
            if (m_jobs.empty())
                m_idle.notify_all();
        }
    }

    // Rests only where a CPU quota throttles the process: once a save flat out has used up a
    // period's quota, the frames wait for the next period. A year of history takes a few
    // hundred milliseconds of a core to print; on a quarter-core quota it works a tenth of the
    // time (a save takes a few seconds), and the frames, a few percent, keep their share.
    // Without a quota the lower priority is enough: the frame loop takes the core when it wakes.
    const double m_share = [] {
        const std::optional<double> cores = CpuQuota::cores();
        return cores ? std::clamp(0.4 * *cores, 0.02, 1.0) : 1.0;
    }();
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_jobs;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace

std::unique_ptr<SaveWorker> make_thread_save_worker() {
    return std::make_unique<ThreadSaveWorker>();
}
