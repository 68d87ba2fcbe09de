#include "singletons/SaveWorker.h"

#include <QRunnable>
#include <QThreadPool>

#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int SAVE_NICENESS = 10;

class ThreadSaveWorker final : public SaveWorker {
public:
    ThreadSaveWorker() {
        // One thread: saves run in the order they were started, never side by side.
        m_pool.setMaxThreadCount(1);
        m_pool.setExpiryTimeout(-1);
    }
    ~ThreadSaveWorker() override { m_pool.waitForDone(); }

    void start(std::function<void()> job) override {
        m_pool.start(QRunnable::create([job = std::move(job)] {
            // A save may take its time; the frame loop may not. Niceness is per thread on
            // Linux; the thread stays for the app's run, so this happens once.
            thread_local const bool lowered = [] {
                return ::setpriority(PRIO_PROCESS, id_t(::gettid()), SAVE_NICENESS) == 0;
            }();
            (void)lowered;
            job();
        }));
    }
    void wait_idle() override { m_pool.waitForDone(); }
    // A year of history takes a few tens of milliseconds to print on a small board's core;
    // at a tenth of the time it is written in well under a second and leaves the frames,
    // which take a few percent, their share of a quarter-core quota.
    double work_share() const override { return 0.1; }

private:
    QThreadPool m_pool;
};

} // namespace

std::unique_ptr<SaveWorker> make_thread_save_worker() {
    return std::make_unique<ThreadSaveWorker>();
}
