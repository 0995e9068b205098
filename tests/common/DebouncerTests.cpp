/*
 * Tests a debouncer that runs its task once, frequency seconds after the last call. A manual clock
 * means time moves only when a test advances it. The fixture records the clock time of each run.
 * The tests cover a burst of calls, no calls, and how the pending timer holds the debouncer alive.
 */
#include "common/Debouncer.h"
#include "platform/dispatch/ManualClock.h"
#include "platform/dispatch/Timer.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct DebouncerTest : ::testing::Test {
    dispatch::ManualClockScope clock;
    std::shared_ptr<Debouncer> debouncer = std::make_shared<Debouncer>();
    std::vector<double> runTimes;

    DebouncerTest() {
        // With a 0.25 second frequency, each call pushes the run to 0.25 seconds after that call.
        debouncer->frequency = 0.25;
        debouncer->task = [this] {
            runTimes.push_back(dispatch::now());
        };
    }
};

TEST_F(DebouncerTest, BurstRunsTaskOnceAfterTheLastCall) {
    const double start = dispatch::now();
    for (int i = 0; i < 10; ++i) {
        debouncer->call();
        clock.advance(0.1);
    }
    // The tenth call came at start + 0.9; its timer is due at start + 1.15.
    EXPECT_TRUE(runTimes.empty());
    clock.advance(0.2);
    ASSERT_EQ(runTimes.size(), 1u);
    EXPECT_NEAR(runTimes[0] - start, 1.15, 1e-9);
    // After firing, the debouncer clears its timer, so a later call starts fresh and no second run
    // happens on its own.
    EXPECT_EQ(debouncer->timer, nullptr);

    clock.advance(5);
    EXPECT_EQ(runTimes.size(), 1u);
}

TEST_F(DebouncerTest, NothingRunsWithoutACall) {
    clock.advance(5);
    EXPECT_TRUE(runTimes.empty());
}

// Even after the test drops its own reference, the scheduled timer keeps the debouncer alive. It
// is released once the timer fires at 0.25 seconds.
TEST_F(DebouncerTest, PendingTimerKeepsTheDebouncerAliveUntilItFires) {
    std::weak_ptr<Debouncer> weak = debouncer;
    debouncer->call();
    debouncer.reset();
    EXPECT_FALSE(weak.expired());
    clock.advance(0.25);
    EXPECT_EQ(runTimes.size(), 1u);
    EXPECT_TRUE(weak.expired());
}

// Invalidating the timer drops that hold, so the debouncer is freed at once and its task never
// runs.
TEST_F(DebouncerTest, InvalidatedTimerReleasesTheDebouncer) {
    std::weak_ptr<Debouncer> weak = debouncer;
    debouncer->call();
    debouncer->timer->invalidate();
    debouncer.reset();
    EXPECT_TRUE(weak.expired());
    clock.advance(1);
    EXPECT_TRUE(runTimes.empty());
}

} // namespace
