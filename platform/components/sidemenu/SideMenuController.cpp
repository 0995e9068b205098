/*
 * Hosts a content controller over a menu controller, sliding the content right by the menu width
 * to uncover the menu beneath. A dimming view lies over the content. Tapping or panning it, or
 * panning the menu, closes the menu, and a pan from the left edge opens it. While a finger drives
 * the slide, m_tracking keeps layout from moving the content. moveMenu ends each slide with a
 * completion that acts only for the newest move, and the menu gets appearance calls only while the
 * container itself is appearing or appeared.
 */
#include "platform/components/sidemenu/SideMenuController.h"

#include "platform/foundation/SelfPointers.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/gestures/PanGestureRecognizer.h"
#include "platform/ui/gestures/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace components {

namespace {

// The dimming alpha when the menu is fully out. It scales linearly with the content's offset.
constexpr double dimmingAlpha = 0.4;

} // namespace

// Lets the reveal pan begin only from the left edge, and alongside the edge pan
// of a content stack that has nothing to go back to.
class SideMenuController::RevealPanDelegate final : public ui::GestureRecognizerDelegate {
public:
    // Holds the container weakly; once the container is gone, no reveal pan may begin.
    explicit RevealPanDelegate(std::weak_ptr<SideMenuController> container)
        : m_container(std::move(container)) {}
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override {
        const auto container = m_container.lock();
        return container &&
               container->mayBeginRevealPan(static_cast<ui::PanGestureRecognizer&>(recognizer));
    }
    // Always true, so the reveal pan can run alongside other recognizers such as a navigation
    // stack's edge pan.
    bool shouldRecognizeSimultaneously(ui::GestureRecognizer&, ui::GestureRecognizer&) override {
        return true;
    }

private:
    std::weak_ptr<SideMenuController> m_container;
};

// One set of preferences shared by every side menu, created on first use.
SideMenuController::Preferences& SideMenuController::preferences() {
    static Preferences shared;
    return shared;
}

SideMenuController::SideMenuController(std::shared_ptr<ui::ViewController> contentViewController,
                                       std::shared_ptr<ui::ViewController> menuViewController)
    : m_content(std::move(contentViewController)), m_menu(std::move(menuViewController)) {
}

void SideMenuController::loadView() {
    // Frames are recomputed from the bounds during layout, so this size only holds until the first
    // layout pass.
    auto view = std::make_shared<ui::View>(graphics::Rect::make(0, 0, 390, 844));
    view->setBackgroundColor(graphics::Color::black());
    view->setClipsToBounds(true);
    setView(view);

    // The menu goes in first and hidden, then the content above it. The dimming view is added
    // last, so it covers the content.
    install(m_menu);
    m_menu->view()->setHidden(true);
    install(m_content);

    m_dimming = std::make_shared<ui::View>();
    m_dimming->setBackgroundColor(graphics::Color::black());
    m_dimming->setAlpha(0);
    m_dimming->setHidden(true);
    m_dimming->setAccessibilityIdentifier("SideMenu.Dimming");
    view->addSubview(m_dimming);

    const std::weak_ptr<const void> self = weak_from_this();
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget(self, [this](ui::GestureRecognizer&) { hideMenu(true); });
    m_dimming->addGestureRecognizer(tap);
    auto pan = std::make_shared<ui::PanGestureRecognizer>();
    pan->addTarget(self, [this](ui::GestureRecognizer& recognizer) {
        handleClosingPan(static_cast<ui::PanGestureRecognizer&>(recognizer));
    });
    m_dimming->addGestureRecognizer(pan);
    // A second closing pan on the menu view lets a drag that starts on the menu close it too.
    auto menuPan = std::make_shared<ui::PanGestureRecognizer>();
    menuPan->addTarget(self, [this](ui::GestureRecognizer& recognizer) {
        handleClosingPan(static_cast<ui::PanGestureRecognizer&>(recognizer));
    });
    m_menu->view()->addGestureRecognizer(menuPan);

    m_revealPan = std::make_shared<ui::PanGestureRecognizer>();
    m_revealPan->setMaximumNumberOfTouches(1);
    m_revealPan->addTarget(self, [this](ui::GestureRecognizer& recognizer) {
        handleRevealPan(static_cast<ui::PanGestureRecognizer&>(recognizer));
    });
    // m_revealPanDelegate keeps the delegate alive as a member of the controller.
    m_revealPanDelegate = std::make_shared<RevealPanDelegate>(foundation::strongSelf(this));
    m_revealPan->setDelegate(m_revealPanDelegate);
    view->addGestureRecognizer(m_revealPan);
}

