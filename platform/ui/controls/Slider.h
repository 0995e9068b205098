//===- platform/ui/controls/Slider.h - Choosing a value along a track -----===//
//
// A horizontal track with a round thumb. A touch that lands on the thumb (or
// within `thumbTouchSlop` points of it) drags it: the value follows the finger
// along the track, clamped to the minimum and maximum. While dragging, each
// move sends value-changed (when `isContinuous`), and lifting the finger sends
// value-changed once more; the actions receive the event, whose touch carries
// the phase (moved, ended). Setting the value from code sends nothing.
//
// The track left of the thumb is drawn in the minimum-track tint (the tint
// colour by default), the rest in the maximum-track tint.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/controls/Control.h"

#include <optional>

namespace ui {

class Slider : public Control {
public:
    static constexpr double thumbDiameter = 28;
    static constexpr double trackHeight = 4;
    static constexpr double thumbTouchSlop = 10;

    explicit Slider(Rect frame = {});

    double minimumValue() const { return m_minimum; }
    // Moves the maximum along when it would fall below, and clamps the value.
    void setMinimumValue(double minimum);
    double maximumValue() const { return m_maximum; }
    void setMaximumValue(double maximum);
    double value() const { return m_value; }
    void setValue(double value, bool animated = false);
    bool isContinuous() const { return m_continuous; }
    void setContinuous(bool continuous) { m_continuous = continuous; }

    std::optional<Color> minimumTrackTintColor() const { return m_minimumTrackTint; }
    void setMinimumTrackTintColor(std::optional<Color> color) { m_minimumTrackTint = color; }
    std::optional<Color> maximumTrackTintColor() const { return m_maximumTrackTint; }
    void setMaximumTrackTintColor(std::optional<Color> color) { m_maximumTrackTint = color; }
    std::optional<Color> thumbTintColor() const { return m_thumbTint; }
    void setThumbTintColor(std::optional<Color> color) { m_thumbTint = color; }

    // Geometry in the slider's bounds, for drawing and for drivers that aim at the thumb.
    Rect trackRect() const;
    Rect thumbRect() const { return thumbRectFor(m_value); }
    Rect thumbRectFor(double value) const;

    Size intrinsicContentSize() const override;
    void draw(graphics::GraphicsContext& context) const override;
    // Keeps its drags: no recognizer of another view begins over a slider.
    bool gestureRecognizerShouldBegin(const GestureRecognizer& recognizer) const override;

protected:
    bool beginTracking(const Touch& touch, const Event& event) override;
    bool continueTracking(const Touch& touch, const Event& event) override;
    void endTracking(const Touch& touch, const Event& event) override;

private:
    double valueAt(double thumbCenterX) const;

    double m_minimum = 0;
    double m_maximum = 1;
    double m_value = 0;
    bool m_continuous = true;
    std::optional<Color> m_minimumTrackTint;
    std::optional<Color> m_maximumTrackTint;
    std::optional<Color> m_thumbTint;
    // Where on the thumb the finger holds it.
    double m_grabOffset = 0;
};

} // namespace ui
