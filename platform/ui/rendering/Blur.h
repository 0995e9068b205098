//===- platform/ui/rendering/Blur.h - Blurring what is already drawn ------===//
//
// The backdrop blur behind visual-effect views: reads the pixels already drawn
// on the context's target surface under `area` (in user space), blurs them and
// paints the result back over `area`. To stay cheap at full-screen sizes it
// works on a copy shrunk four times per side, blurred with three box passes
// (close to a Gaussian), and scaled back up with bilinear filtering.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/graphics/GraphicsContext.h"

#include <cairo.h>

namespace ui {

// `radius` is in user-space units (points).
void blurBackdrop(graphics::GraphicsContext& context, graphics::Rect area, double radius);

// Blurs an ARGB32 image surface in place with three box passes of `radius` pixels.
void boxBlur(cairo_surface_t* surface, int radius);

} // namespace ui
