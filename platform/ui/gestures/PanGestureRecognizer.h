//===- platform/ui/gestures/PanGestureRecognizer.h - Dragging -------------===//
//
// Begins when the fingers' centroid has moved `hysteresis` points from where
// they landed, then reports changed on every move and ended when the last
// finger lifts. Translation runs from the landing point (or from the last
// `setTranslation`); velocity is points per second over the latest move, with
// moves that carry no time treated as one frame (1/60 s) apart.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/gestures/GestureRecognizer.h"

namespace ui {

class PanGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double hysteresis = 10;

    using GestureRecognizer::GestureRecognizer;

    int minimumNumberOfTouches() const { return m_minimumTouches; }
    void setMinimumNumberOfTouches(int touches) { m_minimumTouches = touches; }
    int maximumNumberOfTouches() const { return m_maximumTouches; }
    void setMaximumNumberOfTouches(int touches) { m_maximumTouches = touches; }

    // In a view's coordinates (null: the window).
    Point translation(const View* view) const;
    void setTranslation(Point translation, const View* view);
    Point velocity(const View* view) const;

protected:
    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void touchesCancelled(const Touches& touches, const Event& event) override;
    void reset() override;

private:
    Point centroid() const;
    // Maps a window-space vector into a view's space.
    static Point vectorIn(Point windowVector, Point windowAnchor, const View* view);

    int m_minimumTouches = 1;
    int m_maximumTouches = 1 << 20;
    Point m_origin;
    Point m_current;
    Point m_velocity;
    double m_lastTime = 0;
};

} // namespace ui
