//===- platform/ui/gestures/PanGestureRecognizer.cpp - Dragging -----------===//
#include "platform/ui/gestures/PanGestureRecognizer.h"

#include "platform/ui/views/View.h"

#include <cmath>

namespace ui {

namespace {

// The time step assumed when a move's timestamp does not advance.
constexpr double frameInterval = 1.0 / 60;

} // namespace

Point PanGestureRecognizer::centroid() const {
    return location(nullptr);
}

Point PanGestureRecognizer::vectorIn(Point windowVector, Point windowAnchor, const View* view) {
    if (!view)
        return windowVector;
    // Both ends of the vector are converted and subtracted, so the view's position offset cancels
    // and only its scaling and rotation affect the result.
    const Point a = view->convertFrom(windowAnchor, nullptr);
    const Point b = view->convertFrom(
        Point{windowAnchor.x + windowVector.x, windowAnchor.y + windowVector.y}, nullptr);
    return {b.x - a.x, b.y - a.y};
}

Point PanGestureRecognizer::translation(const View* view) const {
    return vectorIn({m_current.x - m_origin.x, m_current.y - m_origin.y}, m_origin, view);
}

void PanGestureRecognizer::setTranslation(Point translation, const View* view) {
    // Find the window vector that shows as `translation` in the view.
    const Point unitX = vectorIn({1, 0}, m_current, view);
    const Point unitY = vectorIn({0, 1}, m_current, view);
    // Maps the window's unit vectors into the view and inverts that 2×2 map by Cramer's rule. With
    // no transform, unitX=(1,0), unitY=(0,1) and det=1, so windowVector equals translation. A
    // singular map uses translation as given.
    const double det = unitX.x * unitY.y - unitY.x * unitX.y;
    Point windowVector = translation;
    if (det != 0) {
        windowVector = {(translation.x * unitY.y - unitY.x * translation.y) / det,
                        (unitX.x * translation.y - translation.x * unitX.y) / det};
    }
    // Moving the origin makes translation(view) return the value just set. Setting {0,0} puts the
    // origin at the current centroid.
    m_origin = {m_current.x - windowVector.x, m_current.y - windowVector.y};
}

Point PanGestureRecognizer::velocity(const View* view) const {
    return vectorIn(m_velocity, m_current, view);
}

void PanGestureRecognizer::touchesBegan(const Touches&, const Event& event) {
    // Too many fingers fail it only while possible. Once it has begun, the extra finger is
    // ignored.
    if (numberOfTouches() > m_maximumTouches) {
        if (state() == GestureState::possible)
            setState(GestureState::failed);
        return;
    }
    // A new finger moves the centroid; keep the translation continuous.
    const Point before = translation(nullptr);
    m_current = centroid();
    m_origin = {m_current.x - before.x, m_current.y - before.y};
    m_lastTime = event.timestamp();
}

void PanGestureRecognizer::touchesMoved(const Touches&, const Event& event) {
    const Point now = centroid();
    // Five points moved with an unchanged timestamp gives 5 / (1/60) = 300 points per second.
    const double dt =
        event.timestamp() > m_lastTime ? event.timestamp() - m_lastTime : frameInterval;
    m_velocity = {(now.x - m_current.x) / dt, (now.y - m_current.y) / dt};
    m_current = now;
    m_lastTime = event.timestamp();
    if (state() == GestureState::possible) {
        const Point t = translation(nullptr);
        // It begins once enough fingers are down and the centroid is at least hysteresis (10)
        // points from the origin.
        if (numberOfTouches() >= m_minimumTouches && std::hypot(t.x, t.y) >= hysteresis)
            setState(GestureState::began);
        return;
    }
    setState(GestureState::changed);
}

void PanGestureRecognizer::touchesEnded(const Touches& touches, const Event&) {
    // It only ends when every tracked touch is in the ended set. With two tracked touches and one
    // lifting, it returns here.
    if (static_cast<std::size_t>(numberOfTouches()) > touches.size())
        return;
    finishContinuousGesture(GestureState::ended);
}

void PanGestureRecognizer::touchesCancelled(const Touches&, const Event&) {
    finishContinuousGesture(GestureState::cancelled);
}

void PanGestureRecognizer::reset() {
    // The pan's own points are cleared before the base reset, as the base requires.
    m_origin = m_current = m_velocity = {};
    GestureRecognizer::reset();
}

} // namespace ui
