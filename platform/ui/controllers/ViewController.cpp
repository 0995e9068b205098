//===- platform/ui/controllers/ViewController.cpp - Screens and their life cycle -===//
#include "platform/ui/controllers/ViewController.h"

#include "platform/foundation/Console.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/controllers/PresentationController.h"
#include "platform/ui/controllers/Transitioning.h"
#include "platform/ui/views/View.h"

#include <algorithm>
#include <typeinfo>

namespace ui {

namespace {

// The presenter's view of a full-screen presentation leaves the window while covered;
// the container remembers where it stood.
class TransitionContainerView : public View {
public:
    // Held weakly, so the container never keeps its presentation controller alive; once that
    // controller is gone, layoutSubviews skips its hooks and only lays out.
    explicit TransitionContainerView(std::weak_ptr<PresentationController> controller)
        : m_controller(std::move(controller)) {}

    // Wraps the ordinary layout in the presentation controller's will/did hooks, so it can set
    // frames before the subviews are laid out and react after.
    void layoutSubviews() override {
        auto controller = m_controller.lock();
        if (controller)
            controller->containerViewWillLayoutSubviews();
        View::layoutSubviews();
        if (controller)
            controller->containerViewDidLayoutSubviews();
    }

    // Takes the presenter's view out of its superview and records the superview and the view's
    // index among its siblings, so putBack can restore the same stacking. For example,
    // [background, presenter, overlay] records index 1. A view with no superview is left alone and
    // nothing is recorded.
    void takeAway(const std::shared_ptr<View>& presenterView) {
        auto superview = presenterView->superview();
        if (!superview)
            return;
        const auto& siblings = superview->subviews();
        m_presenterIndex = static_cast<std::size_t>(
            std::find(siblings.begin(), siblings.end(), presenterView) - siblings.begin());
        m_presenterSuperview = superview;
        m_presenterView = presenterView;
        presenterView->removeFromSuperview();
    }

