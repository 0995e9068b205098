//===- platform/filters/Framebuffer.cpp - Pixels between passes ------------===//

#include "platform/filters/Framebuffer.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace filters {

namespace {

std::atomic<std::uint64_t> allocations{0};

// A pool keeps at most this many buffers; a chain needs two or three per node
// (the frame being made, the one a sink still shows, a sticky input).
constexpr std::size_t maximumPooledBuffers = 4;

// Pixel storage of framebuffers that are gone, by size. Large buffers come
// from fresh pages of the system each time they are allocated (and are
// zeroed by it page by page); handing a freed one to the next framebuffer of
// the same size saves that.
class StorageRecycler {
public:
    static constexpr std::size_t maximumKeptBytes = std::size_t{256} << 20;
    static constexpr std::size_t maximumKeptBuffers = 8;

    // Never destroyed: framebuffers kept by other statics give their storage
    // back while the program exits.
    static StorageRecycler& shared() {
        static auto* recycler = new StorageRecycler;
        return *recycler;
    }

    std::unique_ptr<std::uint8_t[]> take(std::size_t bytes) {
        std::lock_guard lock(m_mutex);
        const auto kept = std::find_if(m_kept.begin(), m_kept.end(),
                                       [bytes](const Kept& k) { return k.bytes == bytes; });
        if (kept == m_kept.end())
            return nullptr;
        auto storage = std::move(kept->storage);
        m_keptBytes -= bytes;
        m_kept.erase(kept);
        return storage;
    }

    void give(std::size_t bytes, std::unique_ptr<std::uint8_t[]> storage) {
        std::lock_guard lock(m_mutex);
        if (bytes > maximumKeptBytes)
            return;
        // The oldest go first: the sizes in use now are the ones worth keeping.
        while (!m_kept.empty() &&
               (m_keptBytes + bytes > maximumKeptBytes || m_kept.size() >= maximumKeptBuffers)) {
            m_keptBytes -= m_kept.front().bytes;
            m_kept.erase(m_kept.begin());
        }
        m_kept.push_back({bytes, std::move(storage)});
        m_keptBytes += bytes;
    }

private:
    struct Kept {
        std::size_t bytes;
        std::unique_ptr<std::uint8_t[]> storage;
    };
    std::mutex m_mutex;
    std::vector<Kept> m_kept;
    std::size_t m_keptBytes = 0;
};

std::size_t storageBytes(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

} // namespace

std::shared_ptr<Framebuffer> Framebuffer::make(int width, int height) {
    if (width <= 0 || height <= 0 || std::int64_t{width} * height > maximumPixelCount)
        return nullptr;
    const std::size_t bytes = storageBytes(width, height);
    auto storage = StorageRecycler::shared().take(bytes);
    if (!storage) {
        allocations.fetch_add(1, std::memory_order_relaxed);
        storage = std::make_unique_for_overwrite<std::uint8_t[]>(bytes);
    }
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

Framebuffer::~Framebuffer() {
    if (m_storage)
        StorageRecycler::shared().give(storageBytes(m_width, m_height), std::move(m_storage));
}

namespace {

// The last other holder of a pooled buffer released it on another thread: its
// writes must be seen before the buffer is reused.
void seeLastHolderWrites(const std::shared_ptr<Framebuffer>& buffer) {
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer does not model fences. Locking a weak reference reads the
    // count the holder released with an acquiring exchange, which it does model.
    static_cast<void>(std::weak_ptr<Framebuffer>(buffer).lock());
#else
    static_cast<void>(buffer);
    std::atomic_thread_fence(std::memory_order_acquire);
#endif
}

} // namespace

std::shared_ptr<Framebuffer> FramebufferPool::acquire(int width, int height) {
    for (auto& buffer : m_buffers) {
        if (buffer.use_count() == 1 && buffer->width() == width && buffer->height() == height) {
            seeLastHolderWrites(buffer);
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
