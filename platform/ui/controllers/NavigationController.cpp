//===- platform/ui/controllers/NavigationController.cpp - A stack of screens -===//
#include "platform/ui/controllers/NavigationController.h"

#include "platform/foundation/SelfPointers.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controllers/Transitioning.h"
#include "platform/ui/controls/NavigationBar.h"
#include "platform/ui/gestures/PanGestureRecognizer.h"
#include "platform/ui/views/View.h"

#include <algorithm>

namespace ui {

namespace {

// Points from the left edge within which an interactive pop may start.
constexpr double edgeWidth = 30;

// Places the bar and the top controller's view whenever its size changes.
class NavigationView : public View {
public:
    NavigationView(Rect frame, std::function<void()> place)
        : View(frame), m_place(std::move(place)) {}
    // Base layout first, then the controller places the bar and the top view, so both follow every
    // size change.
    void layoutSubviews() override {
        View::layoutSubviews();
        m_place();
    }

private:
    std::function<void()> m_place;
};

bool contains(const std::vector<ViewControllerPtr>& list, const ViewControllerPtr& controller) {
    return std::find(list.begin(), list.end(), controller) != list.end();
}

} // namespace

// One stack change, held in m_transition from changeStack until finishTransition; added and
// removed are the containment steps still to complete, and appearance calls are sent only when
// onScreen was true.
struct NavigationController::Transition {
    ViewControllerPtr oldTop;
    ViewControllerPtr newTop;
    std::vector<ViewControllerPtr> added;
    std::vector<ViewControllerPtr> removed;
    bool animated = false;
    bool onScreen = false;
};

NavigationBarAppearance& NavigationBarAppearance::shared() {
    static NavigationBarAppearance appearance;
    return appearance;
}

std::shared_ptr<NavigationController> NavigationController::withRoot(ViewControllerPtr root) {
    auto navigation = std::make_shared<NavigationController>();
    // A null root leaves the stack empty, since setViewControllers drops nulls.
    navigation->setViewControllers({std::move(root)}, false);
    return navigation;
}

void NavigationController::loadView() {
    const auto weak = foundation::weakSelf(this);
    // The view holds the controller weakly, so the controller's own view does not keep it alive.
    auto view = std::make_shared<NavigationView>(ui::Rect{}, [weak] {
        if (auto self = weak.lock())
            self->placeTop();
    });
    view->setBackgroundColor(graphics::Color::white());
    setView(view);
    navigationBar();
    view->addSubview(m_bar);
    if (auto top = topViewController()) {
        // Index 0 puts the top view beneath the bar.
        view->insertSubview(top->view(), 0);
    }
    // Called for its side effect: now that the view exists, the pop gesture gets attached to it.
    interactivePopGestureRecognizer();
}

const std::shared_ptr<NavigationBar>& NavigationController::navigationBar() {
    if (!m_bar) {
        m_bar = std::make_shared<NavigationBar>();
        // The shared appearance is read once, at creation; later changes to it do not reach an
        // existing bar.
        const auto& appearance = NavigationBarAppearance::shared();
        m_bar->setTitleColor(appearance.titleColor);
        m_bar->setTitleFont(appearance.titleFont);
        // Honours a setNavigationBarHidden call made before the bar existed.
        m_bar->setHidden(m_barHidden);
        std::vector<std::shared_ptr<NavigationItem>> items;
        for (const auto& controller : m_stack)
            items.push_back(controller->navigationItem());
        m_bar->setItems(std::move(items));
        const auto weak = foundation::weakSelf(this);
        m_bar->setBackAction([weak] {
            if (auto self = weak.lock())
                self->popViewController(true);
        });
    }
    return m_bar;
}

void NavigationController::setNavigationBarHidden(bool hidden) {
    m_barHidden = hidden;
    if (m_bar)
        m_bar->setHidden(hidden);
    // Relayout makes placeTop recompute the content frame for the bar's new visibility.
    if (auto view = viewIfLoaded())
        view->setNeedsLayout();
}

const std::shared_ptr<PanGestureRecognizer>&
NavigationController::interactivePopGestureRecognizer() {
    if (!m_popGesture) {
        m_popGesture = std::make_shared<PanGestureRecognizer>();
        const auto weak = foundation::weakSelf(this);
        m_popGesture->addAction([weak](GestureRecognizer& recognizer) {
            if (auto self = weak.lock())
                self->handleEdgePan(static_cast<PanGestureRecognizer&>(recognizer));
        });
    }
    // Attaches only once the view exists and the recognizer has no view yet; loadView calls this
    // again for that reason.
    if (auto view = viewIfLoaded(); view && !m_popGesture->view())
        view->addGestureRecognizer(m_popGesture);
    return m_popGesture;
}

void NavigationController::handleEdgePan(PanGestureRecognizer& pan) {
    const Point translation = pan.translation(nullptr);
    if (pan.state() == GestureState::began) {
        // Where the drag began: current location minus translation. A touch now at x 50 after
        // moving 40 started at 10, inside the 30-point edge.
        const double startX = pan.location(nullptr).x - translation.x;
        // Refused when the drag began beyond the edge, only the root is on the stack, or it is not
        // moving right; turning the recognizer off and on ends the gesture.
        if (startX > edgeWidth || m_stack.size() < 2 || translation.x <= 0) {
            pan.setEnabled(false);
            pan.setEnabled(true);
        }
        return;
    }
    if (pan.state() != GestureState::ended)
        return;
    const double width = viewIfLoaded() ? viewIfLoaded()->bounds().width() : 0;
    // Nothing moves during the drag; at release it pops, animated, past 30% of the width or above
    // 300 points per second rightwards. With a width of 375 that is 112.5 points.
    if (translation.x > width * 0.3 || pan.velocity(nullptr).x > 300)
        popViewController(true);
}

graphics::Rect NavigationController::contentFrame() const {
    auto view = viewIfLoaded();
    if (!view)
        return {};
    const Rect bounds = view->bounds();
    double top = view->safeAreaInsets().top;
    if (!m_barHidden)
        top += NavigationBar::barHeight;
    // Starts below the top safe-area inset plus the bar, when shown; the height is clamped at
    // zero. With 375 by 812 bounds, a 44 inset and the bar hidden, the frame is 0, 44, 375, 768.
    return Rect::make(0, top, bounds.width(), std::max(0.0, bounds.height() - top));
}

void NavigationController::placeTop() {
    auto view = viewIfLoaded();
    if (!view || !m_bar)
        return;
    m_bar->setFrame(Rect::make(0, view->safeAreaInsets().top, view->bounds().width(),
                               NavigationBar::barHeight));
    // During a transition the frames belong to the animation; finishTransition places the views
    // when it ends.
    if (m_transition)
        return;
    if (auto top = topViewController(); top && top->isViewLoaded())
        top->view()->setFrame(contentFrame());
}

ViewControllerPtr NavigationController::topViewController() const {
    return m_stack.empty() ? nullptr : m_stack.back();
}

ViewControllerPtr NavigationController::visibleViewController() const {
    if (auto presented = presentedViewController())
        return presented;
    return topViewController();
}

std::vector<ViewControllerPtr> NavigationController::childrenForAppearance() const {
    // No child gets forwarded appearance calls during a transition, because changeStack sends them
    // itself.
    if (m_transition || m_stack.empty())
        return {};
    return {m_stack.back()};
}

std::shared_ptr<NavigationController>
NavigationController::navigationControllerForChildren() const {
    return std::const_pointer_cast<NavigationController>(foundation::strongSelf(this));
}

std::vector<ViewControllerPtr> NavigationController::childrenInUnwindOrder() const {
    // Newest child first.
    return {children().rbegin(), children().rend()};
}

std::vector<ViewControllerPtr>
NavigationController::screensBelow(const ViewController& child) const {
    // A child outside the stack has all of the stack below it.
    auto at = std::find_if(m_stack.begin(), m_stack.end(),
                           [&](const auto& entry) { return entry.get() == &child; });
    // make_reverse_iterator(at) starts at the entry before child, so for the stack A, B, C and
    // child C this yields B then A, nearest first.
    return {std::make_reverse_iterator(at), m_stack.rend()};
}

bool NavigationController::unwindTo(const ViewControllerPtr& child) {
    // Answers true even when child is not in the stack, in which case nothing is popped.
    popToViewController(child, true);
    return true;
}

void NavigationController::setViewControllers(std::vector<ViewControllerPtr> controllers,
                                              bool animated) {
    std::vector<ViewControllerPtr> unique;
    // Nulls and repeats are dropped, keeping each controller's first position.
    for (auto& controller : controllers) {
        if (controller && !contains(unique, controller))
            unique.push_back(std::move(controller));
    }
    // Counts as a pop, for the slide direction, when the new top is already in the stack but is
    // not the current top: A, B, C set to A, B slides as a pop.
    const bool popping =
        !unique.empty() && contains(m_stack, unique.back()) && unique.back() != topViewController();
    changeStack(std::move(unique), animated, popping);
}

void NavigationController::pushViewController(const ViewControllerPtr& controller, bool animated) {
    // Refuses null, a controller already in the stack, and one that has a parent or is presented.
    if (!controller || contains(m_stack, controller) || controller->parent() ||
        controller->presentingViewController())
        return;
    auto stack = m_stack;
    stack.push_back(controller);
    changeStack(std::move(stack), animated, false);
}

ViewControllerPtr NavigationController::popViewController(bool animated) {
    // The root is never popped.
    if (m_stack.size() < 2)
        return nullptr;
    auto popped = m_stack.back();
    auto stack = m_stack;
    stack.pop_back();
    changeStack(std::move(stack), animated, true);
    return popped;
}

std::vector<ViewControllerPtr> NavigationController::popToRootViewController(bool animated) {
    if (m_stack.empty())
        return {};
    return popToViewController(m_stack.front(), animated);
}

std::vector<ViewControllerPtr>
NavigationController::popToViewController(const ViewControllerPtr& controller, bool animated) {
    auto at = std::find(m_stack.begin(), m_stack.end(), controller);
    // Nothing is popped when the controller is not in the stack or is already the top.
    if (at == m_stack.end() || at + 1 == m_stack.end())
        return {};
    std::vector<ViewControllerPtr> popped(at + 1, m_stack.end());
    changeStack(std::vector<ViewControllerPtr>(m_stack.begin(), at + 1), animated, true);
    return popped;
}

void NavigationController::changeStack(std::vector<ViewControllerPtr> stack, bool animated,
                                       bool popping) {
    // Any running transition completes first, so at most one exists; its animation's completion
    // then sees a different m_transition and does nothing.
    finishTransition();
    auto transition = std::make_shared<Transition>();
    transition->oldTop = topViewController();
    transition->newTop = stack.empty() ? nullptr : stack.back();
    for (const auto& controller : stack) {
        if (!contains(m_stack, controller))
            transition->added.push_back(controller);
    }
    for (const auto& controller : m_stack) {
        if (!contains(stack, controller))
            transition->removed.push_back(controller);
    }
    // Containment is split: addChild and willMove(nullptr) happen now, didMove and
    // removeFromParent in finishTransition once views have moved.
    for (const auto& controller : transition->added)
        addChild(controller);
    for (const auto& controller : transition->removed)
        controller->willMove(nullptr);
    m_stack = std::move(stack);
    if (m_bar) {
        std::vector<std::shared_ptr<NavigationItem>> items;
        for (const auto& controller : m_stack)
            items.push_back(controller->navigationItem());
        m_bar->setItems(std::move(items));
    }
    auto view = viewIfLoaded();
    // Off screen, no appearance calls are sent and nothing animates.
    transition->onScreen = view && (appearanceState() == AppearanceState::appeared ||
                                    appearanceState() == AppearanceState::appearing);
    transition->animated = animated && transition->onScreen;
    m_transition = transition;
    const auto& oldTop = transition->oldTop;
    const auto& newTop = transition->newTop;
    // The same top (only lower entries changed) finishes at once with no appearance calls or view
    // changes.
    if (oldTop == newTop) {
        finishTransition();
        return;
    }
    if (transition->onScreen) {
        if (oldTop)
            oldTop->beginAppearanceTransition(false, transition->animated);
        if (newTop)
            newTop->beginAppearanceTransition(true, transition->animated);
    }
    if (newTop) {
        if (auto d = delegate())
            d->willShow(*this, *newTop, transition->animated);
    }
    if (view && newTop) {
        const auto& newView = newTop->view();
        view->insertSubviewBelow(newView, m_bar);
        // Placed outside any enclosing animation, so the new view does not animate into its
        // starting frame.
        performWithoutAnimation([&] { newView->setFrame(contentFrame()); });
    }
    auto oldView = oldTop ? oldTop->viewIfLoaded() : nullptr;
    // An immediate swap when not animating, when there is no old view or no new top, or when the
    // old view is not in this container.
    if (!transition->animated || !oldView || !newTop || oldView->superview() != view) {
        finishTransition();
        return;
    }
    const auto& newView = newTop->view();
    const Rect content = contentFrame();
    const double width = content.width();
    auto shifted = [&](double dx) {
        return Rect{{content.origin.x + dx, content.origin.y}, content.size};
    };
    performWithoutAnimation([&] {
        // Push: the new view starts one width right and the old slides a third left. Pop: the old
        // view goes on top and slides fully right while the new comes in from a third left. With
        // width 375 a push starts at 375 and ends the old at -125.
        if (popping) {
            view->insertSubviewAbove(oldView, newView);
            newView->setFrame(shifted(-width / 3));
        } else {
            newView->setFrame(shifted(width));
        }
    });
    const auto weak = foundation::weakSelf(this);
    animate(
        defaultTransitionDuration,
        [&] {
            newView->setFrame(content);
            oldView->setFrame(popping ? shifted(width) : shifted(-width / 3));
        },
        [weak, transition](bool) {
            auto self = weak.lock();
            // Only the transition still current finishes; a later stack change has already
            // finished this one.
            if (self && self->m_transition == transition)
                self->finishTransition();
        });
}

void NavigationController::finishTransition() {
    // Cleared before any callback, so a stack change made from a callback starts anew instead of
    // finishing this transition twice.
    auto transition = std::move(m_transition);
    m_transition = nullptr;
    if (!transition)
        return;
    // Keeps the controller alive through the callbacks and is the parent passed to didMove.
    auto self = foundation::strongSelf(this);
    const auto& oldTop = transition->oldTop;
    const auto& newTop = transition->newTop;
    if (oldTop != newTop) {
        if (auto oldView = oldTop ? oldTop->viewIfLoaded() : nullptr) {
            // The old view leaves the hierarchy and is reset to the content frame, so it is placed
            // correctly if it becomes top again.
            oldView->removeFromSuperview();
            performWithoutAnimation([&] { oldView->setFrame(contentFrame()); });
        }
        if (auto newView = newTop ? newTop->viewIfLoaded() : nullptr)
            performWithoutAnimation([&] { newView->setFrame(contentFrame()); });
        // End calls pair with the begin calls changeStack sent, which happen only when on screen.
        if (transition->onScreen) {
            if (oldTop)
                oldTop->endAppearanceTransition();
            if (newTop)
                newTop->endAppearanceTransition();
        }
    }
    for (const auto& controller : transition->added)
        controller->didMove(self);
    for (const auto& controller : transition->removed)
        controller->removeFromParent();
    // didShow fires only when the top actually changed, matching willShow.
    if (newTop && oldTop != newTop) {
        if (auto d = delegate())
            d->didShow(*this, *newTop, transition->animated);
    }
}

} // namespace ui
