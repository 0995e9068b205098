//===- platform/ui/controls/Slider.cpp - Choosing a value along a track ---===//
#include "platform/ui/controls/Slider.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/gestures/GestureRecognizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {

namespace {

// Default colour of the track to the right of the thumb.
const Color maximumTrackGrey{0.47, 0.47, 0.5, 0.2};

} // namespace

Slider::Slider(Rect frame) : Control(frame) {
}

// The bounds never cross. A minimum of 5 with a maximum of 1 raises the maximum to 5 and clamps
// the value to 5.
void Slider::setMinimumValue(double minimum) {
    m_minimum = minimum;
    m_maximum = std::max(m_maximum, minimum);
    m_value = std::clamp(m_value, m_minimum, m_maximum);
}

void Slider::setMaximumValue(double maximum) {
    m_maximum = maximum;
    m_minimum = std::min(m_minimum, maximum);
    m_value = std::clamp(m_value, m_minimum, m_maximum);
}

// The animated flag is ignored. The value is only clamped, and no action is sent.
void Slider::setValue(double value, bool) {
    m_value = std::clamp(value, m_minimum, m_maximum);
}

Rect Slider::trackRect() const {
    const Rect b{{0, 0}, bounds().size};
    return Rect::make(b.minX(), b.midY() - trackHeight / 2, b.width(), trackHeight);
}

// The thumb travels over the track width minus its diameter, so it stays inside the track. Worked
// example with a 228-point track and range 0 to 1: travel is 200, so a value of 0.25 gives x = 50.
// A zero span puts the thumb at the start.
Rect Slider::thumbRectFor(double value) const {
    const Rect track = trackRect();
    const double span = m_maximum - m_minimum;
    const double fraction =
        span > 0 ? (std::clamp(value, m_minimum, m_maximum) - m_minimum) / span : 0;
    const double travel = std::max(0.0, track.width() - thumbDiameter);
    const double x = track.minX() + fraction * travel;
    return Rect::make(x, track.midY() - thumbDiameter / 2, thumbDiameter, thumbDiameter);
}

// This is the inverse of thumbRectFor, taking a thumb centre rather than a left edge. With a
// 200-point travel, a centre at 64 gives (64 - 14) / 200 = 0.25. Positions past either end clamp
// to the bounds.
double Slider::valueAt(double thumbCenterX) const {
    const Rect track = trackRect();
    const double travel = track.width() - thumbDiameter;
    if (travel <= 0)
        return m_minimum;
    const double fraction =
        std::clamp((thumbCenterX - thumbDiameter / 2 - track.minX()) / travel, 0.0, 1.0);
    return m_minimum + fraction * (m_maximum - m_minimum);
}

Size Slider::intrinsicContentSize() const {
    return {noIntrinsicMetric, 31};
}

// Only touches within thumbTouchSlop of the thumb start a drag, which makes a 48-point square
// around a 28-point thumb. Touches on the bare track are refused.
bool Slider::beginTracking(const Touch& touch, const Event&) {
    const Point p = touch.location(this);
    const Rect thumb = thumbRect();
    if (!thumb.insetBy(-thumbTouchSlop, -thumbTouchSlop).contains(p))
        return false;
    // The finger's offset from the thumb centre is remembered, so the thumb does not jump under
    // the finger when the drag starts off centre.
    m_grabOffset = p.x - thumb.midX();
    return true;
}

bool Slider::continueTracking(const Touch& touch, const Event& event) {
    const double before = m_value;
    m_value = valueAt(touch.location(this).x - m_grabOffset);
    // Move events send value-changed only when the value actually changes.
    if (m_continuous && m_value != before)
        sendActions(valueChanged, &event);
    return true;
}

// The end of a touch always sends value-changed, even if the value is unchanged or the slider is
// not continuous.
void Slider::endTracking(const Touch& touch, const Event& event) {
    m_value = valueAt(touch.location(this).x - m_grabOffset);
    sendActions(valueChanged, &event);
}

// Any recognizer attached to another view is refused, so enclosing scroll or pan gestures cannot
// take over a drag.
bool Slider::gestureRecognizerShouldBegin(const GestureRecognizer& recognizer) const {
    if (recognizer.view().get() != this)
        return false;
    return Control::gestureRecognizerShouldBegin(recognizer);
}

// Both track halves meet at the thumb centre. They are clipped to a rounded rail, and the clip is
// undone before the thumb is drawn. A disabled slider shows a grey minimum track.
void Slider::draw(graphics::GraphicsContext& context) const {
    const Rect track = trackRect();
    const Rect thumb = thumbRect();
    const Color minimumColor =
        isEnabled() ? m_minimumTrackTint.value_or(tintColor()) : Color::grey(0.6);
    context.saveState();
    graphics::Path rail;
    rail.addRoundedRect(track, trackHeight / 2);
    context.clipTo(rail);
    context.fill(
        Rect::make(thumb.midX(), track.minY(), track.maxX() - thumb.midX(), track.height()),
        m_maximumTrackTint.value_or(maximumTrackGrey));
    context.fill(
        Rect::make(track.minX(), track.minY(), thumb.midX() - track.minX(), track.height()),
        minimumColor);
    context.restoreState();

    // A soft shadow ring, then the thumb.
    graphics::Path shadow;
    // The shadow is half a point wider than the thumb and offset 1.5 points downward.
    shadow.arc({thumb.midX(), thumb.midY() + 1.5}, thumbDiameter / 2 + 0.5, 0,
               2 * std::numbers::pi);
    context.fillPath(shadow, Color::grey(0, 0.15));
    graphics::Path disc;
    disc.arc({thumb.midX(), thumb.midY()}, thumbDiameter / 2, 0, 2 * std::numbers::pi);
    context.fillPath(disc, m_thumbTint.value_or(Color::white()));
    context.strokePath(disc, Color::grey(0, 0.06), {0.5});
}

} // namespace ui
