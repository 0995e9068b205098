//===- platform/ui/Nib.cpp - Interface files: view trees built by name ------===//
#include "platform/ui/Nib.h"

#include "platform/ui/View.h"

#include <mutex>

namespace ui {

namespace {

// A process-wide table of nibs by name; the mutex is taken for both registration and lookup.
struct NibRegistry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Nib>, std::less<>> nibs;
};

NibRegistry& registry() {
    // Built on first use and shared by every call.
    static NibRegistry instance;
    return instance;
}

} // namespace

void OutletOwner::connectOutlet(const std::string& name, const std::shared_ptr<View>& view) {
    // Outlets are held weakly, so an outlet whose view has gone reads as null. Connecting a name
    // again replaces the earlier view.
    m_outlets[name] = view;
}

std::shared_ptr<View> OutletOwner::outlet(std::string_view name) const {
    auto found = m_outlets.find(name);
    return found == m_outlets.end() ? nullptr : found->second.lock();
}

std::vector<std::pair<std::string, std::shared_ptr<View>>> OutletOwner::outlets() const {
    std::vector<std::pair<std::string, std::shared_ptr<View>>> answer;
    // Skips outlets whose views no longer exist, so the list may be shorter than the number of
    // connected names.
    for (const auto& [name, view] : m_outlets) {
        if (auto strong = view.lock())
            answer.emplace_back(name, std::move(strong));
    }
    return answer;
}

void Nib::registerNib(std::string name, Builder builder) {
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    auto nib = std::make_shared<Nib>(name, std::move(builder));
    // Registering a name again replaces the earlier nib. Nib objects already handed out by named
    // keep their own builder.
    reg.nibs[std::move(name)] = std::move(nib);
}

std::shared_ptr<Nib> Nib::named(std::string_view name) {
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    auto found = reg.nibs.find(name);
    return found == reg.nibs.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<View>>
Nib::instantiate(const std::shared_ptr<OutletOwner>& owner) const {
    // A nib without a builder yields an empty list rather than failing.
    return m_builder ? m_builder(owner) : std::vector<std::shared_ptr<View>>{};
}

} // namespace ui
