//===- platform/ui/app/Window.cpp - The root of a view tree that receives input =//
#include "platform/ui/app/Window.h"

#include "platform/dispatch/Clock.h"
#include "platform/foundation/SelfPointers.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/layout/LayoutEngine.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace ui {

namespace {

// The key window is held weakly, so a destroyed window stops being key with no call, and
// `keyWindow()` then answers null.
std::weak_ptr<Window> g_keyWindow;

// A new finger that lands within 20 points and 0.35 seconds of where the last finger was lifted
// continues that tap count.
constexpr double multipleTapInterval = 0.35;
constexpr double multipleTapDistance = 20;

} // namespace

Window::Window(Rect frame) : View(frame) {
}

std::shared_ptr<Window> Window::window() const {
    return std::const_pointer_cast<Window>(foundation::weakSelf(this).lock());
}

void Window::setSafeAreaInsets(EdgeInsets insets) {
    // Equal insets return early, so no relayout is requested.
    if (insets == m_safeAreaInsets)
        return;
    m_safeAreaInsets = insets;
    // Both the layout engine and this window are marked stale, because every view's safe area
    // derives from these insets.
    LayoutEngine::invalidate();
    setNeedsLayout();
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    // The copy keeps the old root alive through its disappearance even after
    // `m_rootViewController` is replaced.
    auto old = m_rootViewController;
    if (old == controller)
        return;
    // Visibility is read once, before the swap, so the old root's disappearance and the new root's
    // appearance are either both sent or both skipped.
    const bool visible = !isHidden();
    if (old) {
        if (visible)
            old->beginAppearanceTransition(false, false);
        // The old view is removed only while it is still a direct subview of this window; a view
        // already moved elsewhere stays where it is.
        if (auto view = old->viewIfLoaded(); view && view->superview().get() == this)
            view->removeFromSuperview();
        if (visible)
            old->endAppearanceTransition();
    }
    m_rootViewController = std::move(controller);
    if (!m_rootViewController)
        return;
    const auto& view = m_rootViewController->view();
    view->setFrame(bounds());
    view->setAutoresizingMask(flexibleWidth | flexibleHeight);
    // Index 0 puts the root view beneath every other subview of the window.
    insertSubview(view, 0);
    if (!visible)
        return;
    m_rootViewController->beginAppearanceTransition(true, false);
    // Layout runs between begin and end, so the new root is already laid out when it is told it
    // has appeared.
    layoutIfNeeded();
    m_rootViewController->endAppearanceTransition();
}

std::shared_ptr<ViewController> Window::topPresentedViewController() const {
    auto top = m_rootViewController;
    // Follows the presented chain to its end: when the root presents A and A presents B, the
    // answer is B.
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    return top;
}

void Window::makeKeyAndVisible() {
    setHidden(false);
    // Making this window key replaces the previous key window without telling it.
    g_keyWindow = foundation::strongSelf(this);
}

bool Window::isKeyWindow() const {
    return g_keyWindow.lock().get() == this;
}

std::shared_ptr<Window> Window::keyWindow() {
    return g_keyWindow.lock();
}

void Window::prepareNewTouch(Touch& touch) {
    touch.m_window = foundation::strongSelf(this);
    // Hit-testing happens only once, at touch-down. The touch keeps that view, and the recognizers
    // enabled at this moment along its superview chain (deepest view first), for its whole life.
    auto hit = hitTest(touch.m_location, nullptr);
    touch.m_view = hit;
    for (auto view = hit; view; view = view->superview()) {
        for (const auto& recognizer : view->gestureRecognizers()) {
            if (recognizer->isEnabled())
                touch.m_recognizers.push_back(recognizer);
        }
    }
    // Example: the last tap ended at (100, 100) at t = 5.0 with count 1. A finger landing at (110,
    // 105) at t = 5.2 is about 11.2 points and 0.2 s away, so it gets count 2. The same finger at
    // t = 5.5 gets count 1.
    const bool nearLastTap =
        std::hypot(touch.m_location.x - m_lastTapLocation.x,
                   touch.m_location.y - m_lastTapLocation.y) <= multipleTapDistance;
    const bool soonAfterLastTap =
        m_lastTapTime >= 0 && touch.m_timestamp - m_lastTapTime <= multipleTapInterval;
    touch.m_tapCount = nearLastTap && soonAfterLastTap ? m_lastTapCount + 1 : 1;
}

