//===- platform/ui/gestures/LongPressGestureRecognizer.cpp - Pressing and holding -===//
#include "platform/ui/gestures/LongPressGestureRecognizer.h"

#include <cmath>

namespace ui {

void LongPressGestureRecognizer::touchesBegan(const Touches&, const Event&) {
    // Fingers landing after it has left possible are ignored.
    if (state() != GestureState::possible)
        return;
    // Too many fingers fail at once. Too few wait. Reaching the exact count records the centroid
    // and starts the timer; with two required, the first finger returns here and the second starts
    // the timer.
    if (numberOfTouches() > m_touchesRequired) {
        cancelDelayedState();
        setState(GestureState::failed);
        return;
    }
    if (numberOfTouches() < m_touchesRequired)
        return;
    m_start = location(nullptr);
    setStateAfter(m_minimumPressDuration, GestureState::began);
}

void LongPressGestureRecognizer::touchesMoved(const Touches&, const Event&) {
    if (state() == GestureState::possible) {
        const Point now = location(nullptr);
        // Before it begins, moving more than the allowed distance from the recorded centroid fails
        // it. After it begins, every move reports changed.
        if (std::hypot(now.x - m_start.x, now.y - m_start.y) > m_allowableMovement) {
            cancelDelayedState();
            setState(GestureState::failed);
        }
        return;
    }
    setState(GestureState::changed);
}

void LongPressGestureRecognizer::touchesEnded(const Touches&, const Event&) {
    // Lifting before the timer fires leaves it possible, so finishContinuousGesture fails it.
    cancelDelayedState();
    finishContinuousGesture(GestureState::ended);
}

void LongPressGestureRecognizer::touchesCancelled(const Touches&, const Event&) {
    cancelDelayedState();
    finishContinuousGesture(GestureState::cancelled);
}

} // namespace ui
