/*
 * Works out which controllers a window shows and what Back does there. isShownOnScreen tests one
 * view; collect walks one controller's tree, putting its deepest visible children before itself;
 * visibleControllers runs collect over the presentation chain from the top presented controller
 * down to the root, so the list runs front-most first. visibleScreenIdentifiers filters that list
 * to storyboard identifiers. goBack reads the same list to find an open side menu or the
 * navigation stack in front, and tries each way back in a fixed order, stopping at the first that
 * applies.
 */
#include "shell/VisibleScreens.h"

#include "platform/components/sidemenu/SideMenuController.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/controllers/ActivityViewController.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/NavigationItem.h"
#include "platform/ui/driver/Driver.h"

#include <functional>

bool shell::isShownOnScreen(const ui::View& view) {
    auto window = view.window();
    if (!window)
        return false;
    // Walks from the view up through every superview: any hidden one, or one below 0.01
    // presentation alpha (a fade at 0.005, say), hides the view.
    for (const ui::View* v = &view; v; v = v->superview().get()) {
        if (v->isHidden() || v->presentationAlpha() < 0.01)
            return false;
    }
    // Window coordinates (a nullptr target); a view lying wholly outside the window's bounds has
    // an empty intersection and counts as not shown.
    const auto frame = view.convert(view.bounds(), nullptr);
    return !frame.intersection(window->bounds()).isEmpty();
}

namespace {

void collect(const ui::ViewControllerPtr& controller, std::vector<ui::ViewControllerPtr>& shown) {
    // A navigation controller contributes only its top controller; those below it in the stack
    // never enter the list.
    if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(controller)) {
        if (auto top = navigation->topViewController())
            collect(top, shown);
    } else {
        const auto& children = controller->children();
        // Children go last-first, so later-added ones come earlier in the list; only loaded
        // children whose views are shown recurse, so this walk never loads a view.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if ((*it)->isViewLoaded() && shell::isShownOnScreen(*(*it)->view()))
                collect(*it, shown);
        }
    }
    // Each controller follows its descendants, so every subtree lists its deepest visible child
    // first.
    shown.push_back(controller);
}

} // namespace

std::vector<ui::ViewControllerPtr> shell::visibleControllers(const ui::Window& window) {
    std::vector<ui::ViewControllerPtr> shown;
    auto root = window.rootViewController();
    if (!root)
        return shown;
    // The presentation chain, top first; each presented controller covers its presenter.
    std::vector<ui::ViewControllerPtr> chain{root};
    // Follows presentedViewController from the root until there is none, so the chain ends with
    // the top presented controller.
    while (auto presented = chain.back()->presentedViewController())
        chain.push_back(presented);
    // Reversed so the top goes first: root R presents A, which presents B, gives chain R, A, B,
    // and the list holds B's subtree, then A's, then R's.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        collect(*it, shown);
    return shown;
}

std::vector<std::string> shell::visibleScreenIdentifiers(const ui::Window& window) {
    std::vector<std::string> identifiers;
    for (const auto& controller : shell::visibleControllers(window)) {
        // Controllers not made from a storyboard have an empty identifier and are skipped.
        if (!controller->storyboardIdentifier().empty())
            identifiers.push_back(controller->storyboardIdentifier());
    }
    return identifiers;
}

