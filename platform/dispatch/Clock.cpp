/*
 * Keeps one process-wide clock slot behind a mutex, where an empty slot means the shared system
 * clock built on first use. now() reads whichever clock is installed, and setting swaps the slot
 * and returns the previous occupant, which may be null, so a caller can restore it later.
 */
#include "platform/dispatch/Clock.h"

#include <chrono>
#include <mutex>

namespace dispatch {

namespace {

class SystemClock final : public Clock {
public:
    double now() const override {
        const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
        // Only differences between readings mean anything, since the steady clock's epoch is
        // unspecified.
        return std::chrono::duration<double>(sinceStart).count();
    }
};

const std::shared_ptr<const Clock>& systemClock() {
    static const std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>();
    return clock;
}

std::mutex clockMutex;
std::shared_ptr<const Clock> installedClock;

} // namespace

std::shared_ptr<const Clock> currentClock() {
    std::lock_guard lock(clockMutex);
    return installedClock ? installedClock : systemClock();
}

std::shared_ptr<const Clock> setCurrentClock(std::shared_ptr<const Clock> clock) {
    std::lock_guard lock(clockMutex);
    std::swap(installedClock, clock);
    return clock;
}

bool isSystemClockCurrent() {
    std::lock_guard lock(clockMutex);
    return !installedClock;
}

double now() {
    return currentClock()->now();
}

} // namespace dispatch
