//===- platform/filters/WorkerPool.cpp - Row bands spread over the cores ---===//

#include "platform/filters/WorkerPool.h"

#include <algorithm>
#include <atomic>

namespace filters {

// A Job lives on the stack of run(). nextTask hands each index to exactly one thread, and
// attachedWorkers counts the workers inside drain(), so run() does not return and destroy the job
// while one still uses it.
struct WorkerPool::Job {
    FunctionRef<void(int)> task;
    int taskCount;
    std::atomic<int> nextTask{0};
    int attachedWorkers = 0; // guarded by m_mutex
};

WorkerPool& WorkerPool::shared() {
    // hardware_concurrency() may answer 0, hence the floor of one worker; 8 cores give 7 workers
    // and a concurrency of 8.
    static WorkerPool pool(std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1));
    return pool;
}

WorkerPool::WorkerPool(int workerCount) {
    m_threads.reserve(static_cast<std::size_t>(workerCount));
    for (int i = 0; i < workerCount; ++i)
        m_threads.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (auto& thread : m_threads)
        thread.join();
}

void WorkerPool::drain(Job& job) {
    // Each thread claims indices until one reaches taskCount; a claim past the end only ends its
    // loop.
    for (int i = job.nextTask.fetch_add(1); i < job.taskCount; i = job.nextTask.fetch_add(1))
        job.task(i);
}

void WorkerPool::run(int taskCount, FunctionRef<void(int)> task) {
    if (taskCount <= 0)
        return;
    if (taskCount == 1 || m_threads.empty()) {
        for (int i = 0; i < taskCount; ++i)
            task(i);
        return;
    }
    // m_job holds a single job, so a second submitting thread waits here until the first job is
    // finished.
    std::lock_guard submit(m_submitMutex);
    Job job{task, taskCount};
    {
        std::lock_guard lock(m_mutex);
        m_job = &job;
        // The new generation tells waiting workers that this is a new job and not a spurious wake.
        ++m_generation;
    }
    m_wake.notify_all();
    drain(job);
    std::unique_lock lock(m_mutex);
    // With m_job cleared under the lock, a worker that wakes late finds no job and cannot attach
    // after this wait.
    m_job = nullptr;
    // Every task has been taken; wait for the workers still running one.
    m_finished.wait(lock, [&] { return job.attachedWorkers == 0; });
}

void WorkerPool::work() {
    unsigned long seenGeneration = 0;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stopping || m_generation != seenGeneration; });
        if (m_stopping)
            return;
        seenGeneration = m_generation;
        Job* job = m_job;
        if (!job)
            continue;
        ++job->attachedWorkers;
        lock.unlock();
        drain(*job);
        lock.lock();
        if (--job->attachedWorkers == 0)
            m_finished.notify_all();
    }
}

void parallelForRows(int rowCount, int minimumBandRows, FunctionRef<void(int, int)> body) {
    if (rowCount <= 0)
        return;
    WorkerPool& pool = WorkerPool::shared();
    // A few bands per thread evens out threads that start late.
    const int wanted = pool.concurrency() * 4;
    // For 1000 rows and a concurrency of 8: wanted is 32 and bandRows is max(minimum,
    // ceil(1000/32) = 32), so bandCount is 32 and the last band covers rows 992 to 1000.
    const int bandRows = std::max(std::max(1, minimumBandRows), (rowCount + wanted - 1) / wanted);
    const int bandCount = (rowCount + bandRows - 1) / bandRows;
    pool.run(bandCount, [&](int band) {
        const int first = band * bandRows;
        body(first, std::min(rowCount, first + bandRows));
    });
}

} // namespace filters
