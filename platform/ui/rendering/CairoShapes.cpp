//===- platform/ui/rendering/CairoShapes.cpp - Paths and colours on cairo -===//
#include "platform/ui/rendering/CairoShapes.h"

#include <algorithm>
#include <numbers>

namespace ui {

void addRoundedRect(cairo_t* cr, graphics::Rect r, double radius) {
    // For example, 100 by 40 with radius 30 is clamped to 20, giving round ends; zero or less
    // draws a plain rectangle.
    radius = std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2);
    if (radius <= 0) {
        cairo_rectangle(cr, r.minX(), r.minY(), r.width(), r.height());
        return;
    }
    const double pi = std::numbers::pi;
    // A new sub-path keeps the first arc from joining an earlier current point. The arcs run
    // clockwise from the top right, each cairo_arc linked to the last by a straight edge.
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.maxX() - radius, r.minY() + radius, radius, -pi / 2, 0);
    cairo_arc(cr, r.maxX() - radius, r.maxY() - radius, radius, 0, pi / 2);
    cairo_arc(cr, r.minX() + radius, r.maxY() - radius, radius, pi / 2, pi);
    cairo_arc(cr, r.minX() + radius, r.minY() + radius, radius, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void setSourceColor(cairo_t* cr, const graphics::Color& c) {
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
}

} // namespace ui
