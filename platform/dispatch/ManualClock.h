//===- platform/dispatch/ManualClock.h - A clock that moves only when told -===//
//
// Tests replace the system clock with a manual one so that delays, timers and
// time-outs of any length pass instantly and in a known order:
//
//     dispatch::ManualClockScope clock;   // time now reads ManualClockScope::startTime
//     dispatch::mainQueue().asyncAfter(1.0, [&] { ... });
//     clock.advance(1.0);                 // the block has run
//
// advance() moves time forward in steps, stopping at every date at which the main
// run loop has a timer or delayed block due, or another queue has a delayed block
// due. At each stop it hands the other queues their due blocks and pumps the main
// run loop on the calling thread until it is idle, so the main loop's timers and
// delayed blocks run in date order, with everything they add to the main queue,
// and work they schedule inside the advanced span runs within the same advance.
// Call it from the main thread. Nothing ever sleeps on a manual clock.
//
// Installing the clock moves the main run loop's timers and all delayed blocks
// already waiting onto the manual timeline, keeping how long each has left. When
// the scope ends, the timers and delayed blocks still waiting are dropped: their
// dates belong to the manual timeline and the work they would do belongs to the
// test that scheduled them. Timers of other threads' run loops are left alone.
// Install one scope at a time, before anything the test schedules.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/dispatch/Clock.h"

#include <atomic>
#include <memory>

namespace dispatch {

class ManualClock final : public Clock {
public:
    explicit ManualClock(double start) : m_time(start) {}

    double now() const override { return m_time; }
    void setNow(double time) { m_time = time; }

private:
    std::atomic<double> m_time;
};

class ManualClockScope {
public:
    // Where the manual timeline starts, far from zero so that dates are never mistaken
    // for durations.
    static constexpr double startTime = 1000.0;

    ManualClockScope();
    ~ManualClockScope();
    ManualClockScope(const ManualClockScope&) = delete;
    ManualClockScope& operator=(const ManualClockScope&) = delete;

    void advance(Seconds seconds);
    ManualClock& clock() { return *m_clock; }

private:
    std::shared_ptr<ManualClock> m_clock;
    std::shared_ptr<const Clock> m_replacedClock;
    std::shared_ptr<ManualClock> m_replacedManualClock;
};

// Advances the installed manual clock as ManualClockScope::advance does; does nothing
// on the system clock.
void advanceManualClock(Seconds seconds);

} // namespace dispatch
