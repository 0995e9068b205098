//===- platform/ui/controllers/ViewController.h - Screens and their life cycle -===//
//
// A view controller manages one screen's view tree. Its view is made on the
// first access of `view()`: `loadView` builds it (the storyboard scene's builder
// when the controller came from a storyboard, else a plain view the size of
// the main screen), then `viewDidLoad` runs once.
//
// Appearance. As a controller's view comes on screen and goes away the toolkit
// calls, in this order,
//     viewWillAppear(animated) ... viewDidAppear(animated)
//     viewWillDisappear(animated) ... viewDidDisappear(animated)
// through `beginAppearanceTransition` / `endAppearanceTransition`, which pass
// the calls on to the children that are on screen (`childrenForAppearance`).
// Containers that put a child's view on screen themselves call those two
// functions on it. Each pair runs once per transition: a second "will appear"
// for a controller already appearing is ignored.
//
// Presentation. `present` shows a controller modally above the outermost
// container of the caller (its presentation context); that controller is the
// presented controller's `presentingViewController`, and each presenter shows
// one presented controller at a time (a second `present` is refused with a
// console line). The presentation style decides who appears and disappears:
//     fullScreen      the presenter's view leaves the window; it gets
//                     viewWillDisappear/viewDidDisappear and, on dismissal,
//                     viewWillAppear/viewDidAppear;
//     overFullScreen, automatic (a sheet below the status bar), popover (a sheet
//     at the bottom on this phone-sized screen), custom (whatever the
//     presentation controller says; see PresentationController.h)
//                     the presenter stays on screen and gets no callbacks.
// The presented controller always gets the appearing calls on `present` and
// the disappearing ones on `dismiss`.
//
// Timing (the same for navigation, see NavigationController.h): an animated
// transition runs its animator on the animation clock; viewDidAppear,
// viewDidDisappear and the completion run when the clock reaches the end of
// the transition (0.3 s for the toolkit's own animations). An unanimated
// transition completes synchronously: every callback and the completion have
// run when `present` / `dismiss` returns. A present or dismiss asked for while
// the presenter's previous transition is still running waits for it to end.
//
// Ownership: a presenter holds its presented controller, a parent its
// children, a window its root controller; the links back (presenting, parent)
// are weak. A dismissed or removed controller that nothing else holds is
// released.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/app/Nib.h"
#include "platform/ui/controls/NavigationItem.h"
#include "platform/ui/views/View.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class AnimatedTransitioning;
class NavigationController;
class PopoverPresentationController;
class PresentationController;
class Storyboard;
class TransitioningDelegate;
class Window;

enum class UserInterfaceStyle { unspecified, light, dark };

// What a controller's content adapts to.
struct TraitCollection {
    UserInterfaceStyle userInterfaceStyle = UserInterfaceStyle::light;
    double displayScale = 3;
    friend bool operator==(const TraitCollection&, const TraitCollection&) = default;
};

enum class StatusBarStyle { defaultStyle, lightContent, darkContent };

enum class ModalPresentationStyle { automatic, fullScreen, overFullScreen, custom, popover };

enum class AppearanceState { disappeared, appearing, appeared, disappearing };

