//===- platform/ui/rendering/CairoShapes.h - Paths and colours on cairo ---===//
//
// The few cairo helpers the toolkit's drawing code shares.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <cairo.h>

namespace ui {

// Adds a rectangle with corners rounded at `radius` (limited to half the shorter
// side) to the current path; a plain rectangle when the radius is 0.
void addRoundedRect(cairo_t* cr, graphics::Rect rect, double radius);

void setSourceColor(cairo_t* cr, const graphics::Color& color);

} // namespace ui
