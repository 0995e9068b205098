//===- platform/graphics/Path.cpp - Outlines to fill, stroke or clip to ---===//
#include "platform/graphics/Path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace graphics {

void Path::moveTo(Point point) {
    m_elements.push_back({.kind = Element::Kind::moveTo, .point = point});
}

void Path::lineTo(Point point) {
    m_elements.push_back({.kind = Element::Kind::lineTo, .point = point});
}

void Path::arc(Point center, double radius, double startAngle, double endAngle) {
    // The radius and angles are stored as given; nothing here checks their range or order.
    m_elements.push_back({.kind = Element::Kind::arc,
                          .point = center,
                          .radius = radius,
                          .startAngle = startAngle,
                          .endAngle = endAngle});
}

void Path::closeSubpath() {
    m_elements.push_back({.kind = Element::Kind::close});
}

void Path::addRect(Rect rect) {
    m_elements.push_back({.kind = Element::Kind::rect, .rect = rect});
}

void Path::addRoundedRect(Rect rect, double radius) {
    // Half the shorter side, floored at 0. A rectangle with a negative size therefore always gets
    // a plain rectangle.
    const double largest = std::max(0.0, std::min(rect.width(), rect.height()) / 2);
    // For example, a 10×4 rectangle asked for radius 5 gets radius 2, and NaN or infinity become
    // 0.
    radius = std::isfinite(radius) ? std::clamp(radius, 0.0, largest) : 0;
    if (radius <= 0) {
        addRect(rect);
        return;
    }
    constexpr double quarter = std::numbers::pi / 2;
    // The first arc must not join any earlier current point. Each later arc is joined to the
    // previous one by a straight line, and those lines form the sides.
    m_elements.push_back({.kind = Element::Kind::newSubpath});
    // Corners go top-right, bottom-right, bottom-left, top-left. `closeSubpath` then draws the top
    // edge back to the first arc's start.
    arc({rect.maxX() - radius, rect.minY() + radius}, radius, -quarter, 0);
    arc({rect.maxX() - radius, rect.maxY() - radius}, radius, 0, quarter);
    arc({rect.minX() + radius, rect.maxY() - radius}, radius, quarter, 2 * quarter);
    arc({rect.minX() + radius, rect.minY() + radius}, radius, 2 * quarter, 3 * quarter);
    closeSubpath();
}

} // namespace graphics
