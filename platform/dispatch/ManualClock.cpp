/*
 * Installs a manual clock process-wide and records it as the active one, so advanceManualClock can
 * reach it without the scope. Advancing steps from date to date: at each stop it hands over due
 * blocks and drains the main run loop, then jumps to the earliest remaining date until that lies
 * past the target.
 */
#include "platform/dispatch/ManualClock.h"

#include "platform/dispatch/DelayedBlocks.h"
#include "platform/dispatch/RunLoop.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>

namespace dispatch {

namespace {

std::optional<double> earliest(std::optional<double> a, std::optional<double> b) {
    if (a && b)
        return std::min(*a, *b);
    return a ? a : b;
}

// Hands over and runs everything due at the clock's present time.
void runDueWork(const ManualClock& clock) {
    DelayedBlocks::shared().handOverDue(clock.now());
    RunLoop::main().runUntilIdle();
}

void advanceClock(ManualClock& clock, Seconds seconds) {
    // A negative advance counts as zero, so time never moves backwards.
    const double target = clock.now() + std::max(seconds, 0.0);
    while (true) {
        runDueWork(clock);
        const auto next =
            earliest(RunLoop::main().nextFireDate(), DelayedBlocks::shared().nextDate());
        if (!next || *next > target)
            break;
        // From now 1000 with target 1002 and a timer at 1001: the clock stops at 1001, runs the
        // timer, finds the next date 1003 beyond the target, and ends at 1002.
        clock.setNow(std::max(*next, clock.now()));
    }
    clock.setNow(target);
    runDueWork(clock);
}

std::mutex activeManualClockMutex;
std::shared_ptr<ManualClock> activeManualClock;

} // namespace

ManualClockScope::ManualClockScope() : m_clock(std::make_shared<ManualClock>(startTime)) {
    // The offset is computed before the manual clock is installed: if the old clock reads 5.0, the
    // offset is 995, so a block due at 7.0 moves to 1002.
    const Seconds offset = startTime - now();
    m_replacedClock = setCurrentClock(m_clock);
    {
        std::lock_guard lock(activeManualClockMutex);
        m_replacedManualClock = std::exchange(activeManualClock, m_clock);
    }
    RunLoop::main().shiftTimers(offset);
    DelayedBlocks::shared().shift(offset);
}

ManualClockScope::~ManualClockScope() {
    // Waiting work is dropped before the old clock returns, so no manual-timeline date is ever
    // compared against system time.
    RunLoop::main().invalidateTimers();
    DelayedBlocks::shared().discardAll();
    {
        std::lock_guard lock(activeManualClockMutex);
        activeManualClock = m_replacedManualClock;
    }
    setCurrentClock(m_replacedClock);
}

void ManualClockScope::advance(Seconds seconds) {
    advanceClock(*m_clock, seconds);
}

void advanceManualClock(Seconds seconds) {
    std::shared_ptr<ManualClock> clock;
    {
        std::lock_guard lock(activeManualClockMutex);
        clock = activeManualClock;
    }
    if (clock)
        advanceClock(*clock, seconds);
}

} // namespace dispatch
