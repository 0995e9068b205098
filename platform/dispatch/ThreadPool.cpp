#include "platform/dispatch/ThreadPool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace dispatch {

struct ThreadPool::State {
    std::mutex mutex;
    std::condition_variable workArrived;
    std::deque<std::function<void()>> tasks;
    bool stopping = false;
};

namespace {

thread_local const void* poolOfThisThread = nullptr;

} // namespace

ThreadPool& ThreadPool::shared() {
    static ThreadPool pool(std::max(2u, std::thread::hardware_concurrency()));
    return pool;
}

ThreadPool::ThreadPool(unsigned threadCount) : m_state(std::make_shared<State>()) {
    for (unsigned i = 0; i < threadCount; ++i) {
        std::thread([state = m_state] {
            poolOfThisThread = state.get();
            std::unique_lock lock(state->mutex);
            while (true) {
                state->workArrived.wait(lock,
                                        [&] { return state->stopping || !state->tasks.empty(); });
                if (state->tasks.empty())
                    return;
                auto task = std::move(state->tasks.front());
                state->tasks.pop_front();
                lock.unlock();
                task();
                task = nullptr;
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

void ThreadPool::submit(std::function<void()> task) {
    std::lock_guard lock(m_state->mutex);
    m_state->tasks.push_back(std::move(task));
    m_state->workArrived.notify_one();
}

bool ThreadPool::isWorkerThread() const {
    return poolOfThisThread == m_state.get();
}

} // namespace dispatch
