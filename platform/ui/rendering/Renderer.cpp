//===- platform/ui/rendering/Renderer.cpp - Drawing view trees into pictures -===//
#include "platform/ui/rendering/Renderer.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/ImageRenderer.h"
#include "platform/ui/rendering/Blur.h"
#include "platform/ui/rendering/CairoShapes.h"
#include "platform/ui/views/View.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Views at or below this alpha are skipped together with their subtrees, so no group is pushed for
// something that would hardly show.
constexpr double invisibleAlpha = 0.001;

// The six values go by position into cairo_matrix_t's xx, yx, xy, yy, x0 and y0.
cairo_matrix_t toCairo(const AffineTransform& t) {
    return {t.a, t.b, t.c, t.d, t.tx, t.ty};
}

// Whether `rect` (in the current user space) can touch the current clip.
bool intersectsClip(cairo_t* cr, const Rect& rect) {
    double x0, y0, x1, y1;
    // cairo_clip_extents reports the clip's box in the current user space, so `rect` is compared
    // in that same space; the strict comparisons mean a rect that only shares an edge with the
    // clip counts as not touching it.
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    return rect.maxX() > x0 && rect.minX() < x1 && rect.maxY() > y0 && rect.minY() < y1;
}

// The view's shape (its rounded bounds) as an alpha mask, blurred, with `margin`
// pixels around it for the blur to spread into.
std::shared_ptr<cairo_surface_t> blurredShape(const Rect& area, double cornerRadius, double radius,
                                              double scale, int margin) {
    // The mask is in device pixels with the margin on every side; for example, an area of 100 x 40
    // at scale 2 with margin 20 gives 240 x 120 pixels.
    const int width = static_cast<int>(std::ceil(area.width() * scale)) + 2 * margin;
    const int height = static_cast<int>(std::ceil(area.height() * scale)) + 2 * margin;
    // An empty or oversized mask gives null; drawShadow caches that null and draws no shadow until
    // a key of the cache changes.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        return nullptr;
    // cairo_surface_destroy is the deleter, so whoever holds the last pointer (the layer's cache)
    // frees the surface.
    std::shared_ptr<cairo_surface_t> mask(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
    cairo_t* m = cairo_create(mask.get());
    // The margin is applied before the scale, so it stays in device pixels while the shape itself
    // is drawn at device resolution.
    cairo_translate(m, margin, margin);
    cairo_scale(m, scale, scale);
    addRoundedRect(m, area, cornerRadius);
    cairo_set_source_rgba(m, 0, 0, 0, 1);
    cairo_fill(m);
    cairo_destroy(m);
    if (radius > 0)
        boxBlur(mask.get(), std::max(1, static_cast<int>(std::lround(radius * scale / 2))));
    return mask;
}

void drawShadow(const View& view, cairo_t* cr, const Rect& area) {
    const Layer& layer = view.layer();
    const auto color = layer.shadowColor();
    if (layer.shadowOpacity() <= 0 || !color || color->alpha <= 0)
        return;
    // The device length of one user unit along x gives the scale: under a 2x scale, (1, 0) becomes
    // (2, 0) and the scale is 2. The floor of 1e-3 keeps the later 1 / scale finite.
    double ux = 1, uy = 0;
    cairo_user_to_device_distance(cr, &ux, &uy);
    const double scale = std::max(1e-3, std::hypot(ux, uy));
    const double radius = std::max(0.0, layer.shadowRadius());
    auto& cache = layer.shadowMaskCache();
    // Only size, corner radius, blur radius and scale key the mask. Colour, opacity and offset are
    // applied when drawing, so changing them reuses the cached mask.
    if (!cache || cache->size != area.size || cache->cornerRadius != layer.cornerRadius() ||
        cache->radius != radius || cache->scale != scale) {
        // The margin is twice the blur radius in device pixels; for example, radius 5 at scale 2
        // gives 20.
        const int margin = static_cast<int>(std::ceil(radius * 2 * scale));
        cache = Layer::ShadowMask{
            area.size, layer.cornerRadius(),
            radius,    scale,
            margin,    blurredShape(area, layer.cornerRadius(), radius, scale, margin)};
    }
    if (!cache->surface)
        return;
    cairo_save(cr);
    cairo_translate(cr, layer.shadowOffset().width, layer.shadowOffset().height);
    // The offset was applied in user units; this step returns to device pixels so the mask lands
    // one-to-one.
    cairo_scale(cr, 1 / scale, 1 / scale);
    cairo_set_source_rgba(cr, color->red, color->green, color->blue,
                          color->alpha * std::clamp(layer.shadowOpacity(), 0.0, 1.0));
    // Moving the mask back by its margin lines the blurred shape up with the area's origin.
    cairo_mask_surface(cr, cache->surface.get(), -cache->margin, -cache->margin);
    cairo_restore(cr);
}

void drawSubviews(const View& view, cairo_t* cr, const Rect& bounds) {
    if (view.subviews().empty())
        return;
    cairo_save(cr);
    // Children are placed in the bounds' coordinates, so the origin moves from the bounds' top
    // left to the bounds' origin; bounds starting at y 300 move every child up by 300.
    cairo_translate(cr, -bounds.minX(), -bounds.minY());
    for (const auto& child : view.subviews())
        Renderer::renderInSuperview(*child, cr);
    cairo_restore(cr);
}

// Everything of a view in its own space, the bounds' top left at the origin.
void drawBody(const View& view, cairo_t* cr, const Rect& bounds) {
    const Layer& layer = view.layer();
    const Rect area{{0, 0}, bounds.size};
    // The shadow is drawn before the clip is set, so it shows outside the rounded bounds even for
    // views that clip.
    drawShadow(view, cr, area);
    cairo_save(cr);
    if (view.clipsToBounds()) {
        addRoundedRect(cr, area, layer.cornerRadius());
        // This clip covers the background, the content and the subviews, and is lifted by the
        // restore before the border.
        cairo_clip(cr);
    }
    if (auto background = view.presentationBackgroundColor(); background && background->alpha > 0) {
        addRoundedRect(cr, area, layer.cornerRadius());
        setSourceColor(cr, *background);
        cairo_fill(cr);
    }
    {
        graphics::GraphicsContext context(cr);
        view.draw(context);
    }
    drawSubviews(view, cr, bounds);
    cairo_restore(cr);
    // The border comes after the restore, so it lies over the subviews and is not clipped. Its
    // path is inset by half the width so the stroke stays inside the area: width 2 and corner 10
    // give a path inset by 1 with radius 9.
    if (layer.borderWidth() > 0 && layer.borderColor().alpha > 0) {
        const double w = layer.borderWidth();
        addRoundedRect(cr, area.insetBy(w / 2, w / 2), std::max(0.0, layer.cornerRadius() - w / 2));
        setSourceColor(cr, layer.borderColor());
        cairo_set_line_width(cr, w);
        cairo_stroke(cr);
    }
}

} // namespace

