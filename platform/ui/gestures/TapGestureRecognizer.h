//===- platform/ui/gestures/TapGestureRecognizer.h - Taps of one or more fingers -===//
//
// Recognizes `numberOfTapsRequired` taps in a row, each made with
// `numberOfTouchesRequired` fingers together. It fails when a finger moves more
// than `allowableMovement` points, when more fingers land than required, or
// when the next tap does not start within `maximumTapInterval` seconds of the
// last lift. Discrete: it goes from possible straight to ended.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/gestures/GestureRecognizer.h"

namespace ui {

class TapGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double maximumTapInterval = 0.35;
    static constexpr double allowableMovement = 10;

    using GestureRecognizer::GestureRecognizer;

    int numberOfTapsRequired() const { return m_tapsRequired; }
    void setNumberOfTapsRequired(int taps) { m_tapsRequired = taps; }
    int numberOfTouchesRequired() const { return m_touchesRequired; }
    void setNumberOfTouchesRequired(int touches) { m_touchesRequired = touches; }
    bool isTap() const override { return true; }

protected:
    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void touchesCancelled(const Touches& touches, const Event& event) override;
    void reset() override;

private:
    int m_tapsRequired = 1;
    int m_touchesRequired = 1;
    int m_tapsDone = 0;
    int m_fingersThisTap = 0;
    int m_fingersDown = 0;
    Point m_tapStart;
};

} // namespace ui