class ViewController : public OutletOwner,
                       public ViewLayoutListener,
                       public std::enable_shared_from_this<ViewController> {
public:
    using Completion = std::function<void()>;

    ViewController();
    ~ViewController() override;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // --- The view ---
    // Loads the view on first use.
    const std::shared_ptr<View>& view();
    std::shared_ptr<View> viewIfLoaded() const { return m_view; }
    bool isViewLoaded() const { return m_view != nullptr; }
    void loadViewIfNeeded();
    // Gives the controller a view without loading one (viewDidLoad does not run); the
    // controller then hears of the view's layouts.
    void setView(std::shared_ptr<View> view);

    // Builds the view; the default asks the storyboard scene's builder, else makes a
    // plain view the size of the main screen. Overrides set the view with setView.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    // Around each layout of the view: before its constraints are solved (changes made
    // here count for this pass) and after its layoutSubviews.
    void viewWillLayoutSubviews() override {}
    void viewDidLayoutSubviews() override {}

    // --- Appearance ---
    AppearanceState appearanceState() const { return m_appearance; }
    // Runs viewWillAppear (appearing) or viewWillDisappear, here and on the
    // children on screen.
    void beginAppearanceTransition(bool appearing, bool animated);
    // Runs the matching viewDidAppear / viewDidDisappear, here and on those children.
    void endAppearanceTransition();

    // --- Identity ---
    const std::string& title() const { return m_title; }
    // Also the navigation item's title.
    void setTitle(std::string title);
    const std::shared_ptr<NavigationItem>& navigationItem() const { return m_navigationItem; }
    // The storyboard the controller was instantiated from, and its identifier there.
    std::shared_ptr<Storyboard> storyboard() const { return m_storyboard.lock(); }
    const std::string& storyboardIdentifier() const { return m_storyboardIdentifier; }

    // --- Containment ---
    std::shared_ptr<ViewController> parent() const { return m_parent.lock(); }
    const std::vector<std::shared_ptr<ViewController>>& children() const { return m_children; }
    // Calls child->willMove(this) (it leaves its former parent first); the caller adds
    // the child's view and then calls child->didMove(this).
    void addChild(const std::shared_ptr<ViewController>& child);
    // Leaves the parent and calls didMove(nullptr); callers call willMove(nullptr) first
    // and remove the view themselves.
    void removeFromParent();
    virtual void willMove(const std::shared_ptr<ViewController>& /*parent*/) {}
    virtual void didMove(const std::shared_ptr<ViewController>& /*parent*/) {}
    // The nearest navigation controller among the ancestors, or null.
    std::shared_ptr<NavigationController> navigationController() const;

    // --- Traits and status bar ---
    // The override when set, else the parent's, else the presenter's, else the screen's.
    TraitCollection traitCollection() const;
    UserInterfaceStyle overrideUserInterfaceStyle() const { return m_overrideStyle; }
    void setOverrideUserInterfaceStyle(UserInterfaceStyle style) { m_overrideStyle = style; }
    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::defaultStyle; }
    // A presented controller that captures the status bar decides its style.
    bool modalPresentationCapturesStatusBarAppearance() const { return m_capturesStatusBar; }
    void setModalPresentationCapturesStatusBarAppearance(bool captures) {
        m_capturesStatusBar = captures;
    }

    // --- Presentation ---
    ModalPresentationStyle modalPresentationStyle() const { return m_presentationStyle; }
    void setModalPresentationStyle(ModalPresentationStyle style);
    // Held weakly: the owner of the delegate keeps it.
    std::shared_ptr<TransitioningDelegate> transitioningDelegate() const {
        return m_transitioningDelegate.lock();
    }
    void setTransitioningDelegate(std::weak_ptr<TransitioningDelegate> delegate) {
        m_transitioningDelegate = std::move(delegate);
    }
    // Presents `controller` modally (see the file comment). Refused, with a console line
    // and without the completion, when the presenter already presents one, when
    // `controller` is already presented, or when the presenter's view is in no window.
    void present(const std::shared_ptr<ViewController>& controller, bool animated,
                 Completion completion = {});
    // Dismisses the controller this one (or its outermost container) presents, or else
    // the presented controller this one is (or is inside), with everything above it.
    void dismiss(bool animated, Completion completion = {});
    std::shared_ptr<ViewController> presentedViewController() const { return m_presented; }
    std::shared_ptr<ViewController> presentingViewController() const { return m_presenting.lock(); }
    bool isBeingPresented() const { return m_beingPresented; }
    bool isBeingDismissed() const { return m_beingDismissed; }
    // The controller managing this one's presentation while it is presented.
    std::shared_ptr<PresentationController> presentationController() const {
        return m_presentationController;
    }
    // Made on first use for the popover style (alerts' action sheets and the share sheet
    // use it); null for the other styles.
    std::shared_ptr<PopoverPresentationController> popoverPresentationController();

    // --- Unwinding ---
    // Whether this controller answers the unwind action (for example "unwindToHome:").
    virtual bool canPerformUnwindAction(std::string_view /*action*/) const { return false; }
    // Runs before the screens above this one are taken away.
    virtual void performUnwindAction(std::string_view /*action*/, ViewController& /*source*/) {}
    // Finds the nearest controller below this one (down the navigation stacks and the
    // presenting chain) that answers `action`, calls its performUnwindAction, then takes
    // away everything above it (dismissals and pops, animated). Answers whether a target
    // was found.
    bool unwind(std::string_view action);

