//===- platform/graphics/CairoSurfaces.h - Bitmaps seen as cairo surfaces ---===//
//
// A bitmap's memory is already cairo's ARGB32 layout, so surfaces share it
// instead of copying. The surface must not outlive the bitmap.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Bitmap.h"

#include <cairo.h>
#include <memory>

namespace graphics::detail {

// A cleared bitmap cairo can draw into; null when a side is empty, longer than
// cairo allows, or memory runs out.
std::shared_ptr<Bitmap> makeCanvasBitmap(int width, int height, AlphaInfo alpha);
// A surface to draw into `bitmap`; opaque bitmaps get a surface without alpha.
cairo_surface_t* surfaceDrawingInto(Bitmap& bitmap);
// A surface to read `bitmap` from; cairo never writes a source surface. Its status
// is an error for bitmaps longer than cairo allows.
cairo_surface_t* surfaceReading(const Bitmap& bitmap);
// cairo leaves the unused byte of opaque pixels undefined; bitmaps keep it at 255.
void settleAlpha(Bitmap& bitmap);

} // namespace graphics::detail