    // Reinserts the view at the recorded index, but only while both the view and its former
    // superview still exist and the view has not been placed anywhere else meanwhile. The view
    // link is cleared either way, so a second call does nothing.
    void putBack() {
        auto view = m_presenterView.lock();
        auto superview = m_presenterSuperview.lock();
        if (view && superview && !view->superview())
            superview->insertSubview(view, m_presenterIndex);
        m_presenterView.reset();
    }

private:
    std::weak_ptr<PresentationController> m_controller;
    std::weak_ptr<View> m_presenterView;
    std::weak_ptr<View> m_presenterSuperview;
    std::size_t m_presenterIndex = 0;
};

// Asks for the presenter's view to be removed. presentNow and dismissPresentedNow then send the
// presenter disappearing and appearing callbacks, and move its view out of the window and back.
class FullScreenPresentationController : public PresentationController {
public:
    using PresentationController::PresentationController;
    bool shouldRemovePresentersView() const override { return true; }
};

// The phone's default sheet: below the status bar, the presenter visible above it.
class SheetPresentationController : public PresentationController {
public:
    using PresentationController::PresentationController;
    // Starts 10 points below the container's top safe-area inset and spans the full width and the
    // remaining height, clamped at zero. For example, bounds of 390×844 with a top inset of 47
    // give a top of 57 and the rect (0, 57, 390, 787). With no container the result is an empty
    // rect.
    graphics::Rect frameOfPresentedViewInContainerView() const override {
        auto container = containerView();
        if (!container)
            return {};
        const double top = container->safeAreaInsets().top + 10;
        const Rect bounds = container->bounds();
        return Rect::make(0, top, bounds.width(), std::max(0.0, bounds.height() - top));
    }
};

// Names a controller in console messages by its storyboard identifier. When the identifier is
// empty, it uses the implementation-defined name from typeid.
std::string describe(const ViewController& controller) {
    const std::string& id = controller.storyboardIdentifier();
    return id.empty() ? std::string(typeid(controller).name()) : id;
}

} // namespace

// Sets PresentationController fields from ViewController code. attach runs once the container is
// in the window. setPresenting fills in the presenter of the reused popover controller, which was
// made without one.
struct Presentation {
    static void attach(PresentationController& controller, const std::shared_ptr<View>& container) {
        controller.m_container = container;
    }
    static void setPresenting(PresentationController& controller,
                              const std::shared_ptr<ViewController>& presenting) {
        controller.m_presenting = presenting;
    }
};

// A navigation item exists from construction, so setTitle can forward to it at once.
ViewController::ViewController() : m_navigationItem(std::make_shared<NavigationItem>()) {
}

ViewController::~ViewController() = default;

// m_loadingView guards against re-entry: a loadView that reads view() gets the current, possibly
// null, view instead of recursing. If loadView sets nothing, a plain screen-sized view is used.
// viewDidLoad runs after the flag is cleared, so it may call view() freely. It runs once, because
// m_view is non-null afterwards.
const std::shared_ptr<View>& ViewController::view() {
    if (!m_view && !m_loadingView) {
        m_loadingView = true;
        loadView();
        if (!m_view)
            setView(std::make_shared<View>(Screen::main().bounds()));
        m_loadingView = false;
        viewDidLoad();
    }
    return m_view;
}

void ViewController::loadViewIfNeeded() {
    view();
}

// The old view's listener is cleared only when it is still this controller, so a view another
// controller has taken over keeps that controller as its listener. The new view reports its
// layouts to this controller through a weak link.
void ViewController::setView(std::shared_ptr<View> view) {
    if (m_view && m_view->layoutListener().get() == this)
        m_view->setLayoutListener({});
    m_view = std::move(view);
    if (m_view)
        m_view->setLayoutListener(weak_from_this());
}

// A storyboard builder wins when one is set. Otherwise the view is a white view with the main
// screen's bounds.
void ViewController::loadView() {
    if (m_viewBuilder) {
        setView(m_viewBuilder(*this));
        return;
    }
    auto view = std::make_shared<View>(Screen::main().bounds());
    view->setBackgroundColor(graphics::Color::white());
    setView(std::move(view));
}

// Each direction is idempotent: "will appear" while appearing or appeared is ignored, and likewise
// for disappearing. The view is loaded before viewWillAppear so the callback can use it. The
// animated flag is saved for the matching "did" call. The children on screen get the same call
// after this controller does.
void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    if (appearing) {
        if (m_appearance == AppearanceState::appearing || m_appearance == AppearanceState::appeared)
            return;
        loadViewIfNeeded();
        m_appearance = AppearanceState::appearing;
        m_appearanceAnimated = animated;
        viewWillAppear(animated);
    } else {
        if (m_appearance == AppearanceState::disappearing ||
            m_appearance == AppearanceState::disappeared)
            return;
        m_appearance = AppearanceState::disappearing;
        m_appearanceAnimated = animated;
        viewWillDisappear(animated);
    }
    for (const auto& child : childrenForAppearance())
        child->beginAppearanceTransition(appearing, animated);
}

// Only finishes a transition that was begun. From appeared or disappeared it returns without
// calling anything, and the children are not touched. It passes on the animated flag that begin
// stored.
void ViewController::endAppearanceTransition() {
    if (m_appearance == AppearanceState::appearing) {
        m_appearance = AppearanceState::appeared;
        viewDidAppear(m_appearanceAnimated);
    } else if (m_appearance == AppearanceState::disappearing) {
        m_appearance = AppearanceState::disappeared;
        viewDidDisappear(m_appearanceAnimated);
    } else {
        return;
    }
    for (const auto& child : childrenForAppearance())
        child->endAppearanceTransition();
}

