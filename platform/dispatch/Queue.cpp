/*
 * Implements the three queue kinds, which differ in where async() sends a block: the main run
 * loop, a lane of the shared thread pool, or a serial queue's own detached thread fed through a
 * locked deque. Each sync() runs the block inline when the caller already runs on that queue, and
 * otherwise posts it through the shared asyncAndWait() and blocks until it has run. Delayed blocks
 * go through DelayedBlocks, except on the main queue, which uses a one-shot timer on the main run
 * loop.
 */
#include "platform/dispatch/Queue.h"

#include "platform/dispatch/DelayedBlocks.h"
#include "platform/dispatch/ExitGate.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/ThreadPool.h"
#include "platform/dispatch/Timer.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace dispatch {

namespace {

class MainQueue final : public Queue {
public:
    MainQueue() : Queue("velmora.main") {}

    void async(std::function<void()> block) override { RunLoop::main().perform(std::move(block)); }

    void sync(std::function<void()> block) override {
        // Only the main thread pumps the main loop, so waiting there for it would never end.
        if (isMainThread())
            block();
        else
            asyncAndWait(std::move(block));
    }

    void asyncAfter(Seconds delay, std::function<void()> block) override {
        RunLoop::main().addTimer(
            Timer::create(delay, false, [block = std::move(block)](Timer&) { block(); }));
    }
};

class GlobalQueue final : public Queue {
public:
    GlobalQueue(std::string label, QoS qos) : Queue(std::move(label)), m_qos(qos) {}

    void async(std::function<void()> block) override {
        ThreadPool::shared().submit(m_qos, std::move(block));
    }

    void sync(std::function<void()> block) override {
        // Only this pool's workers run inline: a worker waiting for the pool could hold up the
        // very block it waits for, while a serial queue's thread can wait.
        if (ThreadPool::shared().isWorkerThread())
            block();
        else
            asyncAndWait(std::move(block));
    }

private:
    const QoS m_qos;
};

// Each serial queue's worker thread runs that queue's blocks and nothing else.
thread_local const void* serialQueueOfThisThread = nullptr;

class SerialQueue final : public Queue {
public:
    explicit SerialQueue(std::string label)
        : Queue(std::move(label)), m_worker(std::make_shared<Worker>()) {
        // The thread holds the Worker, not this, so it outlives the SerialQueue and frees the
        // Worker when run() returns.
        std::thread([worker = m_worker] { worker->run(); }).detach();
    }

    // Blocks already added still run; the worker thread ends after the last one.
    ~SerialQueue() override {
        std::lock_guard lock(m_worker->mutex);
        m_worker->closing = true;
        m_worker->changed.notify_one();
    }

    void async(std::function<void()> block) override {
        exit_gate::watchMainThreadEnd();
        std::lock_guard lock(m_worker->mutex);
        m_worker->blocks.push_back(std::move(block));
        m_worker->changed.notify_one();
    }

    void sync(std::function<void()> block) override {
        // A block calling sync() on its own queue runs inline; a block on another serial queue's
        // thread waits.
        if (serialQueueOfThisThread == m_worker.get())
            block();
        else
            asyncAndWait(std::move(block));
    }

private:
    struct Worker {
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<std::function<void()>> blocks;
        bool closing = false;

        void run() {
            serialQueueOfThisThread = this;
            std::unique_lock lock(mutex);
            while (true) {
                changed.wait(lock, [this] { return closing || !blocks.empty(); });
                // Empty here only when closing, so the thread ends once every queued block has
                // run.
                if (blocks.empty())
                    return;
                if (!exit_gate::blockStarting()) {
                    lock.unlock();
                    exit_gate::parkForGood();
                }
                auto block = std::move(blocks.front());
                blocks.pop_front();
                // The lock is dropped while the block runs so any thread, the block included, can
                // queue more; the block is destroyed before blockReturned().
                lock.unlock();
                block();
                block = nullptr;
                exit_gate::blockReturned();
                lock.lock();
            }
        }
    };

    const std::shared_ptr<Worker> m_worker;
};

} // namespace

void Queue::asyncAfter(Seconds delay, std::function<void()> block) {
    // Negative delays become 0. shared_from_this() needs the queue owned by a shared_ptr, which
    // each factory below provides.
    DelayedBlocks::shared().schedule(now() + std::max(delay, 0.0), shared_from_this(),
                                     std::move(block));
}

void Queue::asyncAndWait(std::function<void()> block) {
    struct Completion {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
    };
    const auto completion = std::make_shared<Completion>();
    // block is taken by reference because this frame stays until the wait ends, after block()
    // returns. Completion is shared so it lives as long as the posted lambda, which may be
    // destroyed after this function returns.
    async([completion, &block] {
        block();
        std::lock_guard lock(completion->mutex);
        completion->finished = true;
        completion->done.notify_all();
    });
    std::unique_lock lock(completion->mutex);
    completion->done.wait(lock, [&] { return completion->finished; });
}

// The shared queues, the main run loop and the worker pool are never destroyed:
// a detached thread (a transfer finishing as the program exits) may still hand
// them work after static destructors have run.
Queue& mainQueue() {
    static const auto* const queue = new std::shared_ptr<Queue>(std::make_shared<MainQueue>());
    return **queue;
}

Queue& globalQueue(QoS qos) {
    // Indexed by QoS value, so entries must stay in the enum's order.
    static const auto& queues = *new std::array<std::shared_ptr<Queue>, 5>{
        std::make_shared<GlobalQueue>("velmora.global.userInteractive", QoS::userInteractive),
        std::make_shared<GlobalQueue>("velmora.global.userInitiated", QoS::userInitiated),
        std::make_shared<GlobalQueue>("velmora.global.default", QoS::defaultQoS),
        std::make_shared<GlobalQueue>("velmora.global.utility", QoS::utility),
        std::make_shared<GlobalQueue>("velmora.global.background", QoS::background),
    };
    return *queues.at(static_cast<std::size_t>(qos));
}

QoS currentQoS() {
    if (isMainThread())
        return QoS::userInteractive;
    // Pool workers report their task's lane; serial queue threads and other threads get
    // defaultQoS.
    return ThreadPool::currentTaskQoS().value_or(QoS::defaultQoS);
}

std::shared_ptr<Queue> makeSerialQueue(std::string label) {
    return std::make_shared<SerialQueue>(std::move(label));
}

} // namespace dispatch
