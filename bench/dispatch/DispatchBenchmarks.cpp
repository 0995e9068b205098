// What handing work to a queue costs: a main-queue turn, a round trip through a
// serial queue and through the global pool, and a timer through the manual clock.
#include "platform/dispatch/ManualClock.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/Timer.h"

#include <benchmark/benchmark.h>
#include <cstdint>

namespace {

// Each iteration queues one block on the main queue and then runs one turn of the main run loop,
// so the timing covers both the hand-over and the turn that pumps it, and queued blocks do not
// pile up across iterations.
void mainQueueAsyncAndPump(benchmark::State& state) {
    int ran = 0;
    for (auto _ : state) {
        dispatch::mainQueue().async([&] { ++ran; });
        dispatch::RunLoop::main().runOnce();
    }
    // Passing the counter to DoNotOptimize keeps the increments from being treated as unused.
    benchmark::DoNotOptimize(ran);
}
BENCHMARK(mainQueueAsyncAndPump);

void serialQueueSync(benchmark::State& state) {
    // The queue is made once, before the loop, so its creation is not timed.
    auto queue = dispatch::makeSerialQueue("bench");
    int ran = 0;
    for (auto _ : state)
        queue->sync([&] { ++ran; });
    benchmark::DoNotOptimize(ran);
}
BENCHMARK(serialQueueSync);

void globalQueueSync(benchmark::State& state) {
    int ran = 0;
    for (auto _ : state)
        dispatch::globalQueue().sync([&] { ++ran; });
    benchmark::DoNotOptimize(ran);
}
BENCHMARK(globalQueueSync);

void timersFiredByAdvancingTheManualClock(benchmark::State& state) {
    dispatch::ManualClockScope clock;
    const auto timers = state.range(0);
    int fired = 0;
    for (auto _ : state) {
        // The timers get intervals of 0.001 times i, so with Arg(100) the last is 0.099, below the
        // advance of 1 that follows.
        for (std::int64_t i = 0; i < timers; ++i)
            dispatch::Timer::scheduledTimer(0.001 * double(i), false,
                                            [&](dispatch::Timer&) { ++fired; });
        clock.advance(1);
    }
    benchmark::DoNotOptimize(fired);
    // Reported items are iterations times timers, so the rate is per timer scheduled and fired.
    state.SetItemsProcessed(state.iterations() * timers);
}
BENCHMARK(timersFiredByAdvancingTheManualClock)->Arg(10)->Arg(100);

} // namespace

BENCHMARK_MAIN();
