//===- platform/ui/controls/Slider.cpp - Choosing a value along a track ---===//
#include "platform/ui/controls/Slider.h"

#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/rendering/CairoShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {

namespace {

const Color maximumTrackGrey{0.47, 0.47, 0.5, 0.2};

} // namespace

Slider::Slider(Rect frame) : Control(frame) {
}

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

void Slider::setValue(double value, bool) {
    m_value = std::clamp(value, m_minimum, m_maximum);
}

Rect Slider::trackRect() const {
    const Rect b{{0, 0}, bounds().size};
    return Rect::make(b.minX(), b.midY() - trackHeight / 2, b.width(), trackHeight);
}

Rect Slider::thumbRectFor(double value) const {
    const Rect track = trackRect();
    const double span = m_maximum - m_minimum;
    const double fraction =
        span > 0 ? (std::clamp(value, m_minimum, m_maximum) - m_minimum) / span : 0;
    const double travel = std::max(0.0, track.width() - thumbDiameter);
    const double x = track.minX() + fraction * travel;
    return Rect::make(x, track.midY() - thumbDiameter / 2, thumbDiameter, thumbDiameter);
}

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

bool Slider::beginTracking(const Touch& touch, const Event&) {
    const Point p = touch.location(this);
    const Rect thumb = thumbRect();
    if (!thumb.insetBy(-thumbTouchSlop, -thumbTouchSlop).contains(p))
        return false;
    m_grabOffset = p.x - thumb.midX();
    return true;
}

bool Slider::continueTracking(const Touch& touch, const Event& event) {
    const double before = m_value;
    m_value = valueAt(touch.location(this).x - m_grabOffset);
    if (m_continuous && m_value != before)
        sendActions(valueChanged, &event);
    return true;
}

void Slider::endTracking(const Touch& touch, const Event& event) {
    m_value = valueAt(touch.location(this).x - m_grabOffset);
    sendActions(valueChanged, &event);
}

bool Slider::gestureRecognizerShouldBegin(const GestureRecognizer& recognizer) const {
    if (recognizer.view().get() != this)
        return false;
    return Control::gestureRecognizerShouldBegin(recognizer);
}

void Slider::draw(cairo_t* cr) const {
    const Rect track = trackRect();
    const Rect thumb = thumbRect();
    const Color minimumColor =
        isEnabled() ? m_minimumTrackTint.value_or(tintColor()) : Color::grey(0.6);
    cairo_save(cr);
    addRoundedRect(cr, track, trackHeight / 2);
    cairo_clip(cr);
    setSourceColor(cr, m_maximumTrackTint.value_or(maximumTrackGrey));
    cairo_rectangle(cr, thumb.midX(), track.minY(), track.maxX() - thumb.midX(), track.height());
    cairo_fill(cr);
    setSourceColor(cr, minimumColor);
    cairo_rectangle(cr, track.minX(), track.minY(), thumb.midX() - track.minX(), track.height());
    cairo_fill(cr);
    cairo_restore(cr);

    // A soft shadow ring, then the thumb.
    cairo_arc(cr, thumb.midX(), thumb.midY() + 1.5, thumbDiameter / 2 + 0.5, 0,
              2 * std::numbers::pi);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.15);
    cairo_fill(cr);
    cairo_arc(cr, thumb.midX(), thumb.midY(), thumbDiameter / 2, 0, 2 * std::numbers::pi);
    setSourceColor(cr, m_thumbTint.value_or(Color::white()));
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.06);
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
}

} // namespace ui