namespace {

// An alert or sheet on top goes as its cancel action takes it (an alert with one
// button, as that button does).
bool cancelAlert(ui::AlertController& alert) {
    const auto& actions = alert.actions();
    // The first cancel-style action in the list wins, and whatever chooseAction answers is the
    // result.
    for (const auto& action : actions)
        if (action->style() == ui::AlertActionStyle::cancel)
            return alert.chooseAction(action);
    // Without a cancel action only a one-action alert is dismissed; with two non-cancel actions
    // nothing is chosen and the answer is false.
    return actions.size() == 1 && alert.chooseAction(actions.front());
}

bool isCloseControl(const ui::View& view) {
    const auto* button = dynamic_cast<const ui::Button*>(&view);
    if (!button)
        return false;
    const auto& identifier = button->accessibilityIdentifier();
    const auto title = button->currentTitle();
    // A button without a current title can match only by its identifier.
    return identifier == "Close" || identifier.ends_with(".Close") ||
           (title && (*title == "Close" || *title == "Cancel"));
}

std::shared_ptr<ui::View> findShown(const std::shared_ptr<ui::View>& view,
                                    const std::function<bool(const ui::View&)>& wanted) {
    // A hidden view cuts off its whole subtree from the search.
    if (view->isHidden())
        return nullptr;
    // Depth-first, a view before its subviews, and the first match in subview order is returned.
    if (wanted(*view) && shell::isShownOnScreen(*view))
        return view;
    for (const auto& subview : view->subviews())
        if (auto found = findShown(subview, wanted))
            return found;
    return nullptr;
}

// The side menu open anywhere on screen, if any.
std::shared_ptr<components::SideMenuController> openSideMenu(const ui::Window& window) {
    // Since the list runs front-most first, the front-most revealed menu is the one found.
    for (const auto& controller : shell::visibleControllers(window))
        if (auto menu = std::dynamic_pointer_cast<components::SideMenuController>(controller);
            menu && menu->isMenuRevealed())
            return menu;
    return nullptr;
}

// A presented screen outside any navigation stack leaves by its own close control.
bool closePresented(ui::Driver& driver, const ui::ViewControllerPtr& top,
                    const ui::ViewControllerPtr& root) {
    // The root is never closed this way, and a controller whose view is not loaded has nothing to
    // search.
    if (!top || top == root || !top->isViewLoaded())
        return false;
    const auto close = findShown(top->view(), isCloseControl);
    return close && driver.tap(*close);
}

} // namespace

bool shell::goBack(ui::Driver& driver) {
    auto window = driver.window();
    if (!window || !window->rootViewController())
        return false;
    // The order counts: alert, share sheet, side menu, navigation stack, and only then a close
    // control.
    auto top = window->topPresentedViewController();
    if (auto alert = std::dynamic_pointer_cast<ui::AlertController>(top))
        return cancelAlert(*alert);
    if (auto sheet = std::dynamic_pointer_cast<ui::ActivityViewController>(top)) {
        sheet->cancel();
        return true;
    }
    if (auto menu = openSideMenu(*window)) {
        menu->hideMenu(true);
        return true;
    }
    // The navigation stack in front: a presented one, or else the one on screen.
    std::shared_ptr<ui::NavigationController> navigation;
    // With something presented over the root, only that top controller can be the stack; otherwise
    // the first navigation controller in the visible list, the front-most one, is used.
    if (top != window->rootViewController())
        navigation = std::dynamic_pointer_cast<ui::NavigationController>(top);
    else
        for (const auto& controller : shell::visibleControllers(*window))
            if ((navigation = std::dynamic_pointer_cast<ui::NavigationController>(controller)))
                break;
    // No stack, or a stack with no top, leaves only the presented screen's close control.
    if (!navigation || !navigation->topViewController())
        return closePresented(driver, top, window->rootViewController());
    // Two or more controllers in the stack mean something was pushed onto its root.
    const bool pushed = navigation->viewControllers().size() >= 2;
    // The root of a stack that nobody presented has no Back.
    if (!pushed && !navigation->presentingViewController())
        return false;
    const auto& item = navigation->topViewController()->navigationItem();
    // The screen's left bar item goes before the pop and is tapped through the driver, so its own
    // action runs.
    if (auto left = item->leftBarButtonItem())
        return driver.tapBarButtonItem(*left);
    // A presented one-controller stack without a left item, or a screen hiding its back button,
    // answers false.
    if (!pushed || item->hidesBackButton())
        return false;
    // Animated pop of the pushed top controller.
    navigation->popViewController(true);
    return true;
}