// The view's centre is the pivot: translate to the centre, apply the transform, then step back
// half the size to the bounds' top left. For example, centre (50, 50) with bounds 100 x 60 and no
// transform puts the origin at (0, 20).
void Renderer::renderInSuperview(const View& view, cairo_t* cr) {
    if (view.isHidden())
        return;
    const double alpha = view.presentationAlpha();
    if (alpha <= invisibleAlpha)
        return;
    const Point center = view.presentationCenter();
    const Rect bounds = view.presentationBounds();
    const AffineTransform transform = view.presentationTransform();
    cairo_save(cr);
    cairo_translate(cr, center.x, center.y);
    if (!transform.isIdentity()) {
        const cairo_matrix_t m = toCairo(transform);
        cairo_transform(cr, &m);
    }
    cairo_translate(cr, -bounds.width() / 2, -bounds.height() / 2);
    // A view that clips, or has no subviews, cannot draw outside its bounds and
    // shadow; one entirely outside the clip is skipped.
    const bool contained = view.clipsToBounds() || view.subviews().empty();
    // This is how far the shadow can reach past the bounds: twice the radius, matching the mask's
    // margin, plus the larger offset component. Radius 4 and offset (0, 3) give 11, and the rect
    // below grows by 12 on each side.
    const double shadowReach = view.layer().shadowOpacity() > 0
                                   ? view.layer().shadowRadius() * 2 +
                                         std::max(std::abs(view.layer().shadowOffset().width),
                                                  std::abs(view.layer().shadowOffset().height))
                                   : 0;
    const Rect reach = Rect{{0, 0}, bounds.size}.insetBy(-shadowReach - 1, -shadowReach - 1);
    // Views whose subviews may draw outside them are always drawn, because their subtree can reach
    // places the reach rect does not cover.
    if (contained && !intersectsClip(cr, reach)) {
        cairo_restore(cr);
        return;
    }
    if (alpha < 1) {
        if (contained) {
            // This clip limits the pushed group to the area the view can actually paint.
            cairo_rectangle(cr, reach.minX(), reach.minY(), reach.width(), reach.height());
            cairo_clip(cr);
        }
        // The group applies alpha once to the view and its subtree together, so overlapping parts
        // do not show through each other.
        cairo_push_group(cr);
        drawBody(view, cr, bounds);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    } else {
        drawBody(view, cr, bounds);
    }
    cairo_restore(cr);
}

// No centre, transform or alpha is applied; the bounds' top left sits at the context's origin.
void Renderer::renderContents(const View& view, cairo_t* cr) {
    if (view.isHidden())
        return;
    cairo_save(cr);
    drawBody(view, cr, view.presentationBounds());
    cairo_restore(cr);
}

void Renderer::renderScreen(const View& window, cairo_surface_t* surface, double scale) {
    cairo_t* cr = cairo_create(surface);
    // The SOURCE operator replaces every pixel of the previous frame, alpha included, with opaque
    // black; the operator is then set back to OVER for normal compositing.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_scale(cr, scale, scale);
    renderContents(window, cr);
    cairo_destroy(cr);
    // Flushing makes cairo's drawing reach the surface's memory before the caller reads it.
    cairo_surface_flush(surface);
}

graphics::ImagePtr Renderer::snapshot(const View& view, double scale) {
    // The image is the bounds' size in points; renderContents leaves out the view's transform and
    // alpha.
    graphics::ImageRenderer renderer(view.bounds().size, {scale, false});
    return renderer.image(
        [&](graphics::GraphicsContext& context) { renderContents(view, context.cairo()); });
}

} // namespace ui
