#include "platform/dispatch/Timer.h"

#include "platform/dispatch/RunLoop.h"

#include <algorithm>

namespace dispatch {

namespace {

// The shortest interval a repeating timer may have, so that one never keeps its
// run loop busy firing it.
constexpr Seconds minimumRepeatInterval = 0.0001;

} // namespace

std::shared_ptr<Timer> Timer::scheduledTimer(Seconds interval, bool repeats, Block block) {
    auto timer = create(interval, repeats, std::move(block));
    RunLoop::current().addTimer(timer);
    return timer;
}

std::shared_ptr<Timer> Timer::create(Seconds interval, bool repeats, Block block) {
    return std::make_shared<Timer>(ConstructionKey{}, interval, repeats, std::move(block));
}

Timer::Timer(ConstructionKey, Seconds interval, bool repeats, Block block)
    : m_interval(std::max(interval, repeats ? minimumRepeatInterval : 0.0)), m_repeats(repeats),
      m_block(std::move(block)), m_fireDate(now() + m_interval) {
}

void Timer::invalidate() {
    m_valid = false;
    // Dropping the block releases what it captured; a block that is running right now
    // is held by fire() and dropped when it returns.
    Block released;
    {
        std::lock_guard lock(m_blockMutex);
        released = std::move(m_block);
        m_block = nullptr;
    }
    std::shared_ptr<RunLoop> runLoop;
    {
        std::lock_guard lock(m_runLoopMutex);
        runLoop = m_runLoop.lock();
        m_runLoop.reset();
    }
    if (runLoop)
        runLoop->removeTimer(*this);
}

void Timer::setFireDate(double date) {
    m_fireDate = date;
    std::shared_ptr<RunLoop> runLoop;
    {
        std::lock_guard lock(m_runLoopMutex);
        runLoop = m_runLoop.lock();
    }
    if (runLoop)
        runLoop->wake();
}

void Timer::fire() {
    if (!m_valid)
        return;
    auto keepAlive = shared_from_this();
    Block running;
    {
        std::lock_guard lock(m_blockMutex);
        running = std::move(m_block);
        m_block = nullptr;
    }
    if (running)
        running(*this);
    if (m_repeats && m_valid) {
        std::lock_guard lock(m_blockMutex);
        m_block = std::move(running);
    }
    if (!m_repeats)
        invalidate();
}

} // namespace dispatch
