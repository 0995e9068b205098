/*
 * Runs the shared pool's detached workers, which sleep on one condition variable until any of five
 * lanes holds a task and then take the front of the lowest-numbered non-empty lane. Workers hold
 * the State through a shared_ptr, so destroying the ThreadPool only sets stopping, and each worker
 * returns once every lane is empty. Thread-locals record the pool a thread serves and the lane of
 * its running task.
 */
#include "platform/dispatch/ThreadPool.h"

#include "platform/dispatch/ExitGate.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace dispatch {

namespace {

constexpr std::size_t laneCount = 5;

// Lanes in the order of QoS: the most urgent first.
std::size_t laneOf(QoS qos) {
    // Values past background fall into the last lane, keeping the index inside the array.
    return std::min(static_cast<std::size_t>(qos), laneCount - 1);
}

thread_local const void* poolOfThisThread = nullptr;
thread_local std::optional<QoS> qosOfThisTask;

} // namespace

struct ThreadPool::State {
    std::mutex mutex;
    std::condition_variable workArrived;
    std::array<std::deque<std::function<void()>>, laneCount> lanes;
    bool stopping = false;

    // The most urgent lane holding a task; laneCount when all are empty.
    std::size_t mostUrgentLaneLocked() const {
        std::size_t lane = 0;
        while (lane < laneCount && lanes[lane].empty())
            ++lane;
        return lane;
    }
};

ThreadPool& ThreadPool::shared() {
    // Never destroyed, as the shared queues that submit to it (Queue.cpp).
    static auto* const pool = new ThreadPool(std::max(2u, std::thread::hardware_concurrency()));
    return *pool;
}

ThreadPool::ThreadPool(unsigned threadCount) : m_state(std::make_shared<State>()) {
    for (unsigned i = 0; i < threadCount; ++i) {
        std::thread([state = m_state] {
            poolOfThisThread = state.get();
            std::unique_lock lock(state->mutex);
            while (true) {
                state->workArrived.wait(lock, [&] {
                    // Stopping alone wakes a worker, but it returns only when no lane holds a
                    // task.
                    return state->stopping || state->mostUrgentLaneLocked() < laneCount;
                });
                const std::size_t lane = state->mostUrgentLaneLocked();
                if (lane == laneCount)
                    return;
                if (!exit_gate::blockStarting()) {
                    // Unlocked before parking, so submit() from other threads is not blocked; the
                    // task stays queued.
                    lock.unlock();
                    exit_gate::parkForGood();
                }
                auto task = std::move(state->lanes[lane].front());
                state->lanes[lane].pop_front();
                lock.unlock();
                // Lane numbers follow the enum's order, so the cast gives back the submitted QoS,
                // clamped.
                qosOfThisTask = static_cast<QoS>(lane);
                task();
                // The task's captures are released before blockReturned() and before the lock is
                // retaken.
                task = nullptr;
                qosOfThisTask.reset();
                exit_gate::blockReturned();
                lock.lock();
            }
        }).detach();
    }
}

ThreadPool::~ThreadPool() {
    std::lock_guard lock(m_state->mutex);
    m_state->stopping = true;
    m_state->workArrived.notify_all();
}

void ThreadPool::submit(QoS qos, std::function<void()> task) {
    exit_gate::watchMainThreadEnd();
    std::lock_guard lock(m_state->mutex);
    m_state->lanes[laneOf(qos)].push_back(std::move(task));
    m_state->workArrived.notify_one();
}

bool ThreadPool::isWorkerThread() const {
    // A worker of another ThreadPool answers false.
    return poolOfThisThread == m_state.get();
}

std::optional<QoS> ThreadPool::currentTaskQoS() {
    return qosOfThisTask;
}

} // namespace dispatch
