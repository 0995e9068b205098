//===- platform/ui/controllers/PageViewController.cpp - Pages turned by swiping -===//
#include "platform/ui/controllers/PageViewController.h"

#include "platform/foundation/SelfPointers.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/gestures/PanGestureRecognizer.h"
#include "platform/ui/views/View.h"

#include <cmath>

namespace ui {

namespace {

// A swipe turns the page past this share of the width, or faster than this.
constexpr double turnDistanceShare = 0.25;
// Both thresholds are checked in handlePan against movement along the orientation; on a 320-wide
// view a drag of more than 80 to the left turns forward even when it is slow.
constexpr double turnVelocity = 300;

// The page swipe begins only when the finger moves mostly along the pages, so a
// drag across them stays with the page's own recognizers.
class AlongPagesRule : public GestureRecognizerDelegate {
public:
    explicit AlongPagesRule(PageNavigationOrientation orientation) : m_orientation(orientation) {}
    // Checks the pan's translation so far: t = (30, -10) counts as horizontal, so only a
    // horizontal controller lets the pan begin. A tie, where |x| equals |y|, also counts as
    // horizontal.
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override {
        const Point t = static_cast<PanGestureRecognizer&>(recognizer).translation(nullptr);
        const bool horizontal = std::abs(t.x) >= std::abs(t.y);
        return horizontal == (m_orientation == PageNavigationOrientation::horizontal);
    }

private:
    PageNavigationOrientation m_orientation;
};

} // namespace

// One page change in progress. from is the page being replaced and is null for the first page.
// onScreen records whether appearance transitions were begun, so finishTurn ends them only then.
struct PageViewController::Turn {
    ViewControllerPtr from;
    ViewControllerPtr to;
    bool onScreen = false;
    std::function<void(bool)> completion;
};

PageViewController::PageViewController(PageTransitionStyle style,
                                       PageNavigationOrientation orientation,
                                       double interPageSpacing)
    : m_style(style), m_orientation(orientation), m_spacing(interPageSpacing),
      m_pan(std::make_shared<PanGestureRecognizer>()),
      m_panRule(std::make_shared<AlongPagesRule>(orientation)) {
    m_pan->setDelegate(m_panRule);
}

// During a turn this answers the incoming page, which turn() has already stored in m_page as well.
// The answer is empty before any page is set.
std::vector<ViewControllerPtr> PageViewController::viewControllers() const {
    if (m_turn && m_turn->to)
        return {m_turn->to};
    return m_page ? std::vector<ViewControllerPtr>{m_page} : std::vector<ViewControllerPtr>{};
}

void PageViewController::loadView() {
    auto view = std::make_shared<View>(Screen::main().bounds());
    view->setClipsToBounds(true);
    setView(view);
    // The action captures a weak pointer because the controller owns m_pan; a strong capture would
    // keep the controller alive through its own recognizer.
    const auto weak = foundation::weakSelf(this);
    m_pan->addAction([weak](GestureRecognizer& recognizer) {
        if (auto self = weak.lock())
            self->handlePan(static_cast<PanGestureRecognizer&>(recognizer));
    });
    view->addGestureRecognizer(m_pan);
    m_pageHost = std::make_shared<View>(view->bounds());
    m_pageHost->setAutoresizingMask(flexibleWidth | flexibleHeight);
    view->addSubview(m_pageHost);
    // A page set before the view loaded was only made a child, and its turn finished at once, so
    // its view is installed here.
    if (m_page) {
        const auto& pageView = m_page->view();
        pageView->setFrame(m_pageHost->bounds());
        pageView->setAutoresizingMask(flexibleWidth | flexibleHeight);
        m_pageHost->addSubview(pageView);
    }
}

// During a turn no child is reported, because turn() and finishTurn() send both pages their
// appearance transitions themselves.
std::vector<ViewControllerPtr> PageViewController::childrenForAppearance() const {
    if (m_turn || !m_page)
        return {};
    return {m_page};
}

void PageViewController::setViewControllers(std::vector<ViewControllerPtr> controllers,
                                            PageNavigationDirection direction, bool animated,
                                            std::function<void(bool)> completion) {
    // An empty list or a null first entry is ignored without calling the completion. Only the
    // first controller is ever shown.
    if (controllers.empty() || !controllers.front())
        return;
    turn(controllers.front(), direction, animated, std::move(completion));
}

void PageViewController::turn(ViewControllerPtr page, PageNavigationDirection direction,
                              bool animated, std::function<void(bool)> completion) {
    // Any running turn is completed first, so at most one Turn exists at a time; its completion
    // gets true.
    finishTurn();
    // Turning to the page already shown changes nothing and reports success at once.
    if (page == m_page) {
        if (completion)
            completion(true);
        return;
    }
    auto turn = std::make_shared<Turn>();
    turn->from = m_page;
    turn->to = page;
    turn->completion = std::move(completion);
    turn->onScreen = isViewLoaded() && (appearanceState() == AppearanceState::appeared ||
                                        appearanceState() == AppearanceState::appearing);
    m_turn = turn;
    m_page = page;
    // The new page becomes a child before the old one hears willMove(nullptr). removeFromParent
    // and didMove(self) follow in finishTurn.
    addChild(page);
    if (turn->from)
        turn->from->willMove(nullptr);
    if (turn->onScreen) {
        if (turn->from)
            turn->from->beginAppearanceTransition(false, animated);
        page->beginAppearanceTransition(true, animated);
    }
    // With no view there is nothing to move, so the turn completes now and loadView later installs
    // m_page's view.
    if (!isViewLoaded()) {
        finishTurn();
        return;
    }
    const Rect bounds = m_pageHost->bounds();
    const auto& pageView = page->view();
    pageView->setAutoresizingMask(flexibleWidth | flexibleHeight);
    m_pageHost->addSubview(pageView);
    auto oldView = turn->from ? turn->from->viewIfLoaded() : nullptr;
    // The turn is not animated when it is unanimated, when there is no old view to slide, or when
    // the controller is off screen. The new view is then placed directly and the turn finishes
    // synchronously.
    if (!animated || !oldView || !turn->onScreen) {
        pageView->setFrame(bounds);
        finishTurn();
        return;
    }
    const bool horizontal = m_orientation == PageNavigationOrientation::horizontal;
    const double sign = direction == PageNavigationDirection::forward ? 1 : -1;
    // Horizontal, forward, 320 wide, spacing 10: step = 330. The new page starts at x = 330 and
    // slides to 0 while the old page slides to -330; reverse flips both signs.
    const double step = (horizontal ? bounds.width() : bounds.height()) + m_spacing;
    auto moved = [&](double by) {
        return horizontal ? Rect{{bounds.minX() + by, bounds.minY()}, bounds.size}
                          : Rect{{bounds.minX(), bounds.minY() + by}, bounds.size};
    };
    // The start frame is set outside any animation, so the new page jumps off screen before it
    // slides in.
    performWithoutAnimation([&] { pageView->setFrame(moved(sign * step)); });
    const auto weak = foundation::weakSelf(this);
    animate(
        turnDuration,
        [&] {
            pageView->setFrame(bounds);
            oldView->setFrame(moved(-sign * step));
        },
        [weak, turn](bool) {
            auto self = weak.lock();
            // The completion is ignored if the controller is gone or another turn has replaced
            // this one; a replacing turn already finished this one at its start.
            if (self && self->m_turn == turn)
                self->finishTurn();
        });
}

void PageViewController::finishTurn() {
    // m_turn is cleared before any callback runs, so a completion that starts a new turn sees no
    // turn in progress.
    auto turn = std::move(m_turn);
    m_turn = nullptr;
    if (!turn)
        return;
    // This strong pointer is passed to didMove and keeps the controller alive through the
    // callbacks below.
    auto self = shared_from_this();
    if (turn->from) {
        if (auto oldView = turn->from->viewIfLoaded()) {
            oldView->removeFromSuperview();
            // The old view was left offset by the slide, so its frame is reset to the host bounds
            // in case that page is shown again.
            if (m_pageHost)
                performWithoutAnimation([&] { oldView->setFrame(m_pageHost->bounds()); });
        }
    }
    if (turn->onScreen) {
        if (turn->from)
            turn->from->endAppearanceTransition();
        turn->to->endAppearanceTransition();
    }
    if (turn->from)
        turn->from->removeFromParent();
    // The new page hears didMove only after its appearance transition has ended and the old page
    // has left.
    turn->to->didMove(self);
    // The completion always gets true, whichever path finished the turn.
    if (turn->completion)
        turn->completion(true);
}

void PageViewController::handlePan(PanGestureRecognizer& pan) {
    // Only an ended pan decides a turn; pans during a turn or with no page are ignored.
    if (pan.state() != GestureState::ended || !m_page || m_turn)
        return;
    const bool horizontal = m_orientation == PageNavigationOrientation::horizontal;
    const Point translation = pan.translation(nullptr);
    const Point velocity = pan.velocity(nullptr);
    const double along = horizontal ? translation.x : translation.y;
    const double speed = horizontal ? velocity.x : velocity.y;
    const double extent = horizontal ? view()->bounds().width() : view()->bounds().height();
    // With extent 320, along = -100 passes -80, so the swipe is forward. If that drag is released
    // with speed +400, both flags are set and forward wins below.
    const bool forward = along < -extent * turnDistanceShare || speed < -turnVelocity;
    const bool backward = along > extent * turnDistanceShare || speed > turnVelocity;
    auto source = dataSource();
    if (!source || (!forward && !backward))
        return;
    // The page before the turn is captured, so the delegate's didFinishAnimating can report it as
    // previous.
    auto previous = m_page;
    auto next = forward ? source->viewControllerAfter(*this, *m_page)
                        : source->viewControllerBefore(*this, *m_page);
    if (!next)
        return;
    auto d = delegate();
    // Only swipes notify the delegate; setViewControllers goes straight to turn().
    if (d)
        d->willTransition(*this, {next});
    const auto weak = foundation::weakSelf(this);
    turn(next, forward ? PageNavigationDirection::forward : PageNavigationDirection::reverse, true,
         [weak, previous](bool finished) {
             auto self = weak.lock();
             if (!self)
                 return;
             if (auto d = self->delegate())
                 d->didFinishAnimating(*self, finished, {previous}, true);
         });
}

} // namespace ui