void SideMenuController::install(const std::shared_ptr<ui::ViewController>& child) {
    if (!child)
        return;
    addChild(child);
    const auto& childView = child->view();
    childView->setAutoresizingMask(ui::autoresizingNone);
    // The menu always goes to the bottom. Content installed after the dimming view exists goes
    // just below it, so replaced content is still covered.
    if (child == m_menu)
        view()->insertSubview(childView, 0);
    else if (m_dimming && m_dimming->superview())
        view()->insertSubviewBelow(childView, m_dimming);
    else
        view()->addSubview(childView);
    child->didMove(shared_from_this());
}

// While on screen, the removal and the insertion are each wrapped in appearance transitions, so
// the old content gets disappearance calls and the new one appearance calls. Before the view
// loads, only m_content changes, and loadView installs it later.
void SideMenuController::setContentViewController(std::shared_ptr<ui::ViewController> controller) {
    if (controller == m_content)
        return;
    const bool onScreen = appearanceState() == ui::AppearanceState::appeared;
    if (m_content) {
        if (onScreen)
            m_content->beginAppearanceTransition(false, false);
        m_content->willMove(nullptr);
        m_content->view()->removeFromSuperview();
        m_content->removeFromParent();
        if (onScreen)
            m_content->endAppearanceTransition();
    }
    m_content = std::move(controller);
    // A null controller leaves the container with no content.
    if (!isViewLoaded() || !m_content)
        return;
    if (onScreen)
        m_content->beginAppearanceTransition(true, false);
    install(m_content);
    view()->setNeedsLayout();
    if (onScreen)
        m_content->endAppearanceTransition();
}

// The menu joins appearance forwarding only while it is revealed.
std::vector<std::shared_ptr<ui::ViewController>> SideMenuController::childrenForAppearance() const {
    std::vector<std::shared_ptr<ui::ViewController>> answer;
    if (m_content)
        answer.push_back(m_content);
    if (m_menu && m_revealed)
        answer.push_back(m_menu);
    return answer;
}

void SideMenuController::viewWillLayoutSubviews() {
    const auto bounds = view()->bounds();
    const double width = preferences().menuWidth;
    const auto menuFrame = graphics::Rect::make(0, 0, width, bounds.height());
    if (m_menu && m_menu->view()->frame() != menuFrame)
        m_menu->view()->setFrame(menuFrame);
    // During a finger drag the content stays where the pan put it. Otherwise it sits at 0 or at
    // the menu width.
    if (!m_tracking)
        placeContent(m_revealed ? width : 0);
}

// Gives the dimming view the content's frame and an alpha that follows the offset. For example,
// with a menu width of 280 and an offset of 140, alpha is 0.4 × 0.5 = 0.2, and any offset past the
// width stays at 0.4.
void SideMenuController::placeContent(double offset) {
    const auto bounds = view()->bounds();
    const auto frame = graphics::Rect::make(offset, 0, bounds.width(), bounds.height());
    // At least 1, so a zero menu width cannot divide by zero.
    const double width = std::max(1.0, preferences().menuWidth);
    const double alpha = dimmingAlpha * std::clamp(offset / width, 0.0, 1.0);
    // Setting a value, even the same one, outside an animation stops a running
    // slide: layout passes during a slide must leave the views alone.
    if (m_content && m_content->view()->frame() != frame)
        m_content->view()->setFrame(frame);
    if (m_dimming->frame() != frame)
        m_dimming->setFrame(frame);
    if (m_dimming->alpha() != alpha)
        m_dimming->setAlpha(alpha);
}

bool SideMenuController::menuAppearanceFollowsContainer() const {
    return appearanceState() == ui::AppearanceState::appeared ||
           appearanceState() == ui::AppearanceState::appearing;
}

void SideMenuController::revealMenu(bool animated, Completion completion) {
    moveMenu(true, animated, std::move(completion));
}

void SideMenuController::hideMenu(bool animated, Completion completion) {
    moveMenu(false, animated, std::move(completion));
}

void SideMenuController::moveMenu(bool reveal, bool animated, Completion completion) {
    // Loading the view first lets a call made before display still work.
    loadViewIfNeeded();
    // The slide starts from where the views stand now (where a finger left them).
    if (!m_tracking)
        view()->layoutIfNeeded();
    // Appearance calls reach the menu only on a real change while the container is visible.
    // Disappearance begins before m_revealed flips and appearance after it, so in both cases
    // childrenForAppearance lists the menu when the transition begins.
    const bool changes = reveal != m_revealed;
    const bool tellMenu = changes && m_menu && menuAppearanceFollowsContainer();
    if (tellMenu && !reveal)
        m_menu->beginAppearanceTransition(false, animated);
    m_revealed = reveal;
    if (tellMenu && reveal)
        m_menu->beginAppearanceTransition(true, animated);
    // Both layers are shown for the slide itself; the finish then hides whatever the final state
    // does not need.
    if (m_menu)
        m_menu->view()->setHidden(false);
    m_dimming->setHidden(false);

    // Each move takes a new number. A finish whose number is no longer the latest skips hiding and
    // appearance and reports false, so an interrupted slide cannot hide a menu that a later move
    // revealed.
    const auto move = ++m_moves;
    const auto weakSelf = foundation::weakSelf(this);
    auto finish = [weakSelf, move, tellMenu, completion = std::move(completion)](bool finished) {
        const auto self = weakSelf.lock();
        const bool last = self && self->m_moves == move;
        if (last) {
            self->m_menu->view()->setHidden(!self->m_revealed);
            self->m_dimming->setHidden(!self->m_revealed);
            if (tellMenu)
                self->m_menu->endAppearanceTransition();
        }
        if (completion)
            completion(finished && last);
    };
    // The target offset is the menu width to reveal, or 0 to hide.
    const double target = reveal ? preferences().menuWidth : 0;
    // Without animation the views jump to the target, and the finish runs before this returns.
    if (!animated) {
        placeContent(target);
        finish(true);
        return;
    }
    ui::animate(
        preferences().animationDuration, 0, {ui::AnimationCurve::easeInOut, true},
        [&] { placeContent(target); }, std::move(finish));
}

