//===- platform/filters/LockedParameters.h - An operation's parameter block ===//
//
// Parameters may be set from any thread while frames pass, and a frame uses
// the values current when it reaches the operation. An operation keeps its
// parameters as one block guarded by its own lock: the public getters and
// setters read or write one field of it by member pointer, and the operation
// reads the whole block while it renders, already under that lock.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <mutex>

namespace filters {

template <typename Block> class LockedParameters {
public:
    LockedParameters(std::mutex& mutex, Block initial) : m_mutex(mutex), m_block(initial) {}

    template <typename T> T get(T Block::*field) const {
        std::lock_guard lock(m_mutex);
        return m_block.*field;
    }

    template <typename T> void set(T Block::*field, T value) {
        std::lock_guard lock(m_mutex);
        m_block.*field = value;
    }

    // The whole block, for the operation while it holds the lock.
    const Block& whileLocked() const { return m_block; }

private:
    std::mutex& m_mutex;
    Block m_block;
};

} // namespace filters
