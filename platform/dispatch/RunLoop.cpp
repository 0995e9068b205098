/*
 * Implements per-thread run loops: a locked deque of blocks and a vector of timers, filled from
 * any thread and pumped by runOnce() on the loop's own thread. A turn swaps out the waiting blocks
 * and runs them unlocked, then fires due timers chosen one at a time under the lock. Idle pumps
 * sleep on one condition variable until a block arrives, m_woken is set, or a deadline passes,
 * bounded by the next timer date when the system clock is current. Scheduling order numbers break
 * ties among equal fire dates and hold timers added during a turn for the next one.
 */
#include "platform/dispatch/RunLoop.h"

#include "platform/dispatch/Queue.h"
#include "platform/dispatch/Timer.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace dispatch {

namespace {

// Recorded during static initialisation, which runs on the thread that calls main.
const std::thread::id mainThreadId = std::this_thread::get_id();

// How long runUntil sleeps at most between looks at its condition, which other
// threads may change without handing the loop any work.
constexpr std::chrono::milliseconds conditionPollInterval{2};

// Negative delays mean now; the conversion truncates to steady_clock ticks.
std::chrono::steady_clock::time_point realTimeAfter(Seconds seconds) {
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(
               std::chrono::duration<double>(std::max(seconds, 0.0)));
}

// The first date after `now` on the repeating timer's schedule, skipping missed firings.
double nextRepeatDate(double fireDate, Seconds interval, double now) {
    const double next = fireDate + interval;
    if (next > now)
        return next;
    // Example: fireDate 10, interval 2, now 15.5: 12 is already past, so 10 + 2 * (floor(5.5 / 2)
    // + 1) = 16, skipping 12 and 14.
    return fireDate + interval * (std::floor((now - fireDate) / interval) + 1);
}

} // namespace

bool isMainThread() {
    return std::this_thread::get_id() == mainThreadId;
}

RunLoop& RunLoop::main() {
    // Never destroyed, as the shared queues that post to it (Queue.cpp).
    static const auto* const loop =
        new std::shared_ptr<RunLoop>(std::make_shared<RunLoop>(ConstructionKey{}));
    return **loop;
}

RunLoop& RunLoop::current() {
    if (isMainThread())
        return main();
    thread_local const std::shared_ptr<RunLoop> loop = std::make_shared<RunLoop>(ConstructionKey{});
    return *loop;
}

bool RunLoop::runOnce() {
    std::deque<std::function<void()>> waiting;
    std::uint64_t scheduledBefore;
    {
        std::lock_guard lock(m_mutex);
        // Swapping takes just the blocks waiting now; blocks performed while they run wait for the
        // next turn.
        waiting.swap(m_blocks);
        scheduledBefore = m_nextSchedulingOrder;
    }
    for (auto& block : waiting)
        block();
    const bool firedTimers = fireDueTimers(scheduledBefore);
    return !waiting.empty() || firedTimers;
}

bool RunLoop::fireDueTimers(std::uint64_t scheduledBefore) {
    // Stops a repeating timer whose advanced date is still due from firing twice in one turn.
    std::vector<const Timer*> firedThisTurn;
    while (true) {
        std::shared_ptr<Timer> due;
        {
            std::lock_guard lock(m_mutex);
            const double time = now();
            for (const auto& timer : m_timers) {
                if (timer->m_schedulingOrder >= scheduledBefore || timer->fireDate() > time ||
                    std::ranges::find(firedThisTurn, timer.get()) != firedThisTurn.end())
                    continue;
                // Earliest date wins, ties by scheduling order: at an equal date of 5, order 1
                // fires before order 3.
                if (!due || timer->fireDate() < due->fireDate() ||
                    (timer->fireDate() == due->fireDate() &&
                     timer->m_schedulingOrder < due->m_schedulingOrder))
                    due = timer;
            }
            if (!due)
                return !firedThisTurn.empty();
            // A one-shot timer leaves m_timers before firing; due keeps it alive through fire().
            if (due->repeats())
                due->m_fireDate = nextRepeatDate(due->fireDate(), due->interval(), time);
            else
                std::erase(m_timers, due);
        }
        firedThisTurn.push_back(due.get());
        // Fired unlocked, as its block may add or invalidate timers, which take m_mutex.
        due->fire();
    }
}

