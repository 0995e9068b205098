//===- platform/ui/controls/Control.cpp - Views that send actions ---------===//
#include "platform/ui/controls/Control.h"

#include "platform/ui/gestures/GestureRecognizer.h"

#include <algorithm>

namespace ui {

Control::Control(Rect frame) : View(frame) {
}

void Control::addAction(unsigned events, Action action) {
    // An empty weak pointer with the flag false means the action is never skipped, even though
    // that pointer reports expired.
    m_targets.push_back({{}, false, events, std::move(action)});
}

void Control::addTarget(std::weak_ptr<const void> target, unsigned events, Action action) {
    m_targets.push_back({std::move(target), true, events, std::move(action)});
}

void Control::removeAllActions() {
    m_targets.clear();
}

void Control::sendActions(unsigned events, const Event* event) {
    // Holding the control lets an action remove it from the view tree without destroying it
    // mid-loop. Iterating a copy means actions added or removed by an action take effect only on
    // the next send.
    const auto keepAlive = weak_from_this().lock();
    const auto targets = m_targets;
    for (const auto& target : targets) {
        // A target runs once per call if it shares any flag. So
        // touchUpInside|primaryActionTriggered runs an action registered for both only once.
        if (!(target.events & events) || (target.weak && target.target.expired()))
            continue;
        target.action(*this, event);
    }
}

void Control::setEnabled(bool enabled) {
    // Repeating the same value returns early, so stateDidChange runs only on a real change.
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    stateDidChange();
}

void Control::setSelected(bool selected) {
    if (selected == m_selected)
        return;
    m_selected = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    stateDidChange();
}

unsigned Control::state() const {
    // The flags combine; a disabled, selected control reports 2|4 = 6.
    unsigned result = normal;
    if (m_highlighted)
        result |= highlighted;
    if (!m_enabled)
        result |= disabled;
    if (m_selected)
        result |= selected;
    return result;
}

void Control::stateDidChange() {
    setNeedsLayout();
}

std::shared_ptr<View> Control::hitTest(Point point, const Event* event) {
    // A disabled control returns no view, so the touch goes to whatever lies behind it.
    if (!m_enabled)
        return nullptr;
    return View::hitTest(point, event);
}

bool Control::isTrackedTouch(const Touches& touches) const {
    auto tracked = m_trackedTouch.lock();
    return tracked && std::find(touches.begin(), touches.end(), tracked) != touches.end();
}

void Control::touchesBegan(const Touches& touches, const Event& event) {
    // Only one touch is tracked at a time: later touches are ignored until it ends, and of several
    // new touches only the first is taken.
    if (m_trackedTouch.lock() || touches.empty())
        return;
    const auto& touch = touches.front();
    m_trackedTouch = touch;
    m_touchInside = true;
    setHighlighted(true);
    m_tracking = beginTracking(*touch, event);
    sendActions(touch->tapCount() > 1 ? (touchDown | touchDownRepeat) : touchDown, &event);
}

void Control::touchesMoved(const Touches& touches, const Event& event) {
    if (!isTrackedTouch(touches))
        return;
    auto touch = m_trackedTouch.lock();
    const Point p = touch->location(this);
    // A negative inset grows the bounds by 70 on each side; for bounds 0 to 100 wide, a touch at x
    // 150 still counts as inside.
    m_touchInside = bounds().insetBy(-touchSlop, -touchSlop).contains(p);
    setHighlighted(m_touchInside);
    // Once continueTracking answers false it is no longer asked, but drag events keep being sent.
    if (m_tracking)
        m_tracking = continueTracking(*touch, event);
    sendActions(m_touchInside ? touchDragInside : touchDragOutside, &event);
}

void Control::touchesEnded(const Touches& touches, const Event& event) {
    if (!isTrackedTouch(touches))
        return;
    auto touch = m_trackedTouch.lock();
    // The touch is released before any action runs, so a new touch can begin, and the highlight is
    // cleared before the up event is sent.
    m_trackedTouch.reset();
    const Point p = touch->location(this);
    m_touchInside = bounds().insetBy(-touchSlop, -touchSlop).contains(p);
    setHighlighted(false);
    if (m_tracking)
        endTracking(*touch, event);
    m_tracking = false;
    if (m_touchInside)
        sendActions(touchUpInside | primaryActionTriggered, &event);
    else
        sendActions(touchUpOutside, &event);
}

void Control::touchesCancelled(const Touches& touches, const Event& event) {
    if (!isTrackedTouch(touches))
        return;
    m_trackedTouch.reset();
    setHighlighted(false);
    if (m_tracking)
        cancelTracking(event);
    m_tracking = false;
    sendActions(touchCancel, &event);
}

// By default tracking always continues.
bool Control::beginTracking(const Touch&, const Event&) {
    return true;
}
bool Control::continueTracking(const Touch&, const Event&) {
    return true;
}
void Control::endTracking(const Touch&, const Event&) {
}
void Control::cancelTracking(const Event&) {
}

bool Control::gestureRecognizerShouldBegin(const GestureRecognizer& recognizer) const {
    auto attached = recognizer.view();
    // Tap recognizers attached to other views, such as an ancestor's, are refused over the
    // control; its own recognizers and non-tap ones follow the View rule.
    if (attached.get() != this && recognizer.isTap())
        return false;
    return View::gestureRecognizerShouldBegin(recognizer);
}

} // namespace ui
