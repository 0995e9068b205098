//===- platform/ui/app/NamedRegistry.h - Things registered under a name ---===//
//
// A table from names to values that any thread may register into and look
// up: what the program sets up once at start-up (nibs, storyboards, scene
// delegate classes) and finds by name later. Registering a name again
// replaces its value; looking up a name nothing was registered under gives
// an empty value.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace ui {

template <typename Value> class NamedRegistry {
public:
    void add(std::string name, Value value) {
        std::lock_guard lock(m_mutex);
        m_values[std::move(name)] = std::move(value);
    }

    Value find(std::string_view name) const {
        std::lock_guard lock(m_mutex);
        auto found = m_values.find(name);
        return found == m_values.end() ? Value{} : found->second;
    }

private:
    mutable std::mutex m_mutex;
    std::map<std::string, Value, std::less<>> m_values;
};

} // namespace ui
