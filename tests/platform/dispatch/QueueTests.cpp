// Serial and global queues: order, exclusivity, concurrency and sync.
#include "platform/dispatch/Queue.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using dispatch::globalQueue;
using dispatch::QoS;

// Each block tracks how many blocks are running at once. mostRunning stays at 1 only if the queue
// never overlaps them.
TEST(SerialQueue, RunsBlocksOneAtATimeInOrder) {
    auto queue = dispatch::makeSerialQueue("order");
    EXPECT_EQ(queue->label(), "order");
    std::vector<int> order;
    std::atomic<int> running = 0;
    std::atomic<int> mostRunning = 0;
    for (int i = 0; i < 200; ++i) {
        queue->async([&, i] {
            mostRunning = std::max(mostRunning.load(), ++running);
            order.push_back(i);
            std::this_thread::yield();
            --running;
        });
    }
    // An empty sync on the serial queue returns only after every block queued before it has run.
    queue->sync([] {});
    EXPECT_EQ(mostRunning, 1);
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(order[i], i);
}

// The counter is a plain int, incremented by blocks submitted from four threads. It reaches 1000
// (4 × 250) only if no two increments overlap.
TEST(SerialQueue, BlocksFromManyThreadsNeverOverlap) {
    auto queue = dispatch::makeSerialQueue("exclusive");
    int unguardedCounter = 0;
    std::vector<std::thread> producers;
    for (int t = 0; t < 4; ++t) {
        producers.emplace_back([&] {
            for (int i = 0; i < 250; ++i)
                queue->async([&] { ++unguardedCounter; });
        });
    }
    for (auto& producer : producers)
        producer.join();
    queue->sync([] {});
    EXPECT_EQ(unguardedCounter, 1000);
}

// A sync on the queue the caller is already running on runs inline instead of waiting on itself,
// so "inner" lands between the two outer entries.
TEST(SerialQueue, SyncFromInsideItselfRunsInline) {
    auto queue = dispatch::makeSerialQueue("reentrant");
    std::vector<const char*> order;
    queue->sync([&] {
        order.push_back("outer");
        queue->sync([&] { order.push_back("inner"); });
        order.push_back("after inner");
    });
    EXPECT_EQ(order, (std::vector<const char*>{"outer", "inner", "after inner"}));
}

// The only handle to the queue goes out of scope right after async. The block must still run, and
// the test waits up to ten seconds for it.
TEST(SerialQueue, RunsTheBlocksItHoldsAfterItsLastOwnerLetsGo) {
    std::atomic<bool> ran = false;
    std::mutex mutex;
    std::condition_variable done;
    {
        auto queue = dispatch::makeSerialQueue("released");
        queue->async([&] {
            std::lock_guard lock(mutex);
            ran = true;
            done.notify_all();
        });
    }
    std::unique_lock lock(mutex);
    EXPECT_TRUE(done.wait_for(lock, std::chrono::seconds(10), [&] { return ran.load(); }));
}

// Each of the five QoS values gives a labelled queue, and the same object every time.
// globalQueue() with no argument is the default-QoS queue.
TEST(GlobalQueue, EachQualityOfServiceIsItsOwnNamedQueue) {
    const QoS all[] = {QoS::userInteractive, QoS::userInitiated, QoS::defaultQoS, QoS::utility,
                       QoS::background};
    for (QoS qos : all) {
        EXPECT_FALSE(globalQueue(qos).label().empty());
        EXPECT_EQ(&globalQueue(qos), &globalQueue(qos));
    }
    EXPECT_NE(&globalQueue(QoS::userInitiated), &globalQueue(QoS::background));
    EXPECT_EQ(&globalQueue(), &globalQueue(QoS::defaultQoS));
}

// sync blocks the caller until the worker has run the block, so `runner` and `finished` are set
// when it returns. `runner` must differ from the test thread.
TEST(GlobalQueue, SyncRunsOnAWorkerAndWaits) {
    std::thread::id runner;
    bool finished = false;
    globalQueue(QoS::userInitiated).sync([&] {
        runner = std::this_thread::get_id();
        finished = true;
    });
    EXPECT_TRUE(finished);
    EXPECT_NE(runner, std::this_thread::get_id());
}

// A nested sync to another global queue from inside a worker runs on that same worker thread.
TEST(GlobalQueue, SyncFromAWorkerRunsInline) {
    bool innerOnSameThread = false;
    globalQueue().sync([&] {
        const auto outer = std::this_thread::get_id();
        globalQueue(QoS::background).sync([&] {
            innerOnSameThread = std::this_thread::get_id() == outer;
        });
    });
    EXPECT_TRUE(innerOnSameThread);
}

TEST(GlobalQueue, RunsBlocksConcurrently) {
    // Each block waits until both have started, which only happens when they run at once.
    std::mutex mutex;
    std::condition_variable changed;
    int started = 0;
    int sawBoth = 0;
    int finished = 0;
    // wait_for releases the mutex while it waits, so the other block can enter and count itself.
    // sawBoth reaches 2 only when the two blocks overlap, and the ten-second bound stops a
    // one-at-a-time run from hanging.
    for (int i = 0; i < 2; ++i) {
        globalQueue().async([&] {
            std::unique_lock lock(mutex);
            ++started;
            changed.notify_all();
            if (changed.wait_for(lock, std::chrono::seconds(10), [&] { return started == 2; }))
                ++sawBoth;
            ++finished;
            changed.notify_all();
        });
    }
    std::unique_lock lock(mutex);
    // `finished` counts both blocks whether or not their wait succeeded, so the test ends even
    // when they did not overlap.
    changed.wait(lock, [&] { return finished == 2; });
    EXPECT_EQ(sawBoth, 2);
}

} // namespace
