//===- platform/ui/app/Storyboard.cpp - Screens built by name -------------===//
#include "platform/ui/app/Storyboard.h"

#include "platform/foundation/Console.h"
#include "platform/ui/app/NamedRegistry.h"
#include "platform/ui/controllers/ViewController.h"

namespace ui {

namespace {

// The registry is a function-local static, so it is built on the first call and exists whenever
// `registerStoryboard` or `named` first runs.
NamedRegistry<std::shared_ptr<Storyboard>>& registry() {
    static NamedRegistry<std::shared_ptr<Storyboard>> storyboards;
    return storyboards;
}

} // namespace

void Storyboard::registerStoryboard(std::string name, std::string initialIdentifier,
                                    std::map<std::string, Scene, std::less<>> scenes) {
    // `name` is copied into the storyboard here and only moved into the registry afterwards;
    // moving it first would leave the storyboard's `m_name` empty.
    auto storyboard =
        std::make_shared<Storyboard>(name, std::move(initialIdentifier), std::move(scenes));
    registry().add(std::move(name), std::move(storyboard));
}

std::shared_ptr<Storyboard> Storyboard::named(std::string_view name) {
    return registry().find(name);
}

std::shared_ptr<ViewController> Storyboard::instantiateInitialViewController() {
    return instantiateViewController(m_initial);
}

std::shared_ptr<ViewController> Storyboard::instantiateViewController(std::string_view identifier) {
    // The transparent `std::less<>` comparator lets a `string_view` find a scene without building
    // a string. A scene whose `makeController` is empty counts as unknown, the same as a missing
    // identifier.
    auto found = m_scenes.find(identifier);
    if (found == m_scenes.end() || !found->second.makeController) {
        foundation::consolePrint("Storyboard (" + m_name +
                                 ") doesn't contain a view controller with identifier '" +
                                 std::string(identifier) + "'");
        return nullptr;
    }
    auto controller = found->second.makeController(*this);
    if (!controller)
        return nullptr;
    // `weak_from_this` gives an empty link when this storyboard is not owned by a `shared_ptr`,
    // which `registerStoryboard` always arranges. The identifier stored is the map's own key, so
    // it does not depend on the caller's `string_view`.
    controller->m_storyboard = weak_from_this();
    controller->m_storyboardIdentifier = found->first;
    // Without `buildView` the controller keeps whatever view builder it already had and builds its
    // own view.
    if (found->second.buildView)
        controller->m_viewBuilder = found->second.buildView;
    return controller;
}

} // namespace ui
