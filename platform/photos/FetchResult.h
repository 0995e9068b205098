//===- platform/photos/FetchResult.h - The objects a fetch found -----------===//
//
// A fetch answers an ordered, immutable list of records as they were when it ran;
// later changes to the library do not alter it.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace photos {

template <typename T> class FetchResult {
public:
    FetchResult() = default;
    explicit FetchResult(std::vector<T> objects) : m_objects(std::move(objects)) {}

    std::size_t count() const { return m_objects.size(); }
    bool isEmpty() const { return m_objects.empty(); }
    // Only valid below count().
    const T& objectAtIndex(std::size_t index) const { return m_objects.at(index); }
    std::optional<T> firstObject() const {
        return m_objects.empty() ? std::nullopt : std::optional<T>(m_objects.front());
    }
    std::optional<T> lastObject() const {
        return m_objects.empty() ? std::nullopt : std::optional<T>(m_objects.back());
    }
    // Calls `block` with each object and its index, in order, until it sets `stop`.
    void
    enumerateObjects(const std::function<void(const T&, std::size_t, bool& stop)>& block) const {
        bool stop = false;
        for (std::size_t index = 0; index < m_objects.size() && !stop; ++index)
            block(m_objects[index], index, stop);
    }

    auto begin() const { return m_objects.begin(); }
    auto end() const { return m_objects.end(); }
    const std::vector<T>& objects() const { return m_objects; }

private:
    std::vector<T> m_objects;
};

} // namespace photos
