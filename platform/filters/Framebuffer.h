//===- platform/filters/Framebuffer.h - Pixels between passes --------------===//
//
// A `Framebuffer` holds one picture as the operations exchange it: 8-bit
// premultiplied pixels in the platform's B, G, R, A byte order (the layout of
// `graphics::Bitmap`), rows `stride()` bytes apart. A framebuffer either owns its
// pixels or shares the read-only pixels of a bitmap, so a still picture enters a
// chain without a copy.
//
// Live chains must not allocate per frame, so each node that produces frames
// keeps a `FramebufferPool` and takes its next framebuffer from it: a buffer
// nobody else holds any more is reused. Pixels of a framebuffer that is gone
// are kept for a while (a few hundred megabytes at most) and handed to the
// next framebuffer of that size, so a chain made anew for every still picture
// does not map and fault in fresh pages each time. `allocationCount()` counts
// every pixel allocation of the process, for tests that check a running chain
// reuses its storage.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace filters {

class Framebuffer {
public:
    // The largest picture a framebuffer holds, in pixels; larger requests get none.
    static constexpr std::int64_t maximumPixelCount = std::int64_t{1} << 27;

    // Uninitialised pixels; null when the size is empty or above the maximum.
    static std::shared_ptr<Framebuffer> make(int width, int height);
    // The bitmap's pixels, shared and read-only.
    static std::shared_ptr<const Framebuffer>
    wrapping(std::shared_ptr<const graphics::Bitmap> bitmap, bool smoothlyScaled = false);

    // Pixel allocations made so far by the whole process.
    static std::uint64_t allocationCount();

    int width() const { return m_width; }
    int height() const { return m_height; }
    int stride() const { return m_stride; }
    const std::uint8_t* row(int y) const {
        return m_pixels + static_cast<std::ptrdiff_t>(y) * m_stride;
    }
    // Only for framebuffers made by make().
    std::uint8_t* mutableRow(int y) {
        return m_storage.get() + static_cast<std::ptrdiff_t>(y) * m_stride;
    }

    // Set by a picture input whose output should be scaled smoothly: when this
    // picture is stretched smaller as a second input, it is averaged over each
    // output pixel's area instead of sampled at one point.
    bool smoothlyScaled() const { return m_smoothlyScaled; }
    void setSmoothlyScaled(bool smoothly) { m_smoothlyScaled = smoothly; }

    // The bitmap whose pixels a framebuffer made by wrapping() shares; null for
    // one that owns its pixels. Bitmaps are immutable, so work derived from
    // these pixels can be kept under the bitmap's identity.
    const std::shared_ptr<const graphics::Bitmap>& sharedBitmap() const { return m_bitmap; }

    Framebuffer(int width, int height, std::unique_ptr<std::uint8_t[]> storage);
    Framebuffer(std::shared_ptr<const graphics::Bitmap> bitmap, bool smoothlyScaled);
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

private:
    int m_width;
    int m_height;
    int m_stride;
    bool m_smoothlyScaled = false;
    std::unique_ptr<std::uint8_t[]> m_storage;
    std::shared_ptr<const graphics::Bitmap> m_bitmap;
    const std::uint8_t* m_pixels;
};

// Framebuffers of one producer, reused once nobody else holds them. Used by
// one node at a time (under that node's lock); not itself thread-safe.
class FramebufferPool {
public:
    // A framebuffer of that size that no frame still refers to; null when the
    // size is empty or too large.
    std::shared_ptr<Framebuffer> acquire(int width, int height);

private:
    std::vector<std::shared_ptr<Framebuffer>> m_buffers;
};

} // namespace filters