// Only leftward movement counts, so dx ≤ 0 moves the content from the menu width toward 0. For
// example, with a width of 280 and a settleShare of 0.5, a release 150 points to the left closes
// the menu, since 150 > 140.
void SideMenuController::handleClosingPan(ui::PanGestureRecognizer& pan) {
    if (!m_revealed)
        return;
    const double width = preferences().menuWidth;
    const double dx = std::min(0.0, pan.translation(view().get()).x);
    switch (pan.state()) {
    case ui::GestureState::began:
    case ui::GestureState::changed:
        m_tracking = true;
        placeContent(std::max(0.0, width + dx));
        break;
    case ui::GestureState::ended: {
        const bool close = -dx > width * preferences().settleShare ||
                           pan.velocity(view().get()).x < -preferences().flickSpeed;
        // moveMenu runs while m_tracking is still true, so it skips layoutIfNeeded and slides from
        // where the finger left the content. The flag is cleared afterwards.
        moveMenu(!close, true, {});
        m_tracking = false;
        break;
    }
    case ui::GestureState::cancelled:
    case ui::GestureState::failed:
        // A cancelled or failed closing pan slides back to fully revealed.
        moveMenu(true, true, {});
        m_tracking = false;
        break;
    case ui::GestureState::possible:
        break;
    }
}

// The pan may start only while the menu is hidden. It must begin within revealEdgeWidth of the
// left edge (start = location minus translation) and move more to the right than vertically.
bool SideMenuController::mayBeginRevealPan(const ui::PanGestureRecognizer& pan) const {
    if (m_revealed || !isViewLoaded())
        return false;
    const auto* root = viewIfLoaded().get();
    const auto t = pan.translation(root);
    const auto p = pan.location(root);
    if (p.x - t.x > preferences().revealEdgeWidth || t.x <= std::abs(t.y))
        return false;
    // A stack with a screen to go back to keeps its own edge pan.
    const auto stack = std::dynamic_pointer_cast<ui::NavigationController>(m_content);
    // Content that is not a navigation stack, or a stack at its root, lets the reveal pan begin.
    return !stack || stack->viewControllers().size() <= 1;
}

void SideMenuController::handleRevealPan(ui::PanGestureRecognizer& pan) {
    const double width = preferences().menuWidth;
    // Clamped so the content never moves left of 0 or past the menu width.
    const double dx = std::clamp(pan.translation(view().get()).x, 0.0, width);
    switch (pan.state()) {
    case ui::GestureState::began:
        m_tracking = true;
        m_menu->view()->setHidden(false);
        m_dimming->setHidden(false);
        // Falling through lets began also place the content.
        [[fallthrough]];
    case ui::GestureState::changed:
        placeContent(dx);
        break;
    case ui::GestureState::ended: {
        const bool reveal = dx > width * preferences().settleShare ||
                            pan.velocity(view().get()).x > preferences().flickSpeed;
        moveMenu(reveal, true, {});
        m_tracking = false;
        break;
    }
    case ui::GestureState::cancelled:
    case ui::GestureState::failed:
        // Only a pan that began tracking slides back closed. One that fails before beginning
        // leaves the views alone.
        if (m_tracking)
            moveMenu(false, true, {});
        m_tracking = false;
        break;
    case ui::GestureState::possible:
        break;
    }
}

// Walks up the parent chain starting from controller itself and returns the nearest
// SideMenuController, or null when none encloses it.
std::shared_ptr<SideMenuController> sideMenuController(const ui::ViewController& controller) {
    for (auto current = std::const_pointer_cast<ui::ViewController>(controller.shared_from_this());
         current; current = current->parent()) {
        if (auto container = std::dynamic_pointer_cast<SideMenuController>(current))
            return container;
    }
    return nullptr;
}

} // namespace components
