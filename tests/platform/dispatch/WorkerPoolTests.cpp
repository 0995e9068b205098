// The worker pool of the row loops: every row once, jobs of several callers side
// by side, and jobs started from inside a band.
#include "platform/dispatch/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using dispatch::parallelForRows;
using dispatch::WorkerPool;

// The cases below once waited for each other for good; a wait that does not end
// is reported as a failure instead of holding the suite.
bool endsSoon(std::future<void>& done) {
    return done.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
}

struct RowCase {
    std::string name;
    int rows;
    int minimumBandRows;
};

TEST(ParallelForRows, RunsEveryRowOnceInBandsOfAtLeastTheMinimum) {
    const std::vector<RowCase> cases = {
        {"no rows", 0, 1},
        {"one row", 1, 1},
        {"fewer rows than a band", 7, 8},
        {"single-row bands", 100, 1},
        {"a camera frame", 720, 16},
        {"a large photo", 12345, 64},
    };
    for (const auto& c : cases) {
        std::vector<std::atomic<int>> visits(static_cast<std::size_t>(c.rows));
        std::mutex mutex;
        std::vector<std::pair<int, int>> bands;
        parallelForRows(c.rows, c.minimumBandRows, [&](int first, int end) {
            for (int y = first; y < end; ++y)
                visits[static_cast<std::size_t>(y)].fetch_add(1);
            std::lock_guard lock(mutex);
            bands.emplace_back(first, end);
        });
        for (int y = 0; y < c.rows; ++y)
            EXPECT_EQ(visits[static_cast<std::size_t>(y)].load(), 1) << c.name << ", row " << y;
        std::sort(bands.begin(), bands.end());
        for (std::size_t i = 0; i + 1 < bands.size(); ++i)
            EXPECT_GE(bands[i].second - bands[i].first, c.minimumBandRows) << c.name;
    }
}

TEST(WorkerPoolTest, RunsEveryTaskOnce) {
    WorkerPool pool(3);
    EXPECT_EQ(pool.concurrency(), 4);
    std::vector<std::atomic<int>> calls(1000);
    pool.run(1000, [&](int i) { calls[static_cast<std::size_t>(i)].fetch_add(1); });
    for (std::size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(calls[i].load(), 1) << "task " << i;
}

// A long job (a large picture's compression) must not hold up another caller's
// job (a frame of the live camera): the second caller works on its own job.
TEST(WorkerPoolTest, ACallerDoesNotWaitForAnotherCallersJob) {
    WorkerPool pool(2);
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<int> longTasksStarted{0};
    std::thread longJob([&] {
        pool.run(3, [&](int) {
            longTasksStarted.fetch_add(1);
            released.wait();
        });
    });
    while (longTasksStarted.load() < 3)
        std::this_thread::yield();

    std::promise<void> shortJobDone;
    auto done = shortJobDone.get_future();
    std::atomic<int> shortTasks{0};
    std::thread shortJob([&] {
        pool.run(8, [&](int) { shortTasks.fetch_add(1); });
        shortJobDone.set_value();
    });
    EXPECT_TRUE(endsSoon(done)) << "the second caller waited for the first caller's job";
    release.set_value();
    longJob.join();
    shortJob.join();
    EXPECT_EQ(shortTasks.load(), 8);
}

TEST(WorkerPoolTest, ABandMayItselfRunRowsInBands) {
    struct Shared {
        std::promise<void> finished;
        std::atomic<int> innerRows{0};
    };
    const auto shared = std::make_shared<Shared>();
    auto done = shared->finished.get_future();
    // Detached and sharing its state: were the nested jobs to wait for each other,
    // the thread could never be joined.
    std::thread([shared] {
        parallelForRows(64, 1, [&](int first, int end) {
            for (int y = first; y < end; ++y)
                parallelForRows(32, 1, [&](int innerFirst, int innerEnd) {
                    shared->innerRows.fetch_add(innerEnd - innerFirst);
                });
        });
        shared->finished.set_value();
    }).detach();
    ASSERT_TRUE(endsSoon(done)) << "a band's own rows never finished";
    EXPECT_EQ(shared->innerRows.load(), 64 * 32);
}

// Several threads render at once (two chains, a save, a thumbnail): each gets
// its own rows right, every time.
TEST(WorkerPoolTest, ManyCallersAtOnceEachGetTheirOwnRows) {
    constexpr int callers = 4;
    constexpr int rounds = 200;
    constexpr int rows = 257;
    std::vector<std::thread> threads;
    std::atomic<int> wrongRounds{0};
    for (int caller = 0; caller < callers; ++caller)
        threads.emplace_back([&, caller] {
            std::vector<int> values(rows);
            for (int round = 0; round < rounds; ++round) {
                parallelForRows(rows, 4, [&](int first, int end) {
                    for (int y = first; y < end; ++y)
                        values[static_cast<std::size_t>(y)] = caller * rounds + round + y;
                });
                for (int y = 0; y < rows; ++y)
                    if (values[static_cast<std::size_t>(y)] != caller * rounds + round + y) {
                        wrongRounds.fetch_add(1);
                        break;
                    }
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrongRounds.load(), 0);
}

} // namespace
