//===- platform/ml/PixelBuffer.h - Pixels handed to and from a model -------===//
//
// A `PixelBuffer` is a block of 32-bit ARGB pixels, in memory the bytes A, R, G, B
// of each pixel, rows `bytesPerRow()` bytes apart (rows are padded to 64 bytes).
// Its pixels are reachable only while it is locked: lock() hands out the base
// address until the matching unlock(), and baseAddress() is null otherwise, so
// code that forgets to lock fails visibly instead of racing a writer.
//
// Buffers are made empty (all bytes zero) and shared through shared_ptr.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace ml {

class PixelBuffer {
public:
    static constexpr int bytesPerPixel = 4;
    // The largest side a buffer may have; a model never needs more.
    static constexpr int maximumSide = 16384;

    // An `invalidInput` error for a side that is not positive, `tooLarge` above
    // maximumSide.
    static foundation::Result<std::shared_ptr<PixelBuffer>> create(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    std::size_t bytesPerRow() const { return m_bytesPerRow; }

    // Locks nest: the pixels stay reachable until the last unlock().
    void lock() { ++m_locks; }
    void unlock();
    bool isLocked() const { return m_locks > 0; }
    std::uint8_t* baseAddress() { return isLocked() ? m_pixels.get() : nullptr; }
    const std::uint8_t* baseAddress() const { return isLocked() ? m_pixels.get() : nullptr; }

    PixelBuffer(int width, int height, std::size_t bytesPerRow,
                std::unique_ptr<std::uint8_t[]> pixels);

private:
    int m_width;
    int m_height;
    std::size_t m_bytesPerRow;
    std::unique_ptr<std::uint8_t[]> m_pixels;
    std::atomic<int> m_locks = 0;
};

using PixelBufferPtr = std::shared_ptr<PixelBuffer>;

// Holds a buffer locked for the life of the guard.
class PixelBufferLock {
public:
    explicit PixelBufferLock(PixelBuffer& buffer) : m_buffer(buffer) { m_buffer.lock(); }
    ~PixelBufferLock() { m_buffer.unlock(); }
    PixelBufferLock(const PixelBufferLock&) = delete;
    PixelBufferLock& operator=(const PixelBufferLock&) = delete;

private:
    PixelBuffer& m_buffer;
};

} // namespace ml
