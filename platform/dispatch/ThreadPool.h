//===- platform/dispatch/ThreadPool.h - Worker threads of the global queues -===//
//
// Internal to dispatch. A fixed set of worker threads, one per core. Tasks wait in
// one lane per quality of service, and a free worker takes the oldest task of the
// most urgent lane that holds one: a picture a person is looking at is decoded
// before a thousand requested in the background, however many of those came
// first. Within a lane tasks start in submission order. A task already running is
// never interrupted, so urgent work waits at most for a worker to finish its task.
//
// The workers are detached and keep the pool's shared state alive. When the main
// thread ends the process, tasks still waiting never start and the exit waits for
// the running ones to return before static objects are destroyed (ExitGate.h).
//
// It stays a pool of its own beside the worker pool of the row loops
// (WorkerPool.h), and neither is built on the other: this one serves queues of
// independent blocks that may wait and are taken by urgency, while the worker
// pool runs short bands of one computation whose caller waits and works with
// it. Serving blocks from the worker pool would make them take turns with the
// bands of every frame; running bands here would queue them behind blocks.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/dispatch/Queue.h"

#include <functional>
#include <memory>
#include <optional>

namespace dispatch {

class ThreadPool {
public:
    // The pool behind every global queue, sized to the machine's cores.
    static ThreadPool& shared();

    explicit ThreadPool(unsigned threadCount);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    void submit(QoS qos, std::function<void()> task);

    // Whether the calling thread is one of this pool's workers.
    bool isWorkerThread() const;
    // The lane of the task the calling thread runs for any pool; none off the pools.
    static std::optional<QoS> currentTaskQoS();

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace dispatch