protected:
    // The children whose appearance follows this controller's: by default those whose
    // views are inside this controller's view.
    virtual std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const;

    // --- What a container that stacks its children (navigation) tells the base ---
    // The navigation controller the children of this one are in: this one's own.
    virtual std::shared_ptr<NavigationController> navigationControllerForChildren() const;
    // The children in the order unwinding searches them: as added by default.
    virtual std::vector<std::shared_ptr<ViewController>> childrenInUnwindOrder() const;
    // The screens this container shows below `child`, nearest first, which unwinding
    // from inside `child` searches before the presenting chain; none by default.
    virtual std::vector<std::shared_ptr<ViewController>>
    screensBelow(const ViewController& child) const;
    // Takes away what this container shows above `child` at the end of an unwind;
    // false (nothing done) by default.
    virtual bool unwindTo(const std::shared_ptr<ViewController>& child);

private:
    friend class Storyboard;
    friend class NavigationController;
    friend struct Presentation;

    // The first controller of this subtree other than `exclude` that answers `action`.
    std::shared_ptr<ViewController> findUnwindTarget(std::string_view action,
                                                     const ViewController* exclude);
    void presentNow(const std::shared_ptr<ViewController>& controller, bool animated,
                    Completion completion);
    void dismissPresentedNow(bool animated, Completion completion);
    // The outermost container: where presentations start.
    std::shared_ptr<ViewController> presentationContext();
    // Work that waits for the running transition; it is handed this controller
    // rather than holding it, so a transition that never ends (the window
    // closed in the middle of it) leaves no cycle behind.
    void runAfterTransition(std::function<void(ViewController&)> work);
    // The last step of a presentation or dismissal: lays out the window (when there is
    // one), tells the caller and the animator, then runs the work that waited for it.
    void transitionEnded(const std::shared_ptr<Window>& window, bool finished,
                         const Completion& completion,
                         const std::shared_ptr<AnimatedTransitioning>& animator);

    std::shared_ptr<View> m_view;
    bool m_loadingView = false;
    std::function<std::shared_ptr<View>(ViewController&)> m_viewBuilder;
    AppearanceState m_appearance = AppearanceState::disappeared;
    bool m_appearanceAnimated = false;
    std::string m_title;
    std::shared_ptr<NavigationItem> m_navigationItem;
    std::weak_ptr<Storyboard> m_storyboard;
    std::string m_storyboardIdentifier;

    std::weak_ptr<ViewController> m_parent;
    std::vector<std::shared_ptr<ViewController>> m_children;

    UserInterfaceStyle m_overrideStyle = UserInterfaceStyle::unspecified;
    bool m_capturesStatusBar = false;

    ModalPresentationStyle m_presentationStyle = ModalPresentationStyle::automatic;
    std::weak_ptr<TransitioningDelegate> m_transitioningDelegate;
    std::shared_ptr<ViewController> m_presented;
    std::weak_ptr<ViewController> m_presenting;
    std::shared_ptr<PresentationController> m_presentationController;
    std::shared_ptr<PopoverPresentationController> m_popover;
    bool m_beingPresented = false;
    bool m_beingDismissed = false;
    // A presentation or dismissal from this presenter is running; work asked for
    // meanwhile waits here.
    bool m_transitionRunning = false;
    std::vector<std::function<void(ViewController&)>> m_afterTransition;
};

using ViewControllerPtr = std::shared_ptr<ViewController>;

} // namespace ui
