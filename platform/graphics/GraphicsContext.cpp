/*
 * Wraps a cairo context as a drawing canvas: state, transforms, clips, filled and stroked paths,
 * and bitmaps. Each call goes straight to cairo on the one shared context. The only state kept
 * outside cairo is the interpolation quality, which has its own stack kept beside cairo's
 * save/restore. Most drawing calls wrap their work in cairo_save/cairo_restore, so source colour,
 * fill rule and line style never leak into later calls. Paths are rebuilt into cairo's current
 * path by setPath just before each fill, stroke or clip.
 */
#include "platform/graphics/GraphicsContext.h"

#include "platform/graphics/CairoSurfaces.h"

#include <cairo.h>
#include <cmath>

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
    // Reached only for a value outside the four listed, which falls back to the default quality's
    // filter.
    return CAIRO_FILTER_GOOD;
}

cairo_fill_rule_t cairoRule(FillRule rule) {
    return rule == FillRule::evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
}

cairo_line_cap_t cairoCap(LineCap cap) {
    switch (cap) {
    case LineCap::butt:
        return CAIRO_LINE_CAP_BUTT;
    case LineCap::round:
        return CAIRO_LINE_CAP_ROUND;
    case LineCap::square:
        return CAIRO_LINE_CAP_SQUARE;
    }
    return CAIRO_LINE_CAP_BUTT;
}

cairo_line_join_t cairoJoin(LineJoin join) {
    switch (join) {
    case LineJoin::miter:
        return CAIRO_LINE_JOIN_MITER;
    case LineJoin::round:
        return CAIRO_LINE_JOIN_ROUND;
    case LineJoin::bevel:
        return CAIRO_LINE_JOIN_BEVEL;
    }
    return CAIRO_LINE_JOIN_MITER;
}

// A zero or non-finite scale would put the cairo context into a permanent error state.
bool isDrawable(Rect rect) {
    return std::isfinite(rect.minX()) && std::isfinite(rect.minY()) &&
           std::isfinite(rect.width()) && std::isfinite(rect.height()) && !rect.isEmpty();
}

} // namespace

// Takes a reference of its own so the caller may drop theirs; the destructor releases exactly this
// one.
GraphicsContext::GraphicsContext(cairo_t* cairo) : m_cairo(cairo_reference(cairo)) {
}

GraphicsContext::~GraphicsContext() {
    cairo_destroy(m_cairo);
}

void GraphicsContext::saveState() {
    cairo_save(m_cairo);
    // Cairo's save stack does not know the quality, so a parallel stack keeps it in step.
    m_savedQualities.push_back(m_quality);
}

void GraphicsContext::restoreState() {
    cairo_restore(m_cairo);
    // With no matching saveState the quality is left as it is rather than popping an empty stack.
    if (!m_savedQualities.empty()) {
        m_quality = m_savedQualities.back();
        m_savedQualities.pop_back();
    }
}

void GraphicsContext::translate(double dx, double dy) {
    cairo_translate(m_cairo, dx, dy);
}

void GraphicsContext::scale(double sx, double sy) {
    cairo_scale(m_cairo, sx, sy);
}

void GraphicsContext::concatenate(const AffineTransform& t) {
    // The field order maps a, b, c, d onto cairo's xx, yx, xy, yy, and transform() reads them back
    // in the same order, so the two round-trip.
    const cairo_matrix_t matrix{t.a, t.b, t.c, t.d, t.tx, t.ty};
    cairo_transform(m_cairo, &matrix);
}

