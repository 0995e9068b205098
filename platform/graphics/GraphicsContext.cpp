#include "platform/graphics/GraphicsContext.h"

#include "platform/graphics/CairoSurfaces.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace graphics {

namespace {

cairo_filter_t filterFor(InterpolationQuality quality) {
    switch (quality) {
    case InterpolationQuality::none:
        return CAIRO_FILTER_NEAREST;
    case InterpolationQuality::low:
        return CAIRO_FILTER_BILINEAR;
    case InterpolationQuality::medium:
        return CAIRO_FILTER_GOOD;
    case InterpolationQuality::high:
        return CAIRO_FILTER_BEST;
    }
    return CAIRO_FILTER_GOOD;
}

// A zero or non-finite scale would put the cairo context into a permanent error state.
bool isDrawable(Rect rect) {
    return std::isfinite(rect.minX()) && std::isfinite(rect.minY()) &&
           std::isfinite(rect.width()) && std::isfinite(rect.height()) && !rect.isEmpty();
}

} // namespace

GraphicsContext::GraphicsContext(cairo_t* cairo) : m_cairo(cairo_reference(cairo)) {
}

GraphicsContext::~GraphicsContext() {
    cairo_destroy(m_cairo);
}

void GraphicsContext::drawImage(const Image& image, Rect rect) {
    if (const auto bitmap = image.bitmap())
        paintBitmap(*bitmap, rect, image.orientation());
}

void GraphicsContext::drawBitmap(const Bitmap& bitmap, Rect rect) {
    paintBitmap(bitmap, rect, Orientation::up);
}

void GraphicsContext::paintBitmap(const Bitmap& bitmap, Rect rect, Orientation orientation) {
    if (!isDrawable(rect))
        return;
    Size upright{static_cast<double>(bitmap.width()), static_cast<double>(bitmap.height())};
    if (swapsWidthAndHeight(orientation))
        upright = {upright.height, upright.width};
    const AffineTransform turn = orientationTransform(orientation, upright);
    const cairo_matrix_t turnMatrix{turn.a, turn.b, turn.c, turn.d, turn.tx, turn.ty};

    cairo_surface_t* source = detail::surfaceReading(bitmap);
    if (cairo_surface_status(source) != CAIRO_STATUS_SUCCESS) {
        // Drawing an error surface would put this context into an error state for good.
        cairo_surface_destroy(source);
        return;
    }
    cairo_save(m_cairo);
    cairo_translate(m_cairo, rect.minX(), rect.minY());
    cairo_scale(m_cairo, rect.width() / upright.width, rect.height() / upright.height);
    cairo_transform(m_cairo, &turnMatrix);
    cairo_set_source_surface(m_cairo, source, 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(m_cairo);
    cairo_pattern_set_filter(pattern, filterFor(m_quality));
    // Filtering near the edges reads the edge pixels again instead of transparency;
    // only the picture's own rectangle is filled, so nothing spreads beyond it.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_new_path(m_cairo);
    cairo_rectangle(m_cairo, 0, 0, bitmap.width(), bitmap.height());
    cairo_fill(m_cairo);
    cairo_restore(m_cairo);
    // The bitmap's memory may go once we return; anything still holding the
    // surface (a recording surface) keeps a copy from here on.
    cairo_surface_finish(source);
    cairo_surface_destroy(source);
}

void GraphicsContext::fill(Rect rect, Color color) {
    cairo_save(m_cairo);
    cairo_set_source_rgba(m_cairo, color.red, color.green, color.blue, color.alpha);
    cairo_new_path(m_cairo);
    cairo_rectangle(m_cairo, rect.minX(), rect.minY(), rect.width(), rect.height());
    cairo_fill(m_cairo);
    cairo_restore(m_cairo);
}

void GraphicsContext::clipToRoundedRect(Rect rect, double cornerRadius) {
    const double largest = std::max(0.0, std::min(rect.width(), rect.height()) / 2);
    const double radius = std::isfinite(cornerRadius) ? std::clamp(cornerRadius, 0.0, largest) : 0;
    constexpr double quarter = std::numbers::pi / 2;
    cairo_new_path(m_cairo);
    if (radius <= 0) {
        cairo_rectangle(m_cairo, rect.minX(), rect.minY(), rect.width(), rect.height());
    } else {
        cairo_new_sub_path(m_cairo);
        cairo_arc(m_cairo, rect.maxX() - radius, rect.minY() + radius, radius, -quarter, 0);
        cairo_arc(m_cairo, rect.maxX() - radius, rect.maxY() - radius, radius, 0, quarter);
        cairo_arc(m_cairo, rect.minX() + radius, rect.maxY() - radius, radius, quarter,
                  2 * quarter);
        cairo_arc(m_cairo, rect.minX() + radius, rect.minY() + radius, radius, 2 * quarter,
                  3 * quarter);
        cairo_close_path(m_cairo);
    }
    cairo_clip(m_cairo);
}

} // namespace graphics
