/*
 * Keeps delayed blocks in an unsorted vector inside a shared State, each tagged with an increasing
 * order number so blocks with equal dates keep their scheduling order. A detached thread sleeps on
 * the condition variable until the earliest date, then hands the due blocks to their queues.
 * schedule, shift and discardAll notify it so it waits again against the new earliest date.
 */
#include "platform/dispatch/DelayedBlocks.h"

#include "platform/dispatch/Queue.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace dispatch {

DelayedBlocks& DelayedBlocks::shared() {
    static DelayedBlocks delayedBlocks;
    return delayedBlocks;
}

DelayedBlocks::DelayedBlocks() : m_state(std::make_shared<State>()) {
    // The thread holds its own shared_ptr to State, so the mutex and entries stay valid even after
    // the destructor has run.
    std::thread([state = m_state] {
        std::unique_lock lock(state->mutex);
        while (!state->stopping) {
            // On a manual clock time moves only when advanced, and advancing hands
            // the due blocks over itself.
            if (!isSystemClockCurrent()) {
                state->changed.wait(lock);
                continue;
            }
            const auto next = nextDateLocked(*state);
            if (!next) {
                state->changed.wait(lock);
                continue;
            }
            const double time = now();
            if (*next > time) {
                // wait_for returns early on any notify, for example a newly scheduled earlier
                // block, and the loop then recomputes the next date.
                state->changed.wait_for(lock, std::chrono::duration<double>(*next - time));
                continue;
            }
            // handOverDue locks the same non-recursive mutex, so it must be released first or the
            // thread would deadlock.
            lock.unlock();
            handOverDue(*state, time);
            lock.lock();
        }
    }).detach();
}

DelayedBlocks::~DelayedBlocks() {
    std::lock_guard lock(m_state->mutex);
    m_state->stopping = true;
    m_state->changed.notify_all();
}

void DelayedBlocks::schedule(double date, std::shared_ptr<Queue> queue,
                             std::function<void()> block) {
    std::lock_guard lock(m_state->mutex);
    m_state->entries.push_back({date, m_state->nextOrder++, std::move(queue), std::move(block)});
    m_state->changed.notify_all();
}

void DelayedBlocks::handOverDue(double date) {
    handOverDue(*m_state, date);
}

void DelayedBlocks::handOverDue(State& state, double date) {
    std::vector<Entry> due;
    {
        std::lock_guard lock(state.mutex);
        // partition moves the due entries to the front but does not keep their order, which is why
        // they are sorted afterwards.
        const auto firstLater =
            std::partition(state.entries.begin(), state.entries.end(),
                           [&](const Entry& entry) { return entry.date <= date; });
        due.assign(std::make_move_iterator(state.entries.begin()),
                   std::make_move_iterator(firstLater));
        state.entries.erase(state.entries.begin(), firstLater);
    }
    // Sorted by date, then by order: two blocks both due at 5 with orders 0 and 1 are handed over
    // in that order wherever partition left them.
    std::ranges::sort(due, [](const Entry& a, const Entry& b) {
        return a.date < b.date || (a.date == b.date && a.order < b.order);
    });
    // Handing over happens outside the lock, so a block scheduled meanwhile waits in entries for a
    // later pass.
    for (auto& entry : due)
        entry.queue->async(std::move(entry.block));
}

std::optional<double> DelayedBlocks::nextDate() const {
    std::lock_guard lock(m_state->mutex);
    return nextDateLocked(*m_state);
}

std::optional<double> DelayedBlocks::nextDateLocked(const State& state) {
    std::optional<double> earliest;
    for (const auto& entry : state.entries)
        earliest = std::min(earliest.value_or(entry.date), entry.date);
    return earliest;
}

void DelayedBlocks::shift(Seconds offset) {
    std::lock_guard lock(m_state->mutex);
    for (auto& entry : m_state->entries)
        entry.date += offset;
    m_state->changed.notify_all();
}

void DelayedBlocks::discardAll() {
    std::vector<Entry> discarded;
    {
        std::lock_guard lock(m_state->mutex);
        // The discarded blocks are destroyed only after the lock is released, so their destructors
        // never run while the mutex is held.
        discarded.swap(m_state->entries);
        m_state->changed.notify_all();
    }
}

} // namespace dispatch
