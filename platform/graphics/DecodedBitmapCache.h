//===- platform/graphics/DecodedBitmapCache.h - Decoded pixels, bounded --===//
//
// The process-wide store of decoded pixels behind lazily backed images (see
// Image.h). It holds at most `byteLimit()` bytes of bitmaps (256 MiB unless set
// otherwise) and, when a new bitmap would pass the bound, lets go of the least
// recently used ones first; a bitmap larger than the whole bound is not kept.
// Letting go only drops the store's own reference: a bitmap someone still draws
// with stays alive in their hands, and the image decodes again on next need.
//
// Entries are keyed by the owning image's number and the pixel size, so one
// image may keep its full picture and a smaller copy for display side by side.
// An image forgets its entries when it goes.
//
// All members are safe to call from any thread.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Bitmap.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>

namespace graphics {

class DecodedBitmapCache {
public:
    struct Key {
        std::uint64_t owner = 0;
        int width = 0;
        int height = 0;
        auto operator<=>(const Key&) const = default;
    };

    static constexpr std::size_t defaultByteLimit = std::size_t{256} << 20;

    static DecodedBitmapCache& shared();
    // A number no other owner has had in this process.
    static std::uint64_t makeOwner();

    explicit DecodedBitmapCache(std::size_t byteLimit = defaultByteLimit);

    std::size_t byteLimit() const;
    // Lowering the bound lets go of bitmaps at once until the store fits.
    void setByteLimit(std::size_t bytes);
    std::size_t byteCount() const;
    std::size_t count() const;

    // The bitmap kept under `key`, now the most recently used; null when none is.
    std::shared_ptr<const Bitmap> find(const Key& key);
    // Keeps `bitmap` under `key` (replacing what was there) as the most recently used.
    void insert(const Key& key, std::shared_ptr<const Bitmap> bitmap);
    void forget(std::uint64_t owner);
    void removeAll();

private:
    struct Entry {
        Key key;
        std::shared_ptr<const Bitmap> bitmap;
    };
    using Entries = std::list<Entry>;

    // Drops least recently used entries until the store fits; answers them so that
    // they are released after the lock.
    Entries trimLocked();
    void eraseLocked(Entries::iterator entry, Entries& released);

    mutable std::mutex m_mutex;
    std::size_t m_byteLimit;
    std::size_t m_byteCount = 0;
    Entries m_entries; // most recently used first
    std::map<Key, Entries::iterator> m_index;
};

} // namespace graphics
