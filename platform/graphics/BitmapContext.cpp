/*
 * Pairs a cleared bitmap with a cairo surface that draws straight into its memory, and drives that
 * surface through a GraphicsContext. makeImage flushes, copies the pixels and settles the copy's
 * alpha byte, so drawing can go on into the original.
 */
#include "platform/graphics/BitmapContext.h"

#include "platform/graphics/CairoSurfaces.h"

namespace graphics {

std::unique_ptr<BitmapContext> BitmapContext::make(int width, int height, AlphaInfo alpha) {
    auto bitmap = detail::makeCanvasBitmap(width, height, alpha);
    if (!bitmap)
        return nullptr;
    cairo_surface_t* surface = detail::surfaceDrawingInto(*bitmap);
    return std::make_unique<BitmapContext>(std::move(bitmap), surface);
}

BitmapContext::BitmapContext(std::shared_ptr<Bitmap> bitmap, cairo_surface_t* surface)
    : m_bitmap(std::move(bitmap)), m_surface(surface) {
    cairo_t* cairo = cairo_create(m_surface);
    m_context = std::make_unique<GraphicsContext>(cairo);
    cairo_destroy(cairo);
    m_context->setInterpolationQuality(InterpolationQuality::high);
}

BitmapContext::~BitmapContext() {
    // The context goes before the surface is finished. m_bitmap, whose memory the surface writes,
    // is destroyed only after this body runs.
    m_context.reset();
    cairo_surface_finish(m_surface);
    cairo_surface_destroy(m_surface);
}

ImagePtr BitmapContext::makeImage() const {
    cairo_surface_flush(m_surface);
    auto copy = m_bitmap->copy();
    detail::settleAlpha(*copy);
    return Image::make(std::move(copy), 1, Orientation::up);
}

} // namespace graphics
