//===- platform/dispatch/ThreadPool.h - Worker threads of the global queues -===//
//
// Internal to dispatch. A fixed set of worker threads, one per core, taking tasks
// in submission order. The workers are detached: quitting the program never waits
// for a long task, and a task still running at exit keeps the pool's shared state
// alive until it returns.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <functional>
#include <memory>

namespace dispatch {

class ThreadPool {
public:
    // The pool behind every global queue, sized to the machine's cores.
    static ThreadPool& shared();

    explicit ThreadPool(unsigned threadCount);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    void submit(std::function<void()> task);

    // Whether the calling thread is one of this pool's workers.
    bool isWorkerThread() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace dispatch
