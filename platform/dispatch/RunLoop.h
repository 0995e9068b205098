//===- platform/dispatch/RunLoop.h - A thread's loop of blocks and timers ---===//
//
// Each thread has at most one run loop, made on demand by current(). Work reaches a
// loop as blocks (perform(), which is how the main queue delivers its blocks) and
// timers (addTimer()), and runs only while the loop's own thread pumps it:
// runOnce(), runUntilIdle(), runUntil(), or run() for a program's main loop. Any
// thread may hand work to any loop.
//
// The main thread is the thread that runs the program's static initialisation,
// which is the thread that then calls `main`; it is recorded before `main` starts,
// so isMainThread() answers correctly on every thread from the first call.
//
// One turn of a loop (runOnce) runs the blocks that were waiting when the turn
// began, then fires the timers that are due, each at most once. Blocks handed over
// during a turn wait for the next turn, so "a separate block" never runs inline.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/dispatch/Clock.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace dispatch {

class Timer;

class RunLoop : public std::enable_shared_from_this<RunLoop> {
    struct ConstructionKey {};

public:
    // The main thread's run loop.
    static RunLoop& main();
    // The calling thread's run loop, made on first use and kept until the thread ends.
    static RunLoop& current();

    explicit RunLoop(ConstructionKey) {}
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // Runs one turn; answers whether it ran any block or fired any timer.
    bool runOnce();
    // Runs turns until one finds nothing ready. Time does not advance.
    void runUntilIdle();
    // Runs turns, waiting for work from other threads in between, until `condition`
    // holds or `realTimeout` seconds of real time have passed (whatever the clock),
    // and answers whether the condition held.
    bool runUntil(std::function<bool()> condition, Seconds realTimeout = 10);
    // Runs turns until stop(), sleeping until the next timer's fire date or new work
    // (on a manual clock only new work wakes it, since time moves only when advanced).
    void run();
    // Ends the current run(), or the next one if none is running.
    void stop();

    // Hands a block to the loop's next turn.
    void perform(std::function<void()> block);
    // Schedules a timer on this loop; the loop holds it until it stops being due.
    void addTimer(std::shared_ptr<Timer> timer);
    // The earliest fire date among the loop's timers.
    std::optional<double> nextFireDate() const;
    // The earliest fire date among timers that fire once: work that will be over,
    // unlike a repeating timer's (an ad's impression check), which never is.
    std::optional<double> nextOneShotFireDate() const;

    // Moves every scheduled timer's fire date by `offset`, for a change of clock.
    void shiftTimers(Seconds offset);
    // Invalidates every scheduled timer.
    void invalidateTimers();

private:
    friend class Timer;

    void removeTimer(const Timer& timer);
    // Wakes a waiting pump so it looks at its blocks and timers again.
    void wake();
    bool fireDueTimers(std::uint64_t scheduledBefore);
    void waitForWork(std::optional<std::chrono::steady_clock::time_point> latest);
    std::optional<double> nextFireDateLocked(bool includeRepeating = true) const;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_woken = false;
    bool m_stopRequested = false;
    std::deque<std::function<void()>> m_blocks;
    std::vector<std::shared_ptr<Timer>> m_timers;
    std::uint64_t m_nextSchedulingOrder = 0;
};

} // namespace dispatch
