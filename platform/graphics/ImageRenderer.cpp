/*
 * Draws caller code into a cairo surface over a fresh bitmap scaled from points to pixels, then
 * wraps the bitmap as an upright image measuring the renderer's size in points.
 */
#include "platform/graphics/ImageRenderer.h"

#include "platform/foundation/Device.h"
#include "platform/graphics/CairoSurfaces.h"

#include <cmath>
#include <limits>

namespace graphics {

namespace {

int pixelsFor(double points, double scale) {
    const double pixels = points * scale;
    // NaN, zero, negative and beyond-int sizes all give 0 pixels. For example, 10.4 points at
    // scale 2 is 20.8, which rounds up to 21.
    if (!(pixels > 0) || pixels > std::numeric_limits<int>::max())
        return 0;
    // Sizes that are whole pixels up to rounding noise (100.000000001) stay whole.
    return static_cast<int>(std::ceil(pixels - 1e-6));
}

} // namespace

ImageRendererFormat ImageRendererFormat::preferred() {
    return {foundation::Device::mainScreen().scale, false};
}

ImageRenderer::ImageRenderer(Size size, ImageRendererFormat format)
    : m_size(size), m_format(format) {
}

int ImageRenderer::pixelWidth() const {
    return pixelsFor(m_size.width, m_format.scale);
}

int ImageRenderer::pixelHeight() const {
    return pixelsFor(m_size.height, m_format.scale);
}

ImagePtr ImageRenderer::image(const std::function<void(GraphicsContext&)>& draw) const {
    // A zero, negative or non-finite scale is drawn and recorded as 1.
    const double scale = m_format.scale > 0 && std::isfinite(m_format.scale) ? m_format.scale : 1;
    auto bitmap = detail::makeCanvasBitmap(pixelWidth(), pixelHeight(),
                                           m_format.opaque ? AlphaInfo::noneSkipFirst
                                                           : AlphaInfo::premultipliedFirst);
    if (!bitmap)
        return Image::withoutBitmap(m_size, scale);
    cairo_surface_t* surface = detail::surfaceDrawingInto(*bitmap);
    cairo_t* cairo = cairo_create(surface);
    cairo_scale(cairo, scale, scale);
    {
        GraphicsContext context(cairo);
        draw(context);
    }
    cairo_destroy(cairo);
    // Flush and finish write cairo's pending drawing into the bitmap before settleAlpha reads it.
    cairo_surface_flush(surface);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    detail::settleAlpha(*bitmap);
    return std::make_shared<const Image>(std::move(bitmap), m_size, scale, Orientation::up);
}

} // namespace graphics