// Keeps the children whose views are loaded and lie inside this controller's view. A child with no
// loaded view, or whose view sits elsewhere, gets no appearance calls. A controller without a view
// forwards to none.
std::vector<std::shared_ptr<ViewController>> ViewController::childrenForAppearance() const {
    std::vector<std::shared_ptr<ViewController>> answer;
    if (!m_view)
        return answer;
    for (const auto& child : m_children) {
        auto view = child->viewIfLoaded();
        if (view && view->isDescendant(*m_view))
            answer.push_back(child);
    }
    return answer;
}

void ViewController::setTitle(std::string title) {
    m_title = title;
    m_navigationItem->setTitle(std::move(title));
}

// Null, this controller itself and a child already here are ignored. willMove runs before the
// child leaves its former parent.
void ViewController::addChild(const std::shared_ptr<ViewController>& child) {
    if (!child || child.get() == this || child->parent().get() == this)
        return;
    // The former parent may hold the last strong reference to the child; this copy keeps it alive
    // across the erase.
    auto keepAlive = child;
    child->willMove(shared_from_this());
    if (auto former = child->parent())
        std::erase(former->m_children, child);
    m_children.push_back(child);
    child->m_parent = weak_from_this();
}

void ViewController::removeFromParent() {
    auto parent = m_parent.lock();
    if (!parent)
        return;
    // Erasing from the parent may drop the last strong reference to this controller while the
    // method is still running. This copy keeps it alive through didMove.
    auto keepAlive = shared_from_this();
    std::erase(parent->m_children, keepAlive);
    m_parent.reset();
    didMove(nullptr);
}

// Each container answers for its children through navigationControllerForChildren. The base
// forwards the question to its own parent, so the nearest container that overrides it decides.
// With no parent the result is null.
std::shared_ptr<NavigationController> ViewController::navigationController() const {
    const auto container = parent();
    return container ? container->navigationControllerForChildren() : nullptr;
}

std::shared_ptr<NavigationController> ViewController::navigationControllerForChildren() const {
    return navigationController();
}

// Traits come from the parent, else the presenter (for the top of a presented tree), else the
// screen; only the interface style can be overridden locally. For example, a presented controller
// whose presenter is dark reads dark, unless it sets light on itself.
TraitCollection ViewController::traitCollection() const {
    TraitCollection traits;
    if (auto p = parent())
        traits = p->traitCollection();
    else if (auto presenting = presentingViewController())
        traits = presenting->traitCollection();
    else
        traits = Screen::main().traitCollection();
    if (m_overrideStyle != UserInterfaceStyle::unspecified)
        traits.userInterfaceStyle = m_overrideStyle;
    return traits;
}

void ViewController::setModalPresentationStyle(ModalPresentationStyle style) {
    m_presentationStyle = style;
}

// Made lazily, with this controller as the presented one and no presenter; presentNow fills the
// presenter in. Changing the style to another value returns null, but the object made earlier is
// kept.
std::shared_ptr<PopoverPresentationController> ViewController::popoverPresentationController() {
    if (m_presentationStyle != ModalPresentationStyle::popover)
        return nullptr;
    if (!m_popover)
        m_popover = std::make_shared<PopoverPresentationController>(shared_from_this(), nullptr);
    return m_popover;
}

// The root of the parent chain. Presentations and dismissals run there, so a screen inside a stack
// presents from its outermost container.
std::shared_ptr<ViewController> ViewController::presentationContext() {
    auto context = shared_from_this();
    while (auto p = context->parent())
        context = p;
    return context;
}

// Queued in first-in, first-out order; transitionEnded drains the queue.
void ViewController::runAfterTransition(std::function<void(ViewController&)> work) {
    m_afterTransition.push_back(std::move(work));
}

