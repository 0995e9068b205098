//===- platform/dispatch/DelayedBlocks.h - Blocks waiting for their time ---===//
//
// Internal to dispatch. Holds the delayed blocks of every queue but the main one
// (whose delayed blocks are timers of the main run loop) and hands each block to its
// queue once the clock reaches its date. On the system clock a thread of its own
// does the handing over; on a manual clock only handOverDue() does, which advancing
// the clock calls at every due date.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/dispatch/Clock.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace dispatch {

class Queue;

class DelayedBlocks {
public:
    static DelayedBlocks& shared();

    DelayedBlocks();
    ~DelayedBlocks();
    DelayedBlocks(const DelayedBlocks&) = delete;
    DelayedBlocks& operator=(const DelayedBlocks&) = delete;

    void schedule(double date, std::shared_ptr<Queue> queue, std::function<void()> block);
    // Hands every block due at `date` to its queue, earliest first.
    void handOverDue(double date);
    std::optional<double> nextDate() const;

    // Moves every waiting block's date by `offset`, for a change of clock.
    void shift(Seconds offset);
    void discardAll();

private:
    struct Entry {
        double date;
        std::uint64_t order;
        std::shared_ptr<Queue> queue;
        std::function<void()> block;
    };
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<Entry> entries;
        std::uint64_t nextOrder = 0;
        bool stopping = false;
    };

    static void handOverDue(State& state, double date);
    static std::optional<double> nextDateLocked(const State& state);

    std::shared_ptr<State> m_state;
};

} // namespace dispatch
