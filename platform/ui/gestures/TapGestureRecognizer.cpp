//===- platform/ui/gestures/TapGestureRecognizer.cpp - Taps of one or more fingers -===//
#include "platform/ui/gestures/TapGestureRecognizer.h"

#include <cmath>

namespace ui {

// A new finger cancels the pending failure set after the previous lift, which is how a quick next
// tap keeps a multi-tap alive. When no finger was down, a new tap starts and its count restarts.
void TapGestureRecognizer::touchesBegan(const Touches& touches, const Event&) {
    cancelDelayedState();
    if (m_fingersDown == 0)
        m_fingersThisTap = 0;
    m_fingersDown += static_cast<int>(touches.size());
    m_fingersThisTap += static_cast<int>(touches.size());
    // For example, if two touches are required and a third lands during the same tap, the gesture
    // fails at once.
    if (m_fingersThisTap > m_touchesRequired) {
        setState(GestureState::failed);
        return;
    }
    // The start point is taken only from the first batch of fingers in a tap. Fingers that join
    // later do not move it.
    if (m_fingersThisTap == static_cast<int>(touches.size()))
        m_tapStart = location(nullptr);
}

void TapGestureRecognizer::touchesMoved(const Touches&, const Event&) {
    const Point now = location(nullptr);
    if (std::hypot(now.x - m_tapStart.x, now.y - m_tapStart.y) > allowableMovement)
        setState(GestureState::failed);
}

void TapGestureRecognizer::touchesEnded(const Touches& touches, const Event&) {
    m_fingersDown -= static_cast<int>(touches.size());
    // Nothing is decided until every finger of the tap has lifted.
    if (m_fingersDown > 0)
        return;
    if (m_fingersThisTap != m_touchesRequired) {
        setState(GestureState::failed);
        return;
    }
    if (++m_tapsDone >= m_tapsRequired) {
        setState(GestureState::ended);
        return;
    }
    // More taps are needed, so the gesture fails after maximumTapInterval unless touchesBegan
    // cancels this first.
    setStateAfter(maximumTapInterval, GestureState::failed);
}

void TapGestureRecognizer::touchesCancelled(const Touches&, const Event&) {
    setState(GestureState::failed);
}

void TapGestureRecognizer::reset() {
    m_tapsDone = 0;
    m_fingersThisTap = 0;
    m_fingersDown = 0;
    GestureRecognizer::reset();
}

} // namespace ui
