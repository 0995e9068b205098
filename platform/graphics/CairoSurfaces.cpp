/*
 * Makes bitmaps that cairo can draw into, and wraps bitmap memory in cairo image surfaces without
 * copying it.
 */
#include "platform/graphics/CairoSurfaces.h"

#include <new>

namespace graphics::detail {

namespace {

constexpr int longestCairoSide = 32767;

} // namespace

std::shared_ptr<Bitmap> makeCanvasBitmap(int width, int height, AlphaInfo alpha) {
    if (width > longestCairoSide || height > longestCairoSide)
        return nullptr;
    try {
        // An allocation failure in make_unique_for_overwrite arrives here as bad_alloc and becomes
        // null.
        return Bitmap::make(width, height, alpha);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

cairo_surface_t* surfaceDrawingInto(Bitmap& bitmap) {
    // RGB24 uses the same 32-bit layout as ARGB32 but leaves the alpha byte unspecified, which
    // settleAlpha sets afterwards.
    return cairo_image_surface_create_for_data(
        bitmap.pixels(), bitmap.isOpaque() ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
        bitmap.width(), bitmap.height(), bitmap.stride());
}

cairo_surface_t* surfaceReading(const Bitmap& bitmap) {
    return cairo_image_surface_create_for_data(const_cast<std::uint8_t*>(bitmap.pixels()),
                                               CAIRO_FORMAT_ARGB32, bitmap.width(), bitmap.height(),
                                               bitmap.stride());
}

void settleAlpha(Bitmap& bitmap) {
    if (!bitmap.isOpaque())
        return;
    for (int y = 0; y < bitmap.height(); ++y) {
        std::uint8_t* pixel = bitmap.row(y);
        for (int x = 0; x < bitmap.width(); ++x, pixel += 4)
            pixel[3] = 255;
    }
}

} // namespace graphics::detail
