//===- platform/ui/controllers/NavigationController.h - A stack of screens -===//
//
// A navigation controller shows the top of a stack of controllers below a
// navigation bar that shows their navigation items (the back button of the
// bar pops). Push, pop, pop to root and set-view-controllers change the stack
// and show the new top, with the appearance callbacks in the phone's order:
//
//     old top: viewWillDisappear      new top: viewWillAppear
//     old top: viewDidDisappear       new top: viewDidAppear
//
// (only while the navigation controller itself is on screen). Animated changes
// slide the new top in from the right (push) or the old one out to the right
// (pop) over `defaultTransitionDuration`; the did-callbacks, the children's
// didMove and the delegate's didShow run when the animation clock reaches the
// end. Unanimated changes complete synchronously. A change asked for while an
// animated one is running first completes the running one at once.
//
// The stack holds its controllers; a popped controller that nothing else holds
// is released once its transition has ended.
//
// Bars made by navigation controllers take their title colour and font from
// the appearance proxy, `NavigationBarAppearance`, when they are made.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/ui/controllers/ViewController.h"

#include <memory>
#include <optional>
#include <vector>

namespace ui {

class GestureRecognizer;
class NavigationBar;
class NavigationController;
class PanGestureRecognizer;

// Title text attributes every navigation controller's bar starts with.
class NavigationBarAppearance {
public:
    static NavigationBarAppearance& shared();
    std::optional<graphics::Color> titleColor;
    std::optional<graphics::Font> titleFont;
};

class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShow(NavigationController&, ViewController&, bool /*animated*/) {}
    virtual void didShow(NavigationController&, ViewController&, bool /*animated*/) {}
};

class NavigationController : public ViewController {
public:
    NavigationController() = default;
    // A navigation controller with `root` as its only controller.
    static std::shared_ptr<NavigationController> withRoot(ViewControllerPtr root);

    const std::vector<ViewControllerPtr>& viewControllers() const { return m_stack; }
    void setViewControllers(std::vector<ViewControllerPtr> controllers, bool animated);
    // Pushing a controller already in the stack or in another container is refused.
    void pushViewController(const ViewControllerPtr& controller, bool animated);
    // Answers the popped controller; null (nothing happens) with one controller or none.
    ViewControllerPtr popViewController(bool animated);
    // Answers the popped controllers, bottom first.
    std::vector<ViewControllerPtr> popToRootViewController(bool animated);
    std::vector<ViewControllerPtr> popToViewController(const ViewControllerPtr& controller,
                                                       bool animated);

    ViewControllerPtr topViewController() const;
    // The controller presented over this one when there is one, else the top.
    ViewControllerPtr visibleViewController() const;

    const std::shared_ptr<NavigationBar>& navigationBar();
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden);
    // An edge pan from the left edge that pops; its delegate is the caller's to set.
    const std::shared_ptr<PanGestureRecognizer>& interactivePopGestureRecognizer();

    std::shared_ptr<NavigationControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<NavigationControllerDelegate> delegate) {
        m_delegate = std::move(delegate);
    }

    void loadView() override;

protected:
    std::vector<ViewControllerPtr> childrenForAppearance() const override;
    std::shared_ptr<NavigationController> navigationControllerForChildren() const override;
    // The top of the stack first.
    std::vector<ViewControllerPtr> childrenInUnwindOrder() const override;
    std::vector<ViewControllerPtr> screensBelow(const ViewController& child) const override;
    // Pops to `child`, animated.
    bool unwindTo(const ViewControllerPtr& child) override;

private:
    struct Transition;

    void changeStack(std::vector<ViewControllerPtr> stack, bool animated, bool popping);
    void finishTransition();
    void handleEdgePan(PanGestureRecognizer& pan);
    void placeTop();
    graphics::Rect contentFrame() const;

    std::vector<ViewControllerPtr> m_stack;
    std::shared_ptr<NavigationBar> m_bar;
    bool m_barHidden = false;
    std::shared_ptr<PanGestureRecognizer> m_popGesture;
    std::weak_ptr<NavigationControllerDelegate> m_delegate;
    std::shared_ptr<Transition> m_transition;
};

} // namespace ui
