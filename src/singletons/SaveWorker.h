#pragma once

#include <functional>
#include <memory>

// Where the store's saves are printed and written: a thread of the store's own in the app; a
// test may hold the jobs and run them when it chooses.
class SaveWorker {
public:
    virtual ~SaveWorker() = default;
    // Runs the job away from the frame loop, after the jobs started before it.
    virtual void start(std::function<void()> job) = 0;
    // Returns once every job started so far has finished.
    virtual void wait_idle() = 0;
    // The share of the time a job may work (StateFiles::Pacer); 1 writes flat out.
    virtual double work_share() const { return 1.0; }
};

// One worker thread ("zelvo-save"), started on the first job, that yields to the frame loop: it
// runs at a lower priority and, under a CPU quota, works a share of the time that leaves the
// frames theirs, resting between pieces of work.
std::unique_ptr<SaveWorker> make_thread_save_worker();
