//===- platform/dispatch/WorkerPool.cpp - Row bands spread over the cores --===//

#include "platform/dispatch/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace dispatch {

namespace {

// How long a worker watches for the next job before it sleeps.
constexpr auto watchTime = std::chrono::microseconds(50);

void pauseBriefly() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

} // namespace

struct WorkerPool::Job {
    FunctionRef<void(int)> task;
    int taskCount;
    std::atomic<int> nextTask{0};
    // Changed under m_mutex; the submitter also watches it without the lock.
    std::atomic<int> attachedWorkers{0};
    Job* next = nullptr;

    bool hasTasksLeft() const { return nextTask.load(std::memory_order_relaxed) < taskCount; }
};

WorkerPool& WorkerPool::shared() {
    // Never destroyed: a thread the program does not own may still render as the
    // process ends, and must not find the pool's threads joined under it.
    static auto* const pool =
        new WorkerPool(std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1));
    return *pool;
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
    for (int i = job.nextTask.fetch_add(1); i < job.taskCount; i = job.nextTask.fetch_add(1))
        job.task(i);
}

WorkerPool::Job* WorkerPool::openJobLocked() const {
    for (Job* job = m_jobs; job; job = job->next)
        if (job->hasTasksLeft())
            return job;
    return nullptr;
}

void WorkerPool::run(int taskCount, FunctionRef<void(int)> task) {
    if (taskCount <= 0)
        return;
    if (taskCount == 1 || m_threads.empty()) {
        for (int i = 0; i < taskCount; ++i)
            task(i);
        return;
    }
    Job job{task, taskCount};
    {
        std::lock_guard lock(m_mutex);
        Job** end = &m_jobs;
        while (*end)
            end = &(*end)->next;
        *end = &job;
        m_generation.fetch_add(1, std::memory_order_relaxed);
    }
    m_wake.notify_all();
    drain(job);
    {
        std::lock_guard lock(m_mutex);
        Job** link = &m_jobs;
        while (*link != &job)
            link = &(*link)->next;
        *link = job.next;
    }
    // Every task has been taken; wait for the workers still running one, first
    // watching, as they are about to finish, then asleep.
    const auto until = std::chrono::steady_clock::now() + watchTime;
    while (job.attachedWorkers.load(std::memory_order_acquire) != 0 &&
           std::chrono::steady_clock::now() < until)
        pauseBriefly();
    std::unique_lock lock(m_mutex);
    m_finished.wait(lock, [&] { return job.attachedWorkers.load(std::memory_order_acquire) == 0; });
}

void WorkerPool::watchForJob(unsigned long seen) const {
    const auto until = std::chrono::steady_clock::now() + watchTime;
    while (m_generation.load(std::memory_order_relaxed) == seen) {
        for (int i = 0; i < 32; ++i)
            pauseBriefly();
        if (std::chrono::steady_clock::now() >= until)
            return;
    }
}

void WorkerPool::work() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        Job* job = openJobLocked();
        if (!job) {
            const unsigned long seen = m_generation.load(std::memory_order_relaxed);
            lock.unlock();
            watchForJob(seen);
            lock.lock();
            m_wake.wait(lock, [&] {
                return m_stopping || m_generation.load(std::memory_order_relaxed) != seen;
            });
            continue;
        }
        job->attachedWorkers.fetch_add(1, std::memory_order_relaxed);
        lock.unlock();
        drain(*job);
        lock.lock();
        // The job may be gone once the count reaches 0: nothing reads it after.
        if (job->attachedWorkers.fetch_sub(1, std::memory_order_acq_rel) == 1)
            m_finished.notify_all();
    }
}

void parallelForRows(int rowCount, int minimumBandRows, FunctionRef<void(int, int)> body) {
    if (rowCount <= 0)
        return;
    WorkerPool& pool = WorkerPool::shared();
    // A few bands per thread evens out threads that start late.
    const int wanted = pool.concurrency() * 4;
    const int bandRows = std::max(std::max(1, minimumBandRows), (rowCount + wanted - 1) / wanted);
    const int bandCount = (rowCount + bandRows - 1) / bandRows;
    pool.run(bandCount, [&](int band) {
        const int first = band * bandRows;
        body(first, std::min(rowCount, first + bandRows));
    });
}

} // namespace dispatch
