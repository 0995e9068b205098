// Timers and delayed blocks on the manual clock: what fires when, in which order,
// and what advancing the clock runs.
#include "platform/dispatch/ManualClock.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/Timer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using dispatch::mainQueue;
using dispatch::RunLoop;
using dispatch::Timer;

// The fixture installs a manual clock for each test and records times as offsets from `start`.
class ManualClockTest : public ::testing::Test {
protected:
    // Records `name` and the clock's time when it runs.
    std::function<void()> record(std::string name) {
        return [this, name] {
            // For example, a block due one second after the test starts records 1.
            fired.push_back({name, dispatch::now() - start});
        };
    }
    // Adapts record to the Timer block signature; the timer argument is ignored.
    Timer::Block recordTimer(std::string name) {
        return [action = record(std::move(name))](Timer&) {
            action();
        };
    }

    struct Firing {
        std::string name;
        double at;
        bool operator==(const Firing&) const = default;
    };

    // clock is declared before start, so the manual clock is already installed when start reads
    // now().
    dispatch::ManualClockScope clock;
    const double start = dispatch::now();
    std::vector<Firing> fired;
};

TEST_F(ManualClockTest, StartsAtAFixedTimeAndMovesOnlyWhenAdvanced) {
    EXPECT_EQ(start, dispatch::ManualClockScope::startTime);
    clock.advance(3600);
    EXPECT_EQ(dispatch::now(), start + 3600);
    dispatch::advanceManualClock(0.5);
    EXPECT_EQ(dispatch::now(), start + 3600.5);
}

// Work due at the same time fires in the order it was scheduled, whether it is a timer or a block.
// At 2, the first timer runs before the block, and the block runs before the second timer.
// Advancing by 0.999 stops just short of the first due time, so nothing fires.
TEST_F(ManualClockTest, TimersAndDelayedBlocksFireByDateThenBySchedulingOrder) {
    Timer::scheduledTimer(2, false, recordTimer("timer at 2"));
    mainQueue().asyncAfter(1, record("block at 1"));
    mainQueue().asyncAfter(2, record("block at 2"));
    Timer::scheduledTimer(1, false, recordTimer("timer at 1"));
    Timer::scheduledTimer(2, false, recordTimer("second timer at 2"));

    clock.advance(0.999);
    EXPECT_TRUE(fired.empty());
    clock.advance(5);
    EXPECT_EQ(fired, (std::vector<Firing>{{"block at 1", 1},
                                          {"timer at 1", 1},
                                          {"timer at 2", 2},
                                          {"block at 2", 2},
                                          {"second timer at 2", 2}}));
}

// Even a zero delay only queues the block. It runs on the next pump and records 0, because the
// clock has not moved.
TEST_F(ManualClockTest, DelayedBlockNeverRunsInlineEvenWithoutDelay) {
    mainQueue().asyncAfter(0, record("block"));
    EXPECT_TRUE(fired.empty());
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(fired, (std::vector<Firing>{{"block", 0}}));
}

// advance(2) also runs work that a callback adds along the way, provided it falls by start+2. The
// async block runs in the next turn at 1, the 0.25 timer at 1.25 and the 0.5 block at 1.5. The
// five-second block is due at 6 and waits for the next advance.
TEST_F(ManualClockTest, WorkScheduledDuringAdvanceRunsWhenItFallsInsideTheSpan) {
    mainQueue().asyncAfter(1, [this] {
        record("first")();
        mainQueue().asyncAfter(0.5, record("half a second later"));
        mainQueue().asyncAfter(5, record("beyond the span"));
        mainQueue().async(record("next turn"));
        Timer::scheduledTimer(0.25, false, recordTimer("timer"));
    });
    clock.advance(2);
    EXPECT_EQ(fired,
              (std::vector<Firing>{
                  {"first", 1}, {"next turn", 1}, {"timer", 1.25}, {"half a second later", 1.5}}));
    clock.advance(4);
    EXPECT_EQ(fired.back(), (Firing{"beyond the span", 6}));
}

// The timer fires at 1 and 2 within advance(2.5), which leaves its next fire date at 3. The third
// firing invalidates the timer from inside its own block, so advancing to 12.5 adds no further
// firings.
TEST_F(ManualClockTest, RepeatingTimerFiresEveryIntervalUntilInvalidated) {
    int firings = 0;
    auto timer = Timer::scheduledTimer(1, true, [&](Timer& self) {
        if (++firings == 3)
            self.invalidate();
    });
    clock.advance(2.5);
    EXPECT_EQ(firings, 2);
    EXPECT_EQ(timer->fireDate(), start + 3);
    clock.advance(10);
    EXPECT_EQ(firings, 3);
    EXPECT_FALSE(timer->isValid());
}

