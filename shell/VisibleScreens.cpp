#include "shell/VisibleScreens.h"

#include "platform/ui/app/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/NavigationItem.h"
#include "platform/ui/driver/Driver.h"

bool isShownOnScreen(const ui::View& view) {
    auto window = view.window();
    if (!window)
        return false;
    for (const ui::View* v = &view; v; v = v->superview().get()) {
        if (v->isHidden() || v->presentationAlpha() < 0.01)
            return false;
    }
    const auto frame = view.convert(view.bounds(), nullptr);
    return !frame.intersection(window->bounds()).isEmpty();
}

namespace {

void collect(const ui::ViewControllerPtr& controller, std::vector<ui::ViewControllerPtr>& shown) {
    if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(controller)) {
        if (auto top = navigation->topViewController())
            collect(top, shown);
    } else {
        const auto& children = controller->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if ((*it)->isViewLoaded() && isShownOnScreen(*(*it)->view()))
                collect(*it, shown);
        }
    }
    shown.push_back(controller);
}

} // namespace

std::vector<ui::ViewControllerPtr> visibleControllers(const ui::Window& window) {
    std::vector<ui::ViewControllerPtr> shown;
    auto root = window.rootViewController();
    if (!root)
        return shown;
    // The presentation chain, top first; each presented controller covers its presenter.
    std::vector<ui::ViewControllerPtr> chain{root};
    while (auto presented = chain.back()->presentedViewController())
        chain.push_back(presented);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        collect(*it, shown);
    return shown;
}

std::vector<std::string> visibleScreenIdentifiers(const ui::Window& window) {
    std::vector<std::string> identifiers;
    for (const auto& controller : visibleControllers(window)) {
        if (!controller->storyboardIdentifier().empty())
            identifiers.push_back(controller->storyboardIdentifier());
    }
    return identifiers;
}

bool goBack(ui::Driver& driver) {
    auto window = driver.window();
    if (!window || !window->rootViewController())
        return false;
    // The navigation stack in front: a presented one, or else the one on screen.
    std::shared_ptr<ui::NavigationController> navigation;
    auto top = window->topPresentedViewController();
    if (top != window->rootViewController())
        navigation = std::dynamic_pointer_cast<ui::NavigationController>(top);
    else
        for (const auto& controller : visibleControllers(*window))
            if ((navigation = std::dynamic_pointer_cast<ui::NavigationController>(controller)))
                break;
    if (!navigation || !navigation->topViewController())
        return false;
    const bool pushed = navigation->viewControllers().size() >= 2;
    if (!pushed && !navigation->presentingViewController())
        return false;
    const auto& item = navigation->topViewController()->navigationItem();
    if (auto left = item->leftBarButtonItem())
        return driver.tapBarButtonItem(*left);
    if (!pushed || item->hidesBackButton())
        return false;
    navigation->popViewController(true);
    return true;
}
