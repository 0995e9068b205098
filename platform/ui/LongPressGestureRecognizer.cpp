//===- platform/ui/LongPressGestureRecognizer.cpp - Pressing and holding ---===//
#include "platform/ui/LongPressGestureRecognizer.h"

#include "platform/dispatch/Timer.h"

#include <cmath>

namespace ui {

LongPressGestureRecognizer::~LongPressGestureRecognizer() {
    stopTimer();
}

void LongPressGestureRecognizer::stopTimer() {
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}

void LongPressGestureRecognizer::touchesBegan(const Touches&, const Event&) {
    // Only a recognizer still in possible reacts; after began, more fingers landing change
    // nothing.
    if (state() != GestureState::possible)
        return;
    // More fingers than required fail the press at once; fewer wait for more to land. The timer
    // starts only when the count matches exactly.
    if (numberOfTouches() > m_touchesRequired) {
        stopTimer();
        setState(GestureState::failed);
        return;
    }
    if (numberOfTouches() < m_touchesRequired)
        return;
    m_start = location(nullptr);
    // The callback checks the weak reference before touching this, so a recognizer that is gone
    // when the duration elapses does nothing.
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    m_timer = dispatch::Timer::scheduledTimer(m_minimumPressDuration, false,
                                              [this, weak](dispatch::Timer&) {
                                                  if (weak.expired())
                                                      return;
                                                  // Clearing m_timer before began means a later
                                                  // stopTimer does not invalidate a timer that has
                                                  // already fired.
                                                  m_timer.reset();
                                                  setState(GestureState::began);
                                              });
}

void LongPressGestureRecognizer::touchesMoved(const Touches&, const Event&) {
    if (state() == GestureState::possible) {
        const Point now = location(nullptr);
        // Before recognition, drifting farther than m_allowableMovement from the start fails the
        // press. For example, 12 points of drift against an allowance of 10 fails it. After began,
        // every move reports changed instead.
        if (std::hypot(now.x - m_start.x, now.y - m_start.y) > m_allowableMovement) {
            stopTimer();
            setState(GestureState::failed);
        }
        return;
    }
    setState(GestureState::changed);
}

void LongPressGestureRecognizer::touchesEnded(const Touches&, const Event&) {
    // Lifting before the timer fires fails the press; lifting after began ends it.
    stopTimer();
    if (state() == GestureState::possible)
        setState(GestureState::failed);
    else
        setState(GestureState::ended);
}

void LongPressGestureRecognizer::touchesCancelled(const Touches&, const Event&) {
    stopTimer();
    if (state() == GestureState::possible)
        setState(GestureState::failed);
    else
        setState(GestureState::cancelled);
}

void LongPressGestureRecognizer::reset() {
    // The timer is stopped first so that a pending fire cannot move a reset recognizer to began.
    stopTimer();
    GestureRecognizer::reset();
}

} // namespace ui