// setNow jumps to 3.5 without pumping. The single pump then fires once for the missed dates 1, 2
// and 3, and the next fire date becomes 4, the first whole interval after now.
TEST_F(ManualClockTest, RepeatingTimerSkipsFiringsMissedWhileTheLoopWasNotPumped) {
    int firings = 0;
    auto timer = Timer::scheduledTimer(1, true, [&](Timer&) { ++firings; });
    clock.clock().setNow(start + 3.5);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(firings, 1);
    EXPECT_EQ(timer->fireDate(), start + 4);
    timer->invalidate();
}

// Once invalidated, the timer is released as soon as the test drops its own pointer, and it never
// fires.
TEST_F(ManualClockTest, InvalidatedTimerNeverFiresAndIsReleased) {
    bool fired = false;
    auto timer = Timer::scheduledTimer(1, false, [&](Timer&) { fired = true; });
    std::weak_ptr<Timer> weakTimer = timer;
    timer->invalidate();
    timer.reset();
    EXPECT_TRUE(weakTimer.expired());
    clock.advance(2);
    EXPECT_FALSE(fired);
}

// Only the run loop holds the timer until it fires; after it fires, the weak pointer expires.
TEST_F(ManualClockTest, OneShotTimerIsHeldByItsRunLoopUntilItFires) {
    std::weak_ptr<Timer> weakTimer = Timer::scheduledTimer(1, false, recordTimer("timer"));
    EXPECT_FALSE(weakTimer.expired());
    clock.advance(1);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_TRUE(weakTimer.expired());
}

// setFireDate reorders the timers. The five-second timer moved to 2 fires before the one-second
// timer moved to 3.
TEST_F(ManualClockTest, SetFireDateMovesTheTimer) {
    auto later = Timer::scheduledTimer(1, false, recordTimer("moved later"));
    auto earlier = Timer::scheduledTimer(5, false, recordTimer("moved earlier"));
    later->setFireDate(start + 3);
    earlier->setFireDate(start + 2);
    clock.advance(4);
    EXPECT_EQ(fired, (std::vector<Firing>{{"moved earlier", 2}, {"moved later", 3}}));
}

// fire() runs the block at once, at offset 0. The one-shot timer becomes invalid, while the
// repeating one keeps its date at 10 and fires again there, giving a third record.
TEST_F(ManualClockTest, FireRunsNowAndInvalidatesOnlyAOneShotTimer) {
    auto oneShot = Timer::scheduledTimer(10, false, recordTimer("one-shot"));
    auto repeating = Timer::scheduledTimer(10, true, recordTimer("repeating"));
    oneShot->fire();
    repeating->fire();
    EXPECT_EQ(fired, (std::vector<Firing>{{"one-shot", 0}, {"repeating", 0}}));
    EXPECT_FALSE(oneShot->isValid());
    EXPECT_TRUE(repeating->isValid());
    EXPECT_EQ(repeating->fireDate(), start + 10);

    clock.advance(10);
    EXPECT_EQ(fired.size(), 3u);
    repeating->invalidate();
}

// The delayed block reaches its serial queue only when it is due. The empty sync flushes whatever
// that queue already holds, so `ran` shows whether the handover has happened.
TEST_F(ManualClockTest, DelayedBlockOfAnotherQueueIsHandedOverWhenDue) {
    auto queue = dispatch::makeSerialQueue("delayed");
    bool ran = false;
    queue->asyncAfter(1, [&] { ran = true; });
    clock.advance(0.5);
    queue->sync([] {});
    EXPECT_FALSE(ran);
    clock.advance(0.5);
    queue->sync([] {});
    EXPECT_TRUE(ran);
}

// The earlier timer, scheduled before the scope, keeps its five seconds left on the manual clock
// and fires at 4.9 + 0.1. When the scope ends, the pending timer is invalidated and the delayed
// block is dropped, so the main loop has no next fire date.
TEST(ManualClockScope, KeepsTheTimeLeftOfEarlierTimersAndDropsWhatItLeavesPending) {
    bool earlierFired = false;
    auto earlier = Timer::scheduledTimer(5, false, [&](Timer&) { earlierFired = true; });
    std::shared_ptr<Timer> pending;
    {
        dispatch::ManualClockScope clock;
        clock.advance(4.9);
        EXPECT_FALSE(earlierFired);
        clock.advance(0.1);
        EXPECT_TRUE(earlierFired);

        pending = Timer::scheduledTimer(1, false, [](Timer&) {});
        mainQueue().asyncAfter(1, [] { FAIL() << "ran after its clock was removed"; });
    }
    EXPECT_FALSE(pending->isValid());
    EXPECT_FALSE(RunLoop::main().nextFireDate().has_value());
}

} // namespace
