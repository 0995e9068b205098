// The main queue and the main run loop: order, the later-turn rule, sync from
// either side, and pumping with a real time-out.
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/Timer.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

using dispatch::mainQueue;
using dispatch::RunLoop;

// async only enqueues, so nothing runs until the main loop is pumped. runUntilIdle then drains all
// five blocks in submission order, and a further runOnce returns false because no work is left.
TEST(MainQueue, RunsBlocksInOrderOnlyWhenPumped) {
    std::vector<int> order;
    for (int i = 0; i < 5; ++i)
        mainQueue().async([&order, i] { order.push_back(i); });
    EXPECT_TRUE(order.empty());

    RunLoop::main().runUntilIdle();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(RunLoop::main().runOnce());
}

// A block queued while a turn is running is put off to a later turn. The first runOnce runs
// "outer" and "second" but not "inner", and the second runOnce picks "inner" up.
TEST(MainQueue, BlockAddedFromMainQueueRunsInALaterTurn) {
    std::vector<const char*> order;
    mainQueue().async([&] {
        mainQueue().async([&] { order.push_back("inner"); });
        order.push_back("outer");
    });
    mainQueue().async([&] { order.push_back("second"); });

    EXPECT_TRUE(RunLoop::main().runOnce());
    EXPECT_EQ(order, (std::vector<const char*>{"outer", "second"}));

    EXPECT_TRUE(RunLoop::main().runOnce());
    EXPECT_EQ(order, (std::vector<const char*>{"outer", "second", "inner"}));
}

TEST(MainQueue, SyncFromMainThreadRunsInline) {
    bool ran = false;
    mainQueue().sync([&] { ran = true; });
    EXPECT_TRUE(ran);
}

// sync from the background thread blocks until the main loop runs the block. The main thread
// therefore has to pump with runUntil; without that pump, sync would never return and the join
// would hang.
TEST(MainQueue, SyncFromAnotherThreadWaitsForThePump) {
    std::atomic<bool> ranOnMain = false;
    std::atomic<bool> syncReturned = false;
    std::thread background([&] {
        mainQueue().sync([&] { ranOnMain = dispatch::isMainThread(); });
        syncReturned = true;
    });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return syncReturned.load(); }));
    background.join();
    EXPECT_TRUE(ranOnMain);
}

TEST(MainThread, IsTheThreadRunningTheTests) {
    EXPECT_TRUE(dispatch::isMainThread());
    EXPECT_EQ(&RunLoop::current(), &RunLoop::main());
    bool backgroundIsMain = true;
    std::thread([&] { backgroundIsMain = dispatch::isMainThread(); }).join();
    EXPECT_FALSE(backgroundIsMain);
}

// The predicate never holds, so runUntil gives up when the 0.05 time-out passes and returns false.
TEST(RunLoop, RunUntilGivesUpAfterTheRealTimeout) {
    EXPECT_FALSE(RunLoop::main().runUntil([] { return false; }, 0.05));
}

// `delivered` is written by a block that runs on the main thread during runUntil, so the predicate
// reads it on the same thread that wrote it.
TEST(RunLoop, RunUntilSeesWorkFromOtherThreads) {
    bool delivered = false;
    std::thread background([&] { mainQueue().async([&] { delivered = true; }); });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return delivered; }));
    background.join();
}

// run keeps pumping across turns until the second block calls stop, so it returns with `turns` at
// 2.
TEST(RunLoop, RunReturnsAfterStop) {
    int turns = 0;
    mainQueue().async([&] {
        ++turns;
        mainQueue().async([&] {
            ++turns;
            RunLoop::main().stop();
        });
    });
    RunLoop::main().run();
    EXPECT_EQ(turns, 2);
}

// The zero-delay timer fires on the first pump. The stop comes from a detached thread, so run has
// to be woken by it while waiting with no other work.
TEST(RunLoop, RunWakesForADueTimerAndForAStopFromAnotherThread) {
    bool fired = false;
    dispatch::Timer::scheduledTimer(0, false, [&](dispatch::Timer&) {
        fired = true;
        std::thread([] { RunLoop::main().stop(); }).detach();
    });
    RunLoop::main().run();
    EXPECT_TRUE(fired);
}

} // namespace
