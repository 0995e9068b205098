//===- platform/ui/gestures/LongPressGestureRecognizer.h - Pressing and holding -===//
//
// Begins once `numberOfTouchesRequired` fingers have stayed down for
// `minimumPressDuration` seconds (on the dispatch clock) without moving more
// than `allowableMovement` points; then reports changed as they move and ended
// when they lift. Lifting or moving too far before the time is up fails it.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/gestures/GestureRecognizer.h"

namespace ui {

class LongPressGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    double minimumPressDuration() const { return m_minimumPressDuration; }
    void setMinimumPressDuration(double seconds) { m_minimumPressDuration = seconds; }
    int numberOfTouchesRequired() const { return m_touchesRequired; }
    void setNumberOfTouchesRequired(int touches) { m_touchesRequired = touches; }
    double allowableMovement() const { return m_allowableMovement; }
    void setAllowableMovement(double points) { m_allowableMovement = points; }

protected:
    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void touchesCancelled(const Touches& touches, const Event& event) override;

private:
    double m_minimumPressDuration = 0.5;
    int m_touchesRequired = 1;
    double m_allowableMovement = 10;
    Point m_start;
};

} // namespace ui
