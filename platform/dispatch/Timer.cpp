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
    : interval_(std::max(interval, repeats ? minimumRepeatInterval : 0.0)), repeats_(repeats),
      block_(std::move(block)), fireDate_(now() + interval_) {
}

void Timer::invalidate() {
    valid_ = false;
    // Dropping the block releases what it captured; a block that is running right now
    // is held by fire() and dropped when it returns.
    Block released;
    {
        std::lock_guard lock(blockMutex_);
        released = std::move(block_);
        block_ = nullptr;
    }
    std::shared_ptr<RunLoop> runLoop;
    {
        std::lock_guard lock(runLoopMutex_);
        runLoop = runLoop_.lock();
        runLoop_.reset();
    }
    if (runLoop)
        runLoop->removeTimer(*this);
}

void Timer::setFireDate(double date) {
    fireDate_ = date;
    std::shared_ptr<RunLoop> runLoop;
    {
        std::lock_guard lock(runLoopMutex_);
        runLoop = runLoop_.lock();
    }
    if (runLoop)
        runLoop->wake();
}

void Timer::fire() {
    if (!valid_)
        return;
    auto keepAlive = shared_from_this();
    Block running;
    {
        std::lock_guard lock(blockMutex_);
        running = std::move(block_);
        block_ = nullptr;
    }
    if (running)
        running(*this);
    if (repeats_ && valid_) {
        std::lock_guard lock(blockMutex_);
        block_ = std::move(running);
    }
    if (!repeats_)
        invalidate();
}

} // namespace dispatch
