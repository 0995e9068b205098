//===- platform/ui/gestures/PinchGestureRecognizer.h - Two fingers apart and together =//
//
// Tracks two fingers: `scale` is their distance now over their distance when
// the gesture started (or when `setScale` last set it). It begins on the first
// move that changes the distance, reports changed after that, and ends when
// either finger lifts.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/gestures/GestureRecognizer.h"

namespace ui {

class PinchGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    double scale() const { return m_scale; }
    // Sets the scale reported now; later moves scale from it (setScale(1) restarts).
    void setScale(double scale);
    // Scale per second over the latest move.
    double velocity() const { return m_velocity; }

protected:
    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void touchesCancelled(const Touches& touches, const Event& event) override;
    void reset() override;

private:
    double currentDistance() const;

    double m_scale = 1;
    double m_baseDistance = 0;
    double m_velocity = 0;
    double m_lastTime = 0;
};

} // namespace ui