// Order matters. The window is laid out first so final frames settle. Then the caller's completion
// runs, then the animator is told, and only then is the running flag cleared.
void ViewController::transitionEnded(const std::shared_ptr<Window>& window, bool finished,
                                     const Completion& completion,
                                     const std::shared_ptr<AnimatedTransitioning>& animator) {
    if (window)
        window->layoutIfNeeded();
    if (completion)
        completion();
    if (animator)
        animator->animationEnded(finished);
    m_transitionRunning = false;
    // Queued work may drop other references to this controller; this copy keeps it alive while the
    // queue drains.
    auto keepAlive = shared_from_this();
    // Draining stops as soon as queued work starts a new transition, which sets the flag again.
    // The rest of the queue then waits for that transition's end.
    while (!m_transitionRunning && !m_afterTransition.empty()) {
        auto work = std::move(m_afterTransition.front());
        m_afterTransition.erase(m_afterTransition.begin());
        work(*this);
    }
}

// A null controller is ignored silently. While the context is busy, the request is queued with
// copies of the controller and the completion. Refusals are only checked when presentNow actually
// runs.
void ViewController::present(const std::shared_ptr<ViewController>& controller, bool animated,
                             Completion completion) {
    if (!controller)
        return;
    auto presenter = presentationContext();
    if (presenter->m_transitionRunning) {
        presenter->runAfterTransition([controller, animated, completion](ViewController& self) {
            self.presentNow(controller, animated, completion);
        });
        return;
    }
    presenter->presentNow(controller, animated, std::move(completion));
}

void ViewController::presentNow(const std::shared_ptr<ViewController>& controller, bool animated,
                                Completion completion) {
    if (m_presented) {
        foundation::consolePrint("Attempt to present " + describe(*controller) + " on " +
                                 describe(*this) + " which is already presenting " +
                                 describe(*m_presented));
        return;
    }
    if (controller->presentingViewController() || controller->parent() ||
        controller.get() == this) {
        foundation::consolePrint("Attempt to present " + describe(*controller) +
                                 " which is already presented or has a parent");
        return;
    }
    // The container covers this window, so a presenter outside any window cannot present.
    auto window = m_view ? m_view->window() : nullptr;
    if (!window) {
        foundation::consolePrint("Attempt to present " + describe(*controller) + " on " +
                                 describe(*this) + " whose view is not in the window hierarchy");
        return;
    }
    auto self = shared_from_this();
    auto delegate = controller->transitioningDelegate();
    std::shared_ptr<PresentationController> presentation;
    // Custom asks the delegate and falls back to the base presentation controller. Popover reuses
    // its lazily made controller. Full screen removes the presenter's view. Over-full-screen uses
    // the base controller, and automatic uses the sheet.
    switch (controller->m_presentationStyle) {
    case ModalPresentationStyle::custom:
        if (delegate)
            presentation = delegate->presentationController(controller, self);
        if (!presentation)
            presentation = std::make_shared<PresentationController>(controller, self);
        break;
    case ModalPresentationStyle::popover:
        // This call returns the lazily made controller here, since the style is popover.
        presentation = controller->popoverPresentationController();
        Presentation::setPresenting(*presentation, self);
        break;
    case ModalPresentationStyle::fullScreen:
        presentation = std::make_shared<FullScreenPresentationController>(controller, self);
        break;
    case ModalPresentationStyle::overFullScreen:
        presentation = std::make_shared<PresentationController>(controller, self);
        break;
    case ModalPresentationStyle::automatic:
        presentation = std::make_shared<SheetPresentationController>(controller, self);
        break;
    }
    controller->m_presentationController = presentation;
    m_presented = controller;
    controller->m_presenting = self;
    controller->m_beingPresented = true;
    // Set before any callback runs, so a present or dismiss issued from viewWillAppear and the
    // like is queued.
    m_transitionRunning = true;

    auto container = std::make_shared<TransitionContainerView>(presentation);
    container->setFrame(window->bounds());
    // The autoresizing mask lets the container follow the window's size after this.
    container->setAutoresizingMask(flexibleWidth | flexibleHeight);
    window->addSubview(container);
    // Attached after the container is in the window, so the presentation controller's frame
    // queries see the window's bounds.
    Presentation::attach(*presentation, container);
    controller->loadViewIfNeeded();

    // The will-begin hook runs first. Then the presented controller's viewWillAppear runs. Last
    // comes the presenter's viewWillDisappear, when its view is being removed.
    presentation->presentationTransitionWillBegin();
    const bool removesPresenter = presentation->shouldRemovePresentersView();
    controller->beginAppearanceTransition(true, animated);
    if (removesPresenter)
        beginAppearanceTransition(false, animated);

    std::shared_ptr<AnimatedTransitioning> animator;
    // An unanimated presentation gets no animator at all and takes the direct path below.
    if (animated) {
        if (delegate)
            animator = delegate->animationControllerForPresented(controller, self);
        if (!animator)
            animator = makeDefaultModalAnimator(true, false);
    }
    // On completion the order is: viewDidAppear, the presenter's viewDidDisappear, then removal of
    // its view. The view leaves only now, so it stays visible under the animation. The captures
    // keep every participant alive until the context completes.
    auto onComplete = [self, controller, presentation, container, removesPresenter, window,
                       animator, completion = std::move(completion)](bool finished) {
        controller->endAppearanceTransition();
        if (removesPresenter) {
            self->endAppearanceTransition();
            container->takeAway(self->m_view);
        }
        controller->m_beingPresented = false;
        presentation->presentationTransitionDidEnd(finished);
        self->transitionEnded(window, finished, completion, animator);
    };
    auto context = std::make_shared<TransitionContext>(container, self, controller, animated,
                                                       std::move(onComplete));
    // Animators read this frame to know where the presented view ends.
    context->setFinalFrame(*controller, presentation->frameOfPresentedViewInContainerView());
    if (animator) {
        animator->animateTransition(context);
        return;
    }
    // Adds the view at its final frame and completes synchronously, so every callback has run
    // before present returns.
    auto view = presentation->presentedView();
    container->addSubview(view);
    view->setFrame(context->finalFrame(*controller));
    context->completeTransition(true);
}