AffineTransform GraphicsContext::transform() const {
    cairo_matrix_t m;
    cairo_get_matrix(m_cairo, &m);
    return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

void GraphicsContext::setPath(const Path& path) {
    using Kind = Path::Element::Kind;
    // Discards whatever path a previous call left, so elements are never appended to a stale path.
    cairo_new_path(m_cairo);
    for (const auto& e : path.elements()) {
        switch (e.kind) {
        case Kind::moveTo:
            cairo_move_to(m_cairo, e.point.x, e.point.y);
            break;
        case Kind::lineTo:
            cairo_line_to(m_cairo, e.point.x, e.point.y);
            break;
        case Kind::arc:
            // cairo_arc draws a line from the current point to the arc's start when one exists; a
            // preceding newSubpath element clears the current point to avoid that line.
            cairo_arc(m_cairo, e.point.x, e.point.y, e.radius, e.startAngle, e.endAngle);
            break;
        case Kind::close:
            cairo_close_path(m_cairo);
            break;
        case Kind::rect:
            cairo_rectangle(m_cairo, e.rect.minX(), e.rect.minY(), e.rect.width(), e.rect.height());
            break;
        case Kind::newSubpath:
            cairo_new_sub_path(m_cairo);
            break;
        }
    }
}

void GraphicsContext::setSourceColor(Color color) {
    cairo_set_source_rgba(m_cairo, color.red, color.green, color.blue, color.alpha);
}

void GraphicsContext::clipTo(Rect rect) {
    // Without clearing first, any leftover path would be joined into the clip.
    cairo_new_path(m_cairo);
    cairo_rectangle(m_cairo, rect.minX(), rect.minY(), rect.width(), rect.height());
    cairo_clip(m_cairo);
}

void GraphicsContext::clipTo(const Path& path, FillRule rule) {
    // The clip is part of the saved state, so the rule is put back by hand.
    const cairo_fill_rule_t previous = cairo_get_fill_rule(m_cairo);
    setPath(path);
    cairo_set_fill_rule(m_cairo, cairoRule(rule));
    cairo_clip(m_cairo);
    cairo_set_fill_rule(m_cairo, previous);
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
    // Example: a stored 300x200 bitmap with orientation right gives an upright size of 200x300.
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
    // Continuing the example with a rect of 100x150, both scales are 0.5, so the upright 200x300
    // lands exactly on the rect.
    cairo_scale(m_cairo, rect.width() / upright.width, rect.height() / upright.height);
    // Applied after the scale, so it works in stored pixels: the 300x200 stored rectangle filled
    // below maps onto the upright 200x300.
    cairo_transform(m_cairo, &turnMatrix);
    cairo_set_source_surface(m_cairo, source, 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(m_cairo);
    // Uses the quality in force at draw time, including any set since the last saveState.
    cairo_pattern_set_filter(pattern, filterFor(m_quality));
    // Filtering near the edges reads the edge pixels again instead of transparency;
    // only the picture's own rectangle is filled, so nothing spreads beyond it.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_new_path(m_cairo);
    cairo_rectangle(m_cairo, 0, 0, bitmap.width(), bitmap.height());
    // Filling instead of painting keeps the drawing inside the bitmap's own rectangle, whatever
    // the clip allows.
    cairo_fill(m_cairo);
    cairo_restore(m_cairo);
    // The bitmap's memory may go once we return; anything still holding the
    // surface (a recording surface) keeps a copy from here on.
    cairo_surface_finish(source);
    cairo_surface_destroy(source);
}

void GraphicsContext::fill(Rect rect, Color color) {
    // Save and restore keep this call's source colour and path out of later drawing.
    cairo_save(m_cairo);
    setSourceColor(color);
    cairo_new_path(m_cairo);
    cairo_rectangle(m_cairo, rect.minX(), rect.minY(), rect.width(), rect.height());
    cairo_fill(m_cairo);
    cairo_restore(m_cairo);
}

void GraphicsContext::fillPath(const Path& path, Color color, FillRule rule) {
    cairo_save(m_cairo);
    setSourceColor(color);
    // Set before setPath and undone by cairo_restore, so the caller's fill rule is untouched.
    cairo_set_fill_rule(m_cairo, cairoRule(rule));
    setPath(path);
    cairo_fill(m_cairo);
    cairo_restore(m_cairo);
}

void GraphicsContext::strokePath(const Path& path, Color color, const StrokeStyle& style) {
    cairo_save(m_cairo);
    setSourceColor(color);
    // Cairo reads the line width in the user space current at stroke time, so any scale in place
    // also scales the stroke.
    cairo_set_line_width(m_cairo, style.width);
    cairo_set_line_cap(m_cairo, cairoCap(style.cap));
    cairo_set_line_join(m_cairo, cairoJoin(style.join));
    setPath(path);
    cairo_stroke(m_cairo);
    cairo_restore(m_cairo);
}

void GraphicsContext::drawSilhouette(Rect area, Color color, const std::function<void()>& draw) {
    // The group is as large as the clip, so the clip shrinks to the area first:
    // unclipped, a small icon would clear and composite a surface the size of the
    // whole target.
    saveState();
    clipTo(area);
    cairo_push_group(m_cairo);
    draw();
    // The popped pattern belongs to this call and is destroyed once the mask has used it.
    cairo_pattern_t* coverage = cairo_pop_group(m_cairo);
    setSourceColor(color);
    // Paints the colour wherever the group has coverage, weighted by the group's alpha, so the
    // drawn colours themselves never show.
    cairo_mask(m_cairo, coverage);
    cairo_pattern_destroy(coverage);
    // Also removes the clip set above, because saveState came before it.
    restoreState();
}

void GraphicsContext::clipToRoundedRect(Rect rect, double cornerRadius) {
    Path outline;
    outline.addRoundedRect(rect, cornerRadius);
    // Uses the default non-zero rule.
    clipTo(outline);
}

} // namespace graphics