void Window::sendTouches(TouchPhase phase, const std::vector<TouchPoint>& points) {
    // One timestamp is shared by every touch in the report and by the event.
    const double now = dispatch::now();
    std::vector<std::shared_ptr<Touch>> changed;
    for (const TouchPoint& point : points) {
        auto existing = std::find_if(m_touches.begin(), m_touches.end(), [&](const auto& t) {
            return t->identifier() == point.identifier;
        });
        if (phase == TouchPhase::began) {
            // A began report for an id that is already down is ignored, so the touch keeps its
            // original view and recognizers.
            if (existing != m_touches.end())
                continue;
            auto touch = std::make_shared<Touch>(point.identifier, point.location, now);
            prepareNewTouch(*touch);
            m_touches.push_back(touch);
            changed.push_back(touch);
        } else if (existing != m_touches.end()) {
            (*existing)->moveTo(point.location, phase, now);
            changed.push_back(*existing);
        }
    }
    // A report that names no new or known finger delivers no event.
    if (changed.empty())
        return;
    // Fingers not named in the report are marked stationary at their current location, so each
    // touch in the event carries this report's phase or stationary.
    for (const auto& touch : m_touches) {
        if (std::find(changed.begin(), changed.end(), touch) == changed.end())
            touch->moveTo(touch->m_location, TouchPhase::stationary, now);
    }
    // The event is built before lifted fingers are removed, so handlers still see them in it.
    const Event event(m_touches, now);
    deliver(event, changed, phase);
    if (phase == TouchPhase::ended || phase == TouchPhase::cancelled) {
        for (const auto& touch : changed) {
            std::erase(m_touches, touch);
            // Only ended touches, not cancelled ones, update the tap record. When several fingers
            // lift in one report, the last one listed sets it.
            if (phase == TouchPhase::ended) {
                m_lastTapLocation = touch->m_location;
                m_lastTapTime = now;
                m_lastTapCount = touch->m_tapCount;
            }
        }
    }
}

void Window::deliver(const Event& event, const std::vector<std::shared_ptr<Touch>>& changed,
                     TouchPhase phase) {
    // The recognizers of the changed touches, deepest view first, each once.
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
    // Touches list their recognizers deepest view first, so this de-duplicated list keeps that
    // order.
    for (const auto& touch : changed) {
        for (const auto& recognizer : touch->gestureRecognizers()) {
            if (std::find(recognizers.begin(), recognizers.end(), recognizer) == recognizers.end())
                recognizers.push_back(recognizer);
        }
    }
    for (const auto& recognizer : recognizers) {
        Touches mine;
        for (const auto& touch : changed) {
            const auto& list = touch->gestureRecognizers();
            if (std::find(list.begin(), list.end(), recognizer) == list.end())
                continue;
            // A recognizer claims a touch only at began; it can refuse through `acceptsTouches` or
            // its delegate. A refused touch is never offered to it again in later phases.
            if (phase == TouchPhase::began) {
                auto d = recognizer->delegate();
                if (!recognizer->acceptsTouches() ||
                    (d && !d->shouldReceiveTouch(*recognizer, *touch)))
                    continue;
                recognizer->m_touches.push_back(touch);
                recognizer->m_inPlay = true;
                mine.push_back(touch);
            } else if (std::find(recognizer->m_touches.begin(), recognizer->m_touches.end(),
                                 touch) != recognizer->m_touches.end()) {
                mine.push_back(touch);
            }
        }
        // `acceptsTouches` is checked again in every phase, so a recognizer that stops accepting
        // gets no calls even for touches it already claimed.
        if (mine.empty() || !recognizer->acceptsTouches())
            continue;
        switch (phase) {
        case TouchPhase::began:
            recognizer->touchesBegan(mine, event);
            break;
        case TouchPhase::moved:
        // Stationary fingers reach recognizers as moves.
        case TouchPhase::stationary:
            recognizer->touchesMoved(mine, event);
            break;
        case TouchPhase::ended:
            recognizer->touchesEnded(mine, event);
            break;
        case TouchPhase::cancelled:
            recognizer->touchesCancelled(mine, event);
            break;
        }
    }
    // Views receive the touches only after every recognizer has seen them.
    deliverToViews(event, changed, phase);
    if (phase != TouchPhase::ended && phase != TouchPhase::cancelled)
        return;
    // The lifted touches leave each recognizer's list before `finishIfDone` runs, so it judges
    // only by fingers still down.
    for (const auto& recognizer : recognizers) {
        std::erase_if(recognizer->m_touches, [&](const auto& touch) {
            return std::find(changed.begin(), changed.end(), touch) != changed.end();
        });
        recognizer->finishIfDone();
    }
}

void Window::deliverToViews(const Event& event, const std::vector<std::shared_ptr<Touch>>& changed,
                            TouchPhase phase) {
    // Touches are grouped by hit view in first-seen order, so each view gets one call carrying all
    // of its changed touches.
    std::vector<std::pair<std::shared_ptr<View>, Touches>> byView;
    for (const auto& touch : changed) {
        auto view = touch->view();
        // A touch reaches its view only when it has one and `m_deliveredToView` is set.
        if (!view || !touch->m_deliveredToView)
            continue;
        auto entry = std::find_if(byView.begin(), byView.end(),
                                  [&](const auto& e) { return e.first == view; });
        if (entry == byView.end())
            byView.push_back({view, {touch}});
        else
            entry->second.push_back(touch);
    }
    for (const auto& [view, touches] : byView) {
        switch (phase) {
        case TouchPhase::began:
            view->touchesBegan(touches, event);
            break;
        case TouchPhase::moved:
        case TouchPhase::stationary:
            view->touchesMoved(touches, event);
            break;
        case TouchPhase::ended:
            view->touchesEnded(touches, event);
            break;
        case TouchPhase::cancelled:
            view->touchesCancelled(touches, event);
            break;
        }
    }
}

} // namespace ui
