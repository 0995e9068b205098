//===- platform/filters/BitmapKeyedCache.h - Work kept per source bitmap ---===//
//
// Still chains are built anew for every picture, so whatever an operation
// derives from a texture or a table picture (a lookup's float texels, a texture
// stretched to the working size) would be derived again on every run. The
// pictures themselves are immutable bitmaps shared by the image assets, so that
// work can be kept, process-wide, under the identity of the bitmap it came from.
//
// A `BitmapKeyedCache` maps (bitmap identity, extra key) to a prepared value.
// It holds bitmaps weakly: an entry whose bitmap is gone never matches again,
// even when a new bitmap takes its address, and is dropped on the next insert.
// It keeps at most `capacityBytes` of values (each value's size is told on
// insert), dropping the least recently used first; a value larger than the
// whole capacity is not kept. Safe from any thread.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>

namespace filters {

template <typename Value, typename Extra> class BitmapKeyedCache {
public:
    explicit BitmapKeyedCache(std::size_t capacityBytes) : m_capacityBytes(capacityBytes) {}

    // The value kept for that bitmap and extra key, made most recently used;
    // null when there is none.
    std::shared_ptr<const Value> find(const std::shared_ptr<const graphics::Bitmap>& bitmap,
                                      const Extra& extra) {
        if (!bitmap)
            return nullptr;
        std::lock_guard lock(m_mutex);
        for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
            if (entry->extra == extra && entry->bitmap.lock() == bitmap) {
                m_entries.splice(m_entries.begin(), m_entries, entry);
                return m_entries.front().value;
            }
        }
        return nullptr;
    }

    // Keeps `value` (of `bytes` bytes) for that bitmap and extra key, replacing
    // an earlier one.
    void insert(const std::shared_ptr<const graphics::Bitmap>& bitmap, const Extra& extra,
                std::shared_ptr<const Value> value, std::size_t bytes) {
        if (!bitmap || !value || bytes > m_capacityBytes)
            return;
        std::lock_guard lock(m_mutex);
        std::erase_if(m_entries, [&](const Entry& entry) {
            const auto kept = entry.bitmap.lock();
            return !kept || (kept == bitmap && entry.extra == extra);
        });
        m_entries.push_front({bitmap, extra, std::move(value), bytes});
        std::size_t total = 0;
        for (const Entry& entry : m_entries)
            total += entry.bytes;
        while (total > m_capacityBytes) {
            total -= m_entries.back().bytes;
            m_entries.pop_back();
        }
    }

private:
    struct Entry {
        std::weak_ptr<const graphics::Bitmap> bitmap;
        Extra extra;
        std::shared_ptr<const Value> value;
        std::size_t bytes;
    };

    const std::size_t m_capacityBytes;
    std::mutex m_mutex;
    std::list<Entry> m_entries; // most recently used first
};

} // namespace filters