void RunLoop::runUntilIdle() {
    while (runOnce()) {
    }
}

bool RunLoop::runUntil(std::function<bool()> condition, Seconds realTimeout) {
    const auto deadline = realTimeAfter(realTimeout);
    while (!condition()) {
        // Work done may have changed the condition, so it is checked again without sleeping.
        if (runOnce())
            continue;
        const auto realNow = std::chrono::steady_clock::now();
        if (realNow >= deadline)
            return condition();
        // Waking at least every 2 ms catches a condition changed elsewhere without waking the
        // loop.
        waitForWork(std::min(deadline, realNow + conditionPollInterval));
    }
    return true;
}

void RunLoop::run() {
    while (true) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopRequested) {
                // Consumed here, so a stop() with no run() active ends the next run() at once.
                m_stopRequested = false;
                return;
            }
        }
        if (!runOnce())
            waitForWork(std::nullopt);
    }
}

void RunLoop::stop() {
    std::lock_guard lock(m_mutex);
    m_stopRequested = true;
    m_woken = true;
    m_changed.notify_all();
}

void RunLoop::waitForWork(std::optional<std::chrono::steady_clock::time_point> latest) {
    std::unique_lock lock(m_mutex);
    // On a clock other than the system one, timer dates do not bound the wait.
    if (isSystemClockCurrent()) {
        if (auto fireDate = nextFireDateLocked()) {
            // Example: a timer at 100.5 with now() at 100 caps the wait at half a second of real
            // time.
            const auto timerDue = realTimeAfter(*fireDate - now());
            latest = latest ? std::min(*latest, timerDue) : timerDue;
        }
    }
    const auto ready = [this] {
        // Timers are not in the predicate; addTimer, shiftTimers and setFireDate set m_woken
        // instead.
        return m_woken || !m_blocks.empty();
    };
    if (latest)
        m_changed.wait_until(lock, *latest, ready);
    else
        m_changed.wait(lock, ready);
    // Cleared after every wait, timeouts included, so one wake ends one wait.
    m_woken = false;
}

void RunLoop::perform(std::function<void()> block) {
    std::lock_guard lock(m_mutex);
    m_blocks.push_back(std::move(block));
    m_changed.notify_all();
}

void RunLoop::addTimer(std::shared_ptr<Timer> timer) {
    {
        std::lock_guard timerLock(timer->m_runLoopMutex);
        // The timer's own mutex is released before m_mutex is taken, so the two are not held
        // together here.
        timer->m_runLoop = weak_from_this();
    }
    std::lock_guard lock(m_mutex);
    // Counts up per loop, so runOnce can tell which timers were added during its turn.
    timer->m_schedulingOrder = m_nextSchedulingOrder++;
    m_timers.push_back(std::move(timer));
    m_woken = true;
    m_changed.notify_all();
}

void RunLoop::removeTimer(const Timer& timer) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_timers, [&](const auto& scheduled) { return scheduled.get() == &timer; });
}

void RunLoop::wake() {
    std::lock_guard lock(m_mutex);
    m_woken = true;
    m_changed.notify_all();
}

std::optional<double> RunLoop::nextFireDate() const {
    std::lock_guard lock(m_mutex);
    return nextFireDateLocked();
}

std::optional<double> RunLoop::nextOneShotFireDate() const {
    std::lock_guard lock(m_mutex);
    return nextFireDateLocked(false);
}

std::optional<double> RunLoop::nextFireDateLocked(bool includeRepeating) const {
    std::optional<double> earliest;
    for (const auto& timer : m_timers)
        if (includeRepeating || !timer->repeats())
            earliest = std::min(earliest.value_or(timer->fireDate()), timer->fireDate());
    return earliest;
}

void RunLoop::shiftTimers(Seconds offset) {
    std::lock_guard lock(m_mutex);
    for (const auto& timer : m_timers)
        timer->m_fireDate = timer->fireDate() + offset;
    m_woken = true;
    m_changed.notify_all();
}

void RunLoop::invalidateTimers() {
    std::vector<std::shared_ptr<Timer>> scheduled;
    {
        std::lock_guard lock(m_mutex);
        // Copied so each invalidate() runs unlocked, since it calls removeTimer, which locks
        // m_mutex.
        scheduled = m_timers;
    }
    for (const auto& timer : scheduled)
        timer->invalidate();
}

} // namespace dispatch