// A context that presents something dismisses that presentation. Otherwise its own presenter
// dismisses it. For example, a screen inside a presented navigation controller has that navigation
// controller as its context, which presents nothing, so the navigation controller's presenter
// dismisses it. With neither, nothing happens and the completion never runs.
void ViewController::dismiss(bool animated, Completion completion) {
    auto context = presentationContext();
    std::shared_ptr<ViewController> presenter;
    if (context->m_presented)
        presenter = context;
    else
        presenter = context->presentingViewController();
    if (!presenter)
        return;
    if (presenter->m_transitionRunning) {
        presenter->runAfterTransition([animated, completion](ViewController& self) {
            self.dismissPresentedNow(animated, completion);
        });
        return;
    }
    presenter->dismissPresentedNow(animated, std::move(completion));
}

void ViewController::dismissPresentedNow(bool animated, Completion completion) {
    auto presented = m_presented;
    if (!presented)
        return;
    // A presentation stacked above is dismissed first, without animation and recursively down the
    // chain. Only the presentation owned here animates.
    if (presented->m_presented)
        presented->dismissPresentedNow(false, {});
    auto self = shared_from_this();
    auto presentation = presented->m_presentationController;
    auto container =
        std::static_pointer_cast<TransitionContainerView>(presentation->containerView());
    m_transitionRunning = true;
    presented->m_beingDismissed = true;

    presentation->dismissalTransitionWillBegin();
    const bool removesPresenter = presentation->shouldRemovePresentersView();
    // The presenter's view returns to its former index before viewWillAppear, so it sits beneath
    // the presented view during the animation.
    if (removesPresenter && container)
        container->putBack();
    presented->beginAppearanceTransition(false, animated);
    if (removesPresenter)
        beginAppearanceTransition(true, animated);

    std::shared_ptr<AnimatedTransitioning> animator;
    if (animated) {
        if (auto delegate = presented->transitioningDelegate())
            animator = delegate->animationControllerForDismissed(presented);
        if (!animator)
            animator = makeDefaultModalAnimator(false, false);
    }
    // The presented view is removed only if it still lies inside the container. Clearing
    // m_presented drops the presenter's strong reference, so a dismissed controller nothing else
    // holds is released.
    auto onComplete = [self, presented, presentation, container, removesPresenter, animator,
                       completion = std::move(completion)](bool finished) {
        if (auto view = presented->viewIfLoaded();
            view && container && view->isDescendant(*container))
            view->removeFromSuperview();
        // The window is read before the container leaves it, so transitionEnded can lay out the
        // window the transition ran in.
        auto window = container ? container->window() : nullptr;
        if (container)
            container->removeFromSuperview();
        presented->endAppearanceTransition();
        if (removesPresenter)
            self->endAppearanceTransition();
        presentation->dismissalTransitionDidEnd(finished);
        presented->m_beingDismissed = false;
        presented->m_presentationController.reset();
        presented->m_presenting.reset();
        self->m_presented.reset();
        self->transitionEnded(window, finished, completion, animator);
    };
    auto context = std::make_shared<TransitionContext>(container, presented, self, animated,
                                                       std::move(onComplete));
    // Only an initial frame is recorded, the presented view's current one. The animator decides
    // where it goes.
    if (auto view = presented->viewIfLoaded())
        context->setInitialFrame(*presented, view->frame());
    if (animator) {
        animator->animateTransition(context);
        return;
    }
    // An unanimated dismissal completes synchronously, so every callback has run before dismiss
    // returns.
    context->completeTransition(true);
}

