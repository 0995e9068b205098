//===- platform/dispatch/Clock.h - The one clock all timed work reads ------===//
//
// Time is a number of seconds on a monotonic clock. Every delay, timer and
// time-out in the program reads now(), so replacing the clock (tests install a
// ManualClock through ManualClockScope) moves all of them together.
//
// The default is the system clock: seconds since an arbitrary point, never going
// backwards, unaffected by changes to the wall-clock time.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <memory>

namespace dispatch {

using Seconds = double;

class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

// The current clock's time.
double now();

// The clock now() reads.
std::shared_ptr<const Clock> currentClock();

// Makes `clock` the one now() reads, nullptr meaning the system clock, and answers
// the one it replaces in the same terms.
std::shared_ptr<const Clock> setCurrentClock(std::shared_ptr<const Clock> clock);

// Whether now() reads the system clock, whose time passes on its own.
bool isSystemClockCurrent();

} // namespace dispatch
