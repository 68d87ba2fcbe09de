#include "singletons/SaveWorker.h"

#include <QRunnable>
#include <QThreadPool>

namespace {

class ThreadSaveWorker final : public SaveWorker {
public:
    ThreadSaveWorker() {
        // One thread: saves run in the order they were started, never side by side.
        m_pool.setMaxThreadCount(1);
        m_pool.setExpiryTimeout(-1);
    }
    ~ThreadSaveWorker() override { m_pool.waitForDone(); }

    void start(std::function<void()> job) override {
        m_pool.start(QRunnable::create(std::move(job)));
    }
    void wait_idle() override { m_pool.waitForDone(); }

private:
    QThreadPool m_pool;
};

} // namespace

std::unique_ptr<SaveWorker> make_thread_save_worker() {
    return std::make_unique<ThreadSaveWorker>();
}