std::vector<ViewControllerPtr> ViewController::childrenInUnwindOrder() const {
    return m_children;
}

std::vector<ViewControllerPtr> ViewController::screensBelow(const ViewController&) const {
    return {};
}

bool ViewController::unwindTo(const ViewControllerPtr&) {
    return false;
}

// The search is depth-first in childrenInUnwindOrder, so a matching descendant wins over this
// controller. exclude skips the source itself.
ViewControllerPtr ViewController::findUnwindTarget(std::string_view action,
                                                   const ViewController* exclude) {
    for (const auto& child : childrenInUnwindOrder()) {
        if (auto found = child->findUnwindTarget(action, exclude))
            return found;
    }
    if (this != exclude && canPerformUnwindAction(action))
        return shared_from_this();
    return nullptr;
}

// First, climbing from the source through its parents, each container's screensBelow is searched,
// nearest first. Then the presenting chain is searched, one presentation context at a time.
bool ViewController::unwind(std::string_view action) {
    auto source = shared_from_this();
    ViewControllerPtr target;
    // First the screens below the source in the stacks it is in.
    for (auto current = source; current && !target; current = current->parent()) {
        const auto container = current->parent();
        if (!container)
            continue;
        for (const auto& below : container->screensBelow(*current)) {
            target = below->findUnwindTarget(action, source.get());
            if (target)
                break;
        }
    }
    // Then down the presenting chain.
    for (auto presenting = source->presentationContext()->presentingViewController();
         presenting && !target;
         presenting = presenting->presentationContext()->presentingViewController())
        target = presenting->findUnwindTarget(action, source.get());
    if (!target)
        return false;
    // The target's action runs before anything is taken away. Then the dismissal, which also takes
    // away stacked presentations, is started, animated.
    target->performUnwindAction(action, *source);
    auto context = target->presentationContext();
    if (context->presentedViewController())
        context->dismiss(true);
    // The nearest container that stacks the target's screen takes away what is above it.
    auto entry = target;
    // Climbs from the target through its parents, where entry is the child of the current
    // container that holds the target. It stops at the first container whose unwindTo takes
    // something away.
    for (auto container = entry->parent(); container && !container->unwindTo(entry);
         container = container->parent())
        entry = container;
    return true;
}

} // namespace ui
