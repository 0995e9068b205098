/*
 * Caches parsed animations in a list ordered most recently used first. A lookup moves a hit to the
 * front, and an insert goes to the front and trims from the back until the count is within
 * capacity.
 */
#include "platform/components/animation/LottieAnimationCache.h"

#include <algorithm>

namespace components {

LottieAnimationCache& LottieAnimationCache::shared() {
    static LottieAnimationCache cache;
    return cache;
}

// A capacity of zero becomes one, so a freshly inserted animation is never evicted at once.
LottieAnimationCache::LottieAnimationCache(std::size_t capacity)
    : m_capacity(std::max<std::size_t>(1, capacity)) {
}

std::shared_ptr<LottieAnimation> LottieAnimationCache::animation(std::string_view key) {
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const auto& entry) { return entry.first == key; });
    if (found == m_entries.end())
        return nullptr;
    // Splicing moves the found node to the front without copying it.
    m_entries.splice(m_entries.begin(), m_entries, found);
    return m_entries.front().second;
}

void LottieAnimationCache::setAnimation(std::shared_ptr<LottieAnimation> animation,
                                        std::string key) {
    // A key already present loses its old entry first, so keys stay unique.
    std::erase_if(m_entries, [&](const auto& entry) { return entry.first == key; });
    m_entries.emplace_front(std::move(key), std::move(animation));
    // Entries leave from the back, the least recently used.
    while (m_entries.size() > m_capacity)
        m_entries.pop_back();
}

void LottieAnimationCache::clearCache() {
    m_entries.clear();
}

} // namespace components
