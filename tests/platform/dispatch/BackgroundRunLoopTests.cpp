// Run loops of threads other than the main one.
#include "platform/dispatch/ManualClock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/Timer.h"

#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

using dispatch::RunLoop;
using dispatch::Timer;

// Both calls run on the same background thread, so they must return the same loop, and that loop
// must differ from the main one. The join comes before the checks, so both pointers are already
// set when they are compared.
TEST(BackgroundRunLoop, EachThreadHasItsOwnLoop) {
    const RunLoop* main = &RunLoop::main();
    RunLoop* background = nullptr;
    RunLoop* backgroundAgain = nullptr;
    std::thread([&] {
        background = &RunLoop::current();
        backgroundAgain = &RunLoop::current();
    }).join();
    EXPECT_EQ(background, backgroundAgain);
    EXPECT_NE(background, main);
}

TEST(BackgroundRunLoop, TimerFiresWhenItsThreadPumpsTheLoop) {
    dispatch::ManualClockScope clock;
    std::mutex mutex;
    std::condition_variable changed;
    bool scheduled = false;
    bool advanced = false;
    // It starts true, so the check below fails if the background thread never writes it.
    bool firedBeforeDue = true;
    bool firedOnItsThread = false;
    bool firedAfterAdvance = false;

    // The background thread schedules a one-second timer on its own loop and pumps once, while the
    // timer is not yet due. It then hands over to the main thread through the condition variable
    // and waits until the clock has been advanced before it pumps again.
    std::thread background([&] {
        std::atomic<bool> fired = false;
        const auto thread = std::this_thread::get_id();
        Timer::scheduledTimer(1, false, [&](Timer&) {
            firedOnItsThread = std::this_thread::get_id() == thread;
            fired = true;
        });
        RunLoop::current().runUntilIdle();
        firedBeforeDue = fired;
        std::unique_lock lock(mutex);
        scheduled = true;
        changed.notify_all();
        changed.wait(lock, [&] { return advanced; });
        lock.unlock();
        // runUntil returns true once the predicate holds. Here that happens only after the timer
        // block has run on this thread's loop.
        firedAfterAdvance = RunLoop::current().runUntil([&] { return fired.load(); });
    });

    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return scheduled; });
    }
    // The clock moves only after `scheduled` is seen, so the earlier runUntilIdle on the
    // background thread ran while the timer was still one second away.
    clock.advance(1);
    {
        std::lock_guard lock(mutex);
        advanced = true;
        changed.notify_all();
    }
    background.join();
    EXPECT_FALSE(firedBeforeDue);
    EXPECT_TRUE(firedAfterAdvance);
    EXPECT_TRUE(firedOnItsThread);
}

TEST(BackgroundRunLoop, PerformedBlocksRunOnTheLoopsThread) {
    std::mutex mutex;
    std::condition_variable changed;
    RunLoop* loop = nullptr;
    std::atomic<bool> ran = false;
    bool pumped = false;

    std::thread background([&] {
        {
            std::lock_guard lock(mutex);
            loop = &RunLoop::current();
            changed.notify_all();
        }
        // The loop pointer is published under the mutex before this pump starts. `pumped` becomes
        // true once the block performed from the main thread sets `ran`.
        pumped = RunLoop::current().runUntil([&] { return ran.load(); });
    });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return loop != nullptr; });
    }
    // perform is called from the main thread, but the block can only run where this loop is
    // pumped, which is the background thread.
    loop->perform([&] { ran = true; });
    background.join();
    EXPECT_TRUE(pumped);
}

} // namespace
