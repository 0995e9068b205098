//===- platform/dispatch/WorkerPool.h - Row bands spread over the cores ----===//
//
// The one parallel-for of the process. Every layer that splits a picture into
// bands of rows (the filter kernels, the resamplers and encoders of graphics,
// the program's redraws) runs the bands on one pool of threads: one worker per
// core beside the calling thread, which works too. A call returns when every
// band has returned, so a band may use what the caller holds on its stack.
//
// Jobs from different threads share the workers: each caller works on its own
// job, and a free worker joins the oldest job with bands left. So a caller
// never waits for another caller's job, and a band that itself calls
// parallelForRows (a nested job) is worked by its own thread at least, never
// deadlocked. A job never waits for a thread to be created or for memory. A
// worker that finished a job watches for the next one for a short while before
// it sleeps: chains run their passes and frames back to back, and a watching
// worker starts at once where a sleeping one takes tens of microseconds to wake,
// longer on a busy machine.
//
// This pool is not the one behind the queues (ThreadPool.h), and is not built on
// it: a queue's blocks are independent, may wait (for files, for the network,
// for the main queue) and are taken by urgency, while a band is a short piece of
// computation its caller waits for. Bands queued behind blocks would stall a
// frame for as long as a thousand thumbnails take to decode, and a block that
// splits its rows would wait for workers busy with blocks like itself.
//
// Exit: the pool is never destroyed and its workers only ever run bands for a
// caller that waits for them, so they need no gate of their own. A band of a
// dispatch block belongs to that block, which the exit gate (ExitGate.h) waits
// for; no band runs once its caller has returned.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/dispatch/FunctionRef.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace dispatch {

class WorkerPool {
public:
    // The pool of the process: one thread fewer than the machine has cores. It is
    // never destroyed, so it serves until the process ends.
    static WorkerPool& shared();

    explicit WorkerPool(int workerCount);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Threads that work on a job, the caller included.
    int concurrency() const { return static_cast<int>(m_threads.size()) + 1; }

    // Calls task(i) once for every i in [0, taskCount), spread over the threads,
    // and returns when all calls have returned. Tasks must not throw.
    void run(int taskCount, FunctionRef<void(int)> task);

private:
    struct Job;

    void work();
    // The oldest job with tasks not yet taken; null when none. Under m_mutex.
    Job* openJobLocked() const;
    // Returns once the generation differs from `seen` or the watch is over.
    void watchForJob(unsigned long seen) const;
    static void drain(Job& job);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    // The jobs being worked, oldest first, linked through Job::next. Under m_mutex.
    Job* m_jobs = nullptr;
    // Changed under m_mutex whenever a job arrives; read without it while watching.
    std::atomic<unsigned long> m_generation{0};
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

// Runs body(firstRow, endRow) over [0, rowCount) in bands of at least
// `minimumBandRows` rows, in parallel on the shared pool. Work of one band or
// less runs on the calling thread alone.
void parallelForRows(int rowCount, int minimumBandRows, FunctionRef<void(int, int)> body);

} // namespace dispatch
