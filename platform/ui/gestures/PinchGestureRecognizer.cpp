//===- platform/ui/gestures/PinchGestureRecognizer.cpp - Two fingers apart and together
#include "platform/ui/gestures/PinchGestureRecognizer.h"

#include <cmath>

namespace ui {

// Measures in window coordinates (null view) between the first two touches. It returns 0 with
// fewer than two fingers, and setScale and touchesMoved take 0 as "no baseline".
double PinchGestureRecognizer::currentDistance() const {
    if (numberOfTouches() < 2)
        return 0;
    const Point a = locationOfTouch(0, nullptr);
    const Point b = locationOfTouch(1, nullptr);
    return std::hypot(a.x - b.x, a.y - b.y);
}

void PinchGestureRecognizer::setScale(double scale) {
    const double distance = currentDistance();
    m_scale = scale;
    // This rebases the baseline so the current spread reports `scale`. For example, with fingers
    // 200 apart, setScale(2) makes the base 100, so staying at 200 reports 2 and spreading to 300
    // reports 3. With no two fingers or a non-positive scale, the old base is kept.
    if (scale > 0 && distance > 0)
        m_baseDistance = distance / scale;
}

void PinchGestureRecognizer::touchesBegan(const Touches&, const Event& event) {
    // A third finger fails the pinch only while it is still possible. Once it has begun, the extra
    // finger is ignored and moves keep measuring the first two touches.
    if (numberOfTouches() > 2) {
        if (state() == GestureState::possible)
            setState(GestureState::failed);
        return;
    }
    // The baseline is fixed when the second finger lands. With one finger down it stays 0, so
    // touchesMoved ignores the moves.
    if (numberOfTouches() == 2) {
        m_baseDistance = currentDistance();
        m_scale = 1;
        m_lastTime = event.timestamp();
    }
}

void PinchGestureRecognizer::touchesMoved(const Touches&, const Event& event) {
    if (numberOfTouches() < 2 || m_baseDistance <= 0)
        return;
    const double scale = currentDistance() / m_baseDistance;
    // Equal or backward timestamps fall back to 1/60 s, so the velocity never divides by zero.
    const double dt = event.timestamp() > m_lastTime ? event.timestamp() - m_lastTime : 1.0 / 60;
    m_velocity = (scale - m_scale) / dt;
    m_lastTime = event.timestamp();
    // Before the gesture begins, a move that leaves the distance unchanged does not begin it.
    // Velocity and time are still updated above.
    if (scale == m_scale && state() == GestureState::possible)
        return;
    m_scale = scale;
    setState(state() == GestureState::possible ? GestureState::began : GestureState::changed);
}

void PinchGestureRecognizer::touchesEnded(const Touches&, const Event&) {
    finishContinuousGesture(GestureState::ended);
}

void PinchGestureRecognizer::touchesCancelled(const Touches&, const Event&) {
    finishContinuousGesture(GestureState::cancelled);
}

void PinchGestureRecognizer::reset() {
    m_scale = 1;
    m_baseDistance = 0;
    m_velocity = 0;
    GestureRecognizer::reset();
}

} // namespace ui
