//===- platform/filters/WorkerPool.h - Row bands spread over the cores -----===//
//
// The kernels split a picture into bands of rows and run the bands on a pool of
// threads the framework owns: one worker per core beside the calling thread,
// which works too. Jobs from different threads take turns; a job never waits
// for a thread to be created or for memory. A worker that finished a job
// watches for the next one for a short while before it sleeps: chains run
// their passes and frames back to back, and a watching worker starts at once
// where a sleeping one takes tens of microseconds to wake, longer on a busy
// machine.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/FunctionRef.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace filters {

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
    // and returns when all calls have returned.
    void run(int taskCount, FunctionRef<void(int)> task);

private:
    struct Job;

    void work();
    // Returns once the generation differs from `seen` or the watch is over.
    void watchForJob(unsigned long seen) const;
    static void drain(Job& job);

    std::mutex m_submitMutex;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    Job* m_job = nullptr;
    // Changed under m_mutex; read without it while watching.
    std::atomic<unsigned long> m_generation{0};
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

// Runs body(firstRow, endRow) over [0, rowCount) in bands of at least
// `minimumBandRows` rows, in parallel on the shared pool.
void parallelForRows(int rowCount, int minimumBandRows, FunctionRef<void(int, int)> body);

} // namespace filters
