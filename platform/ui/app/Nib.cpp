//===- platform/ui/app/Nib.cpp - Interface files: view trees built by name -===//
#include "platform/ui/app/Nib.h"

#include "platform/ui/app/NamedRegistry.h"
#include "platform/ui/views/View.h"

namespace ui {

namespace {

// One process-wide table of nibs, created on first call.
NamedRegistry<std::shared_ptr<Nib>>& registry() {
    static NamedRegistry<std::shared_ptr<Nib>> nibs;
    return nibs;
}

} // namespace

// Connecting the same name again replaces the earlier view.
void OutletOwner::connectOutlet(const std::string& name, const std::shared_ptr<View>& view) {
    m_outlets[name] = view;
}

// The answer is null both for a name never connected and for a view that has since been destroyed.
std::shared_ptr<View> OutletOwner::outlet(std::string_view name) const {
    auto found = m_outlets.find(name);
    return found == m_outlets.end() ? nullptr : found->second.lock();
}

// Results come in name order because m_outlets is a std::map. Expired entries are skipped but stay
// in the map.
std::vector<std::pair<std::string, std::shared_ptr<View>>> OutletOwner::outlets() const {
    std::vector<std::pair<std::string, std::shared_ptr<View>>> answer;
    for (const auto& [name, view] : m_outlets) {
        if (auto strong = view.lock())
            answer.emplace_back(name, std::move(strong));
    }
    return answer;
}

// The Nib copies `name` before the string is moved into the registry as its key.
void Nib::registerNib(std::string name, Builder builder) {
    auto nib = std::make_shared<Nib>(name, std::move(builder));
    registry().add(std::move(name), std::move(nib));
}

std::shared_ptr<Nib> Nib::named(std::string_view name) {
    return registry().find(name);
}

// A nib with an empty builder answers no views.
std::vector<std::shared_ptr<View>>
Nib::instantiate(const std::shared_ptr<OutletOwner>& owner) const {
    return m_builder ? m_builder(owner) : std::vector<std::shared_ptr<View>>{};
}

} // namespace ui
