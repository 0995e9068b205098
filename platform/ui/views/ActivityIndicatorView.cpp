//===- platform/ui/views/ActivityIndicatorView.cpp - The spinning wheel ---===//
#include "platform/ui/views/ActivityIndicatorView.h"

#include "platform/dispatch/Clock.h"
#include "platform/graphics/GraphicsContext.h"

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

// The initial frame matches the intrinsic size, and the view starts hidden, which fits
// hidesWhenStopped being on by default.
ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorStyle style)
    : View(Rect{{0, 0}, isLarge(style) ? Size{37, 37} : Size{20, 20}}), m_style(style) {
    setUserInteractionEnabled(false);
    setHidden(true);
}

void ActivityIndicatorView::setStyle(ActivityIndicatorStyle style) {
    m_style = style;
    // Only the intrinsic size is invalidated; the frame keeps its size until layout changes it.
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
    // The start time is set only when starting from stopped, so a repeated call does not make the
    // wheel jump.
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

void ActivityIndicatorView::draw(graphics::GraphicsContext& context) const {
    const double radius = std::min(bounds().width(), bounds().height()) / 2;
    if (radius <= 0)
        return;
    const Color c = color();
    // This is the fraction of the current second since starting, or 0 when stopped. For example,
    // 3.55 s gives 0.55, and lead spoke 6.
    const double turn = m_animating ? std::fmod(dispatch::now() - m_startTime, 1.0) : 0;
    const int lead = static_cast<int>(turn * spokeCount);
    const graphics::StrokeStyle spoke{radius * 0.18, graphics::LineCap::round};
    context.saveState();
    context.translate(bounds().width() / 2, bounds().height() / 2);
    for (int i = 0; i < spokeCount; ++i) {
        // The leading spoke is darkest; the others fade behind it.
        const int age = (lead - i + spokeCount) % spokeCount;
        // Spoke 0 starts at -pi/2, and the spokes are spaced by 2 * pi / 12.
        const double angle = 2 * std::numbers::pi * i / spokeCount - std::numbers::pi / 2;
        graphics::Path line;
        // Each spoke runs from half to nine tenths of the radius, with rounded caps of 0.18 times
        // the radius.
        line.moveTo({std::cos(angle) * radius * 0.5, std::sin(angle) * radius * 0.5});
        line.lineTo({std::cos(angle) * radius * 0.9, std::sin(angle) * radius * 0.9});
        context.strokePath(line, c.withAlpha(c.alpha * (1 - 0.7 * age / spokeCount)), spoke);
    }
    context.restoreState();
}

} // namespace ui
