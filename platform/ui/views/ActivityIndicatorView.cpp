//===- platform/ui/views/ActivityIndicatorView.cpp - The spinning wheel ---===//
#include "platform/ui/views/ActivityIndicatorView.h"

#include "platform/dispatch/Clock.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {

namespace {

constexpr int spokeCount = 12;

bool isLarge(ActivityIndicatorStyle style) {
    return style == ActivityIndicatorStyle::large || style == ActivityIndicatorStyle::whiteLarge;
}

} // namespace

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorStyle style)
    : View(Rect{{0, 0}, isLarge(style) ? Size{37, 37} : Size{20, 20}}), m_style(style) {
    setUserInteractionEnabled(false);
    setHidden(true);
}

void ActivityIndicatorView::setStyle(ActivityIndicatorStyle style) {
    m_style = style;
    invalidateIntrinsicContentSize();
}

Color ActivityIndicatorView::color() const {
    if (m_color)
        return *m_color;
    const bool white =
        m_style == ActivityIndicatorStyle::white || m_style == ActivityIndicatorStyle::whiteLarge;
    return white ? Color::white() : Color::grey(0.42);
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
    m_hidesWhenStopped = hides;
    if (hides && !m_animating)
        setHidden(true);
}

void ActivityIndicatorView::startAnimating() {
    if (!m_animating)
        m_startTime = dispatch::now();
    m_animating = true;
    setHidden(false);
}

void ActivityIndicatorView::stopAnimating() {
    m_animating = false;
    if (m_hidesWhenStopped)
        setHidden(true);
}

Size ActivityIndicatorView::intrinsicContentSize() const {
    return isLarge(m_style) ? Size{37, 37} : Size{20, 20};
}

void ActivityIndicatorView::draw(cairo_t* cr) const {
    const double radius = std::min(bounds().width(), bounds().height()) / 2;
    if (radius <= 0)
        return;
    const Color c = color();
    const double turn = m_animating ? std::fmod(dispatch::now() - m_startTime, 1.0) : 0;
    const int lead = static_cast<int>(turn * spokeCount);
    cairo_save(cr);
    cairo_translate(cr, bounds().width() / 2, bounds().height() / 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, radius * 0.18);
    for (int i = 0; i < spokeCount; ++i) {
        // The leading spoke is darkest; the others fade behind it.
        const int age = (lead - i + spokeCount) % spokeCount;
        const double angle = 2 * std::numbers::pi * i / spokeCount - std::numbers::pi / 2;
        cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha * (1 - 0.7 * age / spokeCount));
        cairo_move_to(cr, std::cos(angle) * radius * 0.5, std::sin(angle) * radius * 0.5);
        cairo_line_to(cr, std::cos(angle) * radius * 0.9, std::sin(angle) * radius * 0.9);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

} // namespace ui
