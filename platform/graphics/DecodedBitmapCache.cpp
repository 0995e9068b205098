//===- platform/graphics/DecodedBitmapCache.cpp - Decoded pixels, bounded -===//
#include "platform/graphics/DecodedBitmapCache.h"

#include <atomic>

namespace graphics {

DecodedBitmapCache& DecodedBitmapCache::shared() {
    // Constructed on the first call with the default limit, thread-safely as for any
    // function-local static.
    static DecodedBitmapCache cache;
    return cache;
}

std::uint64_t DecodedBitmapCache::makeOwner() {
    // Starts at 1, so no owner is handed 0.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

DecodedBitmapCache::DecodedBitmapCache(std::size_t byteLimit) : m_byteLimit(byteLimit) {
}

std::size_t DecodedBitmapCache::byteLimit() const {
    std::lock_guard lock(m_mutex);
    return m_byteLimit;
}

void DecodedBitmapCache::setByteLimit(std::size_t bytes) {
    // Declared before the lock, so it is destroyed after the lock is released and dropped bitmaps
    // are freed outside the mutex.
    Entries released;
    std::lock_guard lock(m_mutex);
    m_byteLimit = bytes;
    released = trimLocked();
}

std::size_t DecodedBitmapCache::byteCount() const {
    std::lock_guard lock(m_mutex);
    return m_byteCount;
}

std::size_t DecodedBitmapCache::count() const {
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}

std::shared_ptr<const Bitmap> DecodedBitmapCache::find(const Key& key) {
    std::lock_guard lock(m_mutex);
    const auto found = m_index.find(key);
    if (found == m_index.end())
        return nullptr;
    // splice relinks the node at the front, so the iterators held in m_index stay valid.
    m_entries.splice(m_entries.begin(), m_entries, found->second);
    return found->second->bitmap;
}

void DecodedBitmapCache::insert(const Key& key, std::shared_ptr<const Bitmap> bitmap) {
    if (!bitmap)
        return;
    Entries released;
    std::lock_guard lock(m_mutex);
    if (const auto found = m_index.find(key); found != m_index.end())
        eraseLocked(found->second, released);
    // The old entry is gone even when the new one is refused. With the 256 MiB default, an 8000 by
    // 9000 bitmap (288,000,000 bytes) is not kept.
    if (bitmap->byteCount() > m_byteLimit)
        return;
    m_byteCount += bitmap->byteCount();
    m_entries.push_front({key, std::move(bitmap)});
    m_index[key] = m_entries.begin();
    // Trimming takes from the back. The new entry sits at the front and is within the limit, so it
    // is never the one dropped.
    released.splice(released.end(), trimLocked());
}

void DecodedBitmapCache::forget(std::uint64_t owner) {
    Entries released;
    std::lock_guard lock(m_mutex);
    // Keys sort by owner first, so an owner's entries are adjacent and a 0 by 0 key starts at or
    // before all of them.
    auto entry = m_index.lower_bound(Key{owner, 0, 0});
    while (entry != m_index.end() && entry->first.owner == owner) {
        const auto list = entry->second;
        // Advance first, because erasing the map entry invalidates this iterator.
        entry = std::next(entry);
        eraseLocked(list, released);
    }
}

void DecodedBitmapCache::removeAll() {
    Entries released;
    std::lock_guard lock(m_mutex);
    released.swap(m_entries);
    m_index.clear();
    m_byteCount = 0;
}

DecodedBitmapCache::Entries DecodedBitmapCache::trimLocked() {
    Entries released;
    while (m_byteCount > m_byteLimit && !m_entries.empty())
        eraseLocked(std::prev(m_entries.end()), released);
    return released;
}

void DecodedBitmapCache::eraseLocked(Entries::iterator entry, Entries& released) {
    m_byteCount -= entry->bitmap->byteCount();
    m_index.erase(entry->key);
    released.splice(released.end(), m_entries, entry);
}

} // namespace graphics
