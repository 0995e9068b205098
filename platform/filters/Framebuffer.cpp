//===- platform/filters/Framebuffer.cpp - Pixels between passes ------------===//

#include "platform/filters/Framebuffer.h"

#include <algorithm>
#include <atomic>

namespace filters {

namespace {

std::atomic<std::uint64_t> allocations{0};

// A pool keeps at most this many buffers; a chain needs two or three per node
// (the frame being made, the one a sink still shows, a sticky input).
constexpr std::size_t maximumPooledBuffers = 4;

} // namespace

std::shared_ptr<Framebuffer> Framebuffer::make(int width, int height) {
    if (width <= 0 || height <= 0 || std::int64_t{width} * height > maximumPixelCount)
        return nullptr;
    allocations.fetch_add(1, std::memory_order_relaxed);
    auto storage = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(width) *
                                                                  height * 4);
    return std::make_shared<Framebuffer>(width, height, std::move(storage));
}

std::shared_ptr<const Framebuffer>
Framebuffer::wrapping(std::shared_ptr<const graphics::Bitmap> bitmap, bool smoothlyScaled) {
    if (!bitmap || bitmap->width() <= 0 || bitmap->height() <= 0)
        return nullptr;
    return std::make_shared<const Framebuffer>(std::move(bitmap), smoothlyScaled);
}

std::uint64_t Framebuffer::allocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

Framebuffer::Framebuffer(int width, int height, std::unique_ptr<std::uint8_t[]> storage)
    : m_width(width), m_height(height), m_stride(width * 4), m_storage(std::move(storage)),
      m_pixels(m_storage.get()) {
}

Framebuffer::Framebuffer(std::shared_ptr<const graphics::Bitmap> bitmap, bool smoothlyScaled)
    : m_width(bitmap->width()), m_height(bitmap->height()), m_stride(bitmap->stride()),
      m_smoothlyScaled(smoothlyScaled), m_bitmap(std::move(bitmap)), m_pixels(m_bitmap->pixels()) {
}

std::shared_ptr<Framebuffer> FramebufferPool::acquire(int width, int height) {
    for (auto& buffer : m_buffers) {
        if (buffer.use_count() == 1 && buffer->width() == width && buffer->height() == height) {
            // The last other holder released it on another thread; see its writes.
            std::atomic_thread_fence(std::memory_order_acquire);
            buffer->setSmoothlyScaled(false);
            return buffer;
        }
    }
    auto buffer = Framebuffer::make(width, height);
    if (!buffer)
        return nullptr;
    if (m_buffers.size() >= maximumPooledBuffers) {
        auto unused = std::find_if(m_buffers.begin(), m_buffers.end(),
                                   [](const auto& b) { return b.use_count() == 1; });
        if (unused != m_buffers.end())
            m_buffers.erase(unused);
    }
    if (m_buffers.size() < maximumPooledBuffers)
        m_buffers.push_back(buffer);
    return buffer;
}

} // namespace filters
