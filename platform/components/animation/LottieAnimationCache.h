//===- platform/components/animation/LottieAnimationCache.h - Parsed animations ------===//
//
// Keeps parsed animations by name so views that show the same animation share
// one parse. It holds at most `capacity` animations and lets the one used
// longest ago go first. `shared()` is the cache animation views use unless told
// otherwise. Main thread only.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace components {

class LottieAnimation;

class LottieAnimationCache {
public:
    static constexpr std::size_t defaultCapacity = 50;

    static LottieAnimationCache& shared();

    explicit LottieAnimationCache(std::size_t capacity = defaultCapacity);

    std::shared_ptr<LottieAnimation> animation(std::string_view key);
    void setAnimation(std::shared_ptr<LottieAnimation> animation, std::string key);
    void clearCache();
    std::size_t count() const { return m_entries.size(); }
    std::size_t capacity() const { return m_capacity; }

private:
    std::size_t m_capacity;
    // Most recently used first.
    std::list<std::pair<std::string, std::shared_ptr<LottieAnimation>>> m_entries;
};

} // namespace components
