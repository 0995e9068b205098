/*
 * Measures and draws a string with pango, building a fresh layout on each call. measure makes its
 * context from the default cairo font map, while draw makes it from the target's cairo context.
 * Both turn off hinted metrics and go through configure, so for a given width they reach the same
 * line breaks. measure rounds the size up to whole points, whereas draw uses the unrounded height
 * to centre the text vertically in its rectangle.
 */
#include "platform/graphics/TextLayout.h"

#include <cmath>
#include <memory>
#include <pango/pangocairo.h>

namespace graphics {

namespace {

template <typename T> struct GObjectRelease {
    void operator()(T* object) const { g_object_unref(object); }
};
template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectRelease<T>>;

PangoAlignment pangoAlignment(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::center:
        return PANGO_ALIGN_CENTER;
    case TextAlignment::right:
        return PANGO_ALIGN_RIGHT;
    // natural, left and justified all start lines at the left edge; justified also sets pango's
    // justify flag in configure.
    default:
        return PANGO_ALIGN_LEFT;
    }
}

void useUnhintedMetrics(PangoContext* context) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
}

void configure(PangoLayout* layout, const std::string& text, const TextStyle& style,
               double maxWidth) {
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    pango_layout_set_font_description(layout, style.font.pangoDescription().get());
    pango_layout_set_alignment(layout, pangoAlignment(style.alignment));
    pango_layout_set_justify(layout, style.alignment == TextAlignment::justified);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    // An infinite, zero or negative width leaves the layout unwrapped.
    if (std::isfinite(maxWidth) && maxWidth > 0)
        pango_layout_set_width(layout, static_cast<int>(maxWidth * PANGO_SCALE));
    if (style.numberOfLines > 0) {
        // A negative height asks pango for at most that many lines, and the end ellipsis marks
        // text that was cut.
        pango_layout_set_height(layout, -style.numberOfLines);
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    }
}

Size logicalSize(PangoLayout* layout) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    // pango extents are in units of 1/PANGO_SCALE of a point.
    return {static_cast<double>(logical.width) / PANGO_SCALE,
            static_cast<double>(logical.height) / PANGO_SCALE};
}

} // namespace

TextLayout::TextLayout(std::string text, TextStyle style)
    : m_text(std::move(text)), m_style(std::move(style)) {
}

Size TextLayout::measure(double maxWidth) const {
    GObjectPtr<PangoContext> context(
        pango_font_map_create_context(pango_cairo_font_map_get_default()));
    useUnhintedMetrics(context.get());
    GObjectPtr<PangoLayout> layout(pango_layout_new(context.get()));
    configure(layout.get(), m_text, m_style, maxWidth);
    const Size size = logicalSize(layout.get());
    return {std::ceil(size.width), std::ceil(size.height)};
}

void TextLayout::draw(GraphicsContext& context, Rect rect) const {
    cairo_t* cairo = context.cairo();
    GObjectPtr<PangoLayout> layout(pango_cairo_create_layout(cairo));
    useUnhintedMetrics(pango_layout_get_context(layout.get()));
    // The context's font options changed after the layout was made, so the layout is told to
    // recompute.
    pango_layout_context_changed(layout.get());
    configure(layout.get(), m_text, m_style, rect.width());
    const Size size = logicalSize(layout.get());

    cairo_save(cairo);
    const Color& color = m_style.color;
    cairo_set_source_rgba(cairo, color.red, color.green, color.blue, color.alpha);
    // Places the layout's top-left at the left edge, moved down by half the leftover height. Text
    // taller than the rectangle starts above it.
    cairo_move_to(cairo, rect.minX(), rect.minY() + (rect.height() - size.height) / 2);
    pango_cairo_show_layout(cairo, layout.get());
    cairo_restore(cairo);
}

} // namespace graphics
