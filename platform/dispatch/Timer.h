//===- platform/dispatch/Timer.h - Work that fires at a date on a run loop -===//
//
// A timer fires its block on the thread of the run loop it is scheduled on, when
// that loop is pumped at or after the timer's fire date. The run loop holds the
// timer strongly until a one-shot timer has fired or any timer is invalidated, so
// callers may keep only a weak reference.
//
// A repeating timer's next fire date is its previous one plus the interval; when
// the loop was not pumped for several intervals the missed firings are skipped
// rather than run in a burst. Among timers due together the earlier fire date
// fires first, and equal dates fire in the order the timers were scheduled.
//
// Invalidate a timer from the thread of its run loop: a timer invalidated from
// another thread may still fire once if its loop has already picked it.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/dispatch/Clock.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace dispatch {

class RunLoop;

class Timer : public std::enable_shared_from_this<Timer> {
    struct ConstructionKey {};

public:
    using Block = std::function<void(Timer&)>;

    // A timer due `interval` seconds from now, scheduled on the calling thread's run loop.
    static std::shared_ptr<Timer> scheduledTimer(Seconds interval, bool repeats, Block block);

    // A timer due `interval` seconds from now that no run loop holds yet; hand it to
    // RunLoop::addTimer to schedule it.
    static std::shared_ptr<Timer> create(Seconds interval, bool repeats, Block block);

    Timer(ConstructionKey, Seconds interval, bool repeats, Block block);

    // Stops the timer for good, releases its run loop's hold on it and drops its block.
    void invalidate();
    bool isValid() const { return m_valid; }

    double fireDate() const { return m_fireDate; }
    void setFireDate(double date);

    Seconds interval() const { return m_interval; }
    bool repeats() const { return m_repeats; }

    // Runs the block now, whatever the fire date; a one-shot timer then invalidates.
    // A repeating timer keeps its fire date. Does nothing once invalidated.
    void fire();

private:
    friend class RunLoop;

    const Seconds m_interval;
    const bool m_repeats;
    // Released on invalidation, so a timer no longer keeps what its block captured.
    std::mutex m_blockMutex;
    Block m_block;
    std::atomic<double> m_fireDate;
    std::atomic<bool> m_valid{true};

    // Set by the run loop that schedules the timer.
    mutable std::mutex m_runLoopMutex;
    std::weak_ptr<RunLoop> m_runLoop;
    std::uint64_t m_schedulingOrder = 0;
};

} // namespace dispatch
