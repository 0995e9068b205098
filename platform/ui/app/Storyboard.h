//===- platform/ui/app/Storyboard.h - Screens built by name ---------------===//
//
// A storyboard is a set of scenes registered under a name ("Main"). A scene
// has an identifier and two builder functions: one makes the controller (its
// class and the values the interface file would set; a container makes its
// children by instantiating other scenes of the same storyboard), the other
// builds the controller's view tree when the view loads — lazily, on the
// first access of `view()` — connecting outlets (`connectOutlet` plus the
// controller's typed fields) and wiring actions.
//
//     Storyboard::registerStoryboard("Main", "Root", {
//         {"Root", {[](Storyboard& sb) { return NavigationController::withRoot(
//                                           sb.instantiateViewController("Home")); }}},
//         {"Home", {[](Storyboard&) { return std::make_shared<HomeVC>(); },
//                   [](ViewController& vc) { ... return view; }}},
//     });
//
// Instantiated controllers know their storyboard (`ViewController::storyboard`)
// and identifier. Unwind targets are controllers that answer
// `canPerformUnwindAction`; `ViewController::unwind` finds and reaches them.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace ui {

class View;
class ViewController;

class Storyboard : public std::enable_shared_from_this<Storyboard> {
public:
    struct Scene {
        std::function<std::shared_ptr<ViewController>(Storyboard& storyboard)> makeController;
        // Absent: the controller builds its own view (loadView).
        std::function<std::shared_ptr<View>(ViewController& controller)> buildView;
    };

    // Registers (or replaces) the storyboard `name` with its initial scene and scenes.
    static void registerStoryboard(std::string name, std::string initialIdentifier,
                                   std::map<std::string, Scene, std::less<>> scenes);
    // Null when no storyboard has that name.
    static std::shared_ptr<Storyboard> named(std::string_view name);

    const std::string& name() const { return m_name; }
    std::shared_ptr<ViewController> instantiateInitialViewController();
    // A new controller of the scene; null, with a console line, for an unknown identifier.
    std::shared_ptr<ViewController> instantiateViewController(std::string_view identifier);
    // The same, as the scene's class; null when the scene makes another class.
    template <typename T> std::shared_ptr<T> instantiate(std::string_view identifier) {
        return std::dynamic_pointer_cast<T>(instantiateViewController(identifier));
    }

    Storyboard(std::string name, std::string initialIdentifier,
               std::map<std::string, Scene, std::less<>> scenes)
        : m_name(std::move(name)), m_initial(std::move(initialIdentifier)),
          m_scenes(std::move(scenes)) {}

private:
    std::string m_name;
    std::string m_initial;
    std::map<std::string, Scene, std::less<>> m_scenes;
};

} // namespace ui
