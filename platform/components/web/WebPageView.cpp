/*
 * Lays each block of a WebDocument out as a pango layout stacked down the view and caches the list
 * per width; heightForWidth, linkAt, frameOfLink and draw all read that cache. setDocument and
 * showMessage both empty it by setting the cached width to -1, which no real width equals. In
 * message mode no layouts are used: draw centres a title and a detail line with TextLayout, and
 * heightForWidth reports 0, so the web view sizes the page to its own bounds. All layouts share
 * one pango context with hinting off.
 */
#include "platform/components/web/WebPageView.h"

#include "platform/graphics/Font.h"
#include "platform/graphics/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <glib.h>
#include <pango/pangocairo.h>

namespace components {

namespace {

const graphics::Color ink{0x1C / 255.0, 0x1C / 255.0, 0x1E / 255.0, 1};
const graphics::Color secondaryInk{0x7B / 255.0, 0x7A / 255.0, 0x7B / 255.0, 1};
// Indent per list depth; a depth-2 item starts at 16 + 2 × 22 = 60 points, its marker drawn in the
// indent to the left.
constexpr double listIndent = 22;
constexpr double bodySize = 15;

struct GObjectRelease {
    void operator()(gpointer object) const { g_object_unref(object); }
};

// Sizes follow the clamped level (level 2 gives 22 points); levels up to 3 try the named face
// first, and the bold system face covers a missing face and levels 4 to 6.
graphics::Font headingFont(int level) {
    static const double sizes[] = {26, 22, 19, 17, 15, 15};
    const double size = sizes[std::clamp(level, 1, 6) - 1];
    if (level <= 3)
        if (auto font = graphics::Font::named("CabinSketch-Bold", size))
            return *font;
    return graphics::Font::system(size, graphics::FontWeight::bold);
}

// Built once on first use and kept for the program's life; metric hinting and hint style are off,
// so measured advances are not rounded to the device grid.
PangoContext* layoutContext() {
    static PangoContext* context = [] {
        PangoContext* made = pango_font_map_create_context(pango_cairo_font_map_get_default());
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(made, options);
        cairo_font_options_destroy(options);
        return made;
    }();
    return context;
}

} // namespace

// One block, laid out: where it sits and its pango layout.
struct WebPageView::Laid {
    // Released with g_object_unref through the deleter; marker is set only for list items.
    std::shared_ptr<PangoLayout> text;
    std::shared_ptr<PangoLayout> marker;
    // Top-left of the block in view coordinates; height is the logical extent rounded up to whole
    // points.
    double x = 0;
    double y = 0;
    double height = 0;
    // Byte ranges of the links in the layout's text.
    struct Link {
        // Byte offsets into the block's concatenated text, end exclusive.
        int start;
        int end;
        std::string href;
    };
    std::vector<Link> links;
};

WebPageView::WebPageView() {
    setBackgroundColor(graphics::Color::white());
    setAccessibilityIdentifier("WebView.Page");
}

WebPageView::~WebPageView() = default;

void WebPageView::setDocument(WebDocument document) {
    m_document = std::move(document);
    // Dropping the message is what makes draw and heightForWidth use the document again.
    m_messageTitle.reset();
    m_laidWidth = -1;
}

void WebPageView::showMessage(std::string title, std::string detail) {
    // The document is cleared, so title and document read empty while a message shows.
    m_document = {};
    m_messageTitle = std::move(title);
    m_messageDetail = std::move(detail);
    m_laidWidth = -1;
}

// The cache is kept only while the width matches exactly; any other width lays every block out
// again. The mutable members let const callers fill it.
const std::vector<WebPageView::Laid>& WebPageView::laidOut(double width) const {
    if (width == m_laidWidth)
        return m_laid;
    m_laidWidth = width;
    m_laid.clear();
    double y = margin;
    const auto body = graphics::Font::system(bodySize).pangoDescription();
    bool previousWasItem = false;
    for (const auto& block : m_document.blocks) {
        Laid laid;
        const bool heading = block.kind == WebBlockKind::heading;
        const bool item = block.kind == WebBlockKind::listItem;
        // Headings get 10 extra points above them unless first, and a block after a list item gets
        // 6; after each block comes 8, 6 or 12. A paragraph 40 high at y 16 puts the next block at
        // 68, or 78 if that block is a heading.
        if (heading && !m_laid.empty())
            y += 10;
        // A list ends with the room a paragraph leaves.
        if (!item && previousWasItem)
            y += 6;
        previousWasItem = item;
        laid.x = margin + (item ? listIndent * block.depth : 0);
        laid.y = y;
        laid.text.reset(pango_layout_new(layoutContext()), GObjectRelease{});
        PangoLayout* layout = laid.text.get();
        std::string text;
        PangoAttrList* attributes = pango_attr_list_new();
        // Runs are concatenated and each attribute covers its run's byte range: "Read " then a
        // link "more" gives a link from 5 to 9.
        for (const auto& run : block.runs) {
            const auto start = static_cast<guint>(text.size());
            text += run.text;
            const auto end = static_cast<guint>(text.size());
            auto add = [&](PangoAttribute* attribute) {
                attribute->start_index = start;
                attribute->end_index = end;
                pango_attr_list_insert(attributes, attribute);
            };
            if (run.bold)
                add(pango_attr_weight_new(PANGO_WEIGHT_BOLD));
            if (run.italic)
                add(pango_attr_style_new(PANGO_STYLE_ITALIC));
            if (run.href) {
                add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
                laid.links.push_back({static_cast<int>(start), static_cast<int>(end), *run.href});
            }
        }
        pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
        pango_layout_set_attributes(layout, attributes);
        // The layout keeps its own reference to the list, so this one is released.
        pango_attr_list_unref(attributes);
        pango_layout_set_font_description(
            layout, heading ? headingFont(block.level).pangoDescription().get() : body.get());
        // Breaks at words, and inside a word only when one word is wider than the line; the width
        // is what is left after x and the right margin, at least 1 point, in pango units.
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_width(
            layout, static_cast<int>(std::max(1.0, width - laid.x - margin) * PANGO_SCALE));
        if (!heading)
            pango_layout_set_line_spacing(layout, 1.3f);
        // The marker sits right-aligned in a box 16 points wide and is drawn at x − 22, so its
        // right edge ends 6 points before the text.
        if (item) {
            laid.marker.reset(pango_layout_new(layoutContext()), GObjectRelease{});
            pango_layout_set_text(laid.marker.get(), block.marker.c_str(), -1);
            pango_layout_set_font_description(laid.marker.get(), body.get());
            pango_layout_set_width(laid.marker.get(),
                                   static_cast<int>((listIndent - 6) * PANGO_SCALE));
            pango_layout_set_alignment(laid.marker.get(), PANGO_ALIGN_RIGHT);
        }
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        laid.height = std::ceil(static_cast<double>(logical.height) / PANGO_SCALE);
        y += laid.height + (heading ? 8 : item ? 6 : 12);
        m_laid.push_back(std::move(laid));
    }
    return m_laid;
}

// Bottom of the last block plus the margin; 0 with a message or with no blocks.
double WebPageView::heightForWidth(double width) const {
    if (m_messageTitle)
        return 0;
    const auto& laid = laidOut(width);
    return laid.empty() ? 0 : laid.back().y + laid.back().height + margin;
}

// Blocks do not overlap vertically, so only the block whose span holds y can match; blocks without
// links are passed over.
std::optional<std::string> WebPageView::linkAt(graphics::Point point) const {
    for (const auto& laid : laidOut(bounds().width())) {
        if (laid.links.empty() || point.y < laid.y || point.y >= laid.y + laid.height)
            continue;
        int index = 0, trailing = 0;
        // Returns false when the point lies outside the text; the index is a byte offset, compared
        // against the link ranges below.
        const bool inside = pango_layout_xy_to_index(
            laid.text.get(), static_cast<int>((point.x - laid.x) * PANGO_SCALE),
            static_cast<int>((point.y - laid.y) * PANGO_SCALE), &index, &trailing);
        if (!inside)
            return std::nullopt;
        for (const auto& link : laid.links)
            if (index >= link.start && index < link.end)
                return link.href;
        return std::nullopt;
    }
    return std::nullopt;
}

// Finds the first link whose text contains the given text and returns its box from its first
// character: to the end of its last character when the link stays on one line, otherwise to the
// right edge of the text column. The height is that of the first line.
std::optional<graphics::Rect> WebPageView::frameOfLink(std::string_view text) const {
    for (const auto& laid : laidOut(bounds().width())) {
        const char* all = pango_layout_get_text(laid.text.get());
        for (const auto& link : laid.links) {
            const std::string_view linkText(all + link.start,
                                            static_cast<std::size_t>(link.end - link.start));
            if (linkText.find(text) == std::string_view::npos)
                continue;
            PangoRectangle first, last;
            pango_layout_index_to_pos(laid.text.get(), link.start, &first);
            pango_layout_index_to_pos(laid.text.get(), link.end - 1, &last);
            const double x0 = static_cast<double>(first.x) / PANGO_SCALE;
            const double x1 = last.y == first.y
                                  ? static_cast<double>(last.x + last.width) / PANGO_SCALE
                                  : bounds().width() - margin - laid.x;
            return graphics::Rect::make(laid.x + x0,
                                        laid.y + static_cast<double>(first.y) / PANGO_SCALE,
                                        x1 - x0, static_cast<double>(first.height) / PANGO_SCALE);
        }
    }
    return std::nullopt;
}

void WebPageView::draw(graphics::GraphicsContext& context) const {
    const auto b = bounds();
    if (m_messageTitle) {
        graphics::TextStyle title{graphics::Font::system(17, graphics::FontWeight::semibold), ink,
                                  graphics::TextAlignment::center, 0};
        graphics::TextStyle detail{graphics::Font::system(bodySize), secondaryInk,
                                   graphics::TextAlignment::center, 0};
        // The message uses the width minus two margins on each side; the title starts at 30% of
        // the height with the detail 8 points below it.
        const double width = b.width() - 4 * margin;
        const graphics::TextLayout heading(*m_messageTitle, title);
        const graphics::TextLayout line(m_messageDetail, detail);
        const auto headingSize = heading.measure(width);
        const auto lineSize = line.measure(width);
        const double top = b.minY() + b.height() * 0.3;
        heading.draw(context, graphics::Rect::make(2 * margin, top, width, headingSize.height));
        line.draw(context, graphics::Rect::make(2 * margin, top + headingSize.height + 8, width,
                                                lineSize.height));
        return;
    }
    // The page's own pango layouts go straight onto the canvas underneath.
    cairo_t* cr = context.cairo();
    // Saved and restored so the ink source set here does not carry into later drawing; links
    // differ from body text only by their underline.
    cairo_save(cr);
    cairo_set_source_rgba(cr, ink.red, ink.green, ink.blue, ink.alpha);
    for (const auto& laid : laidOut(b.width())) {
        // Blocks wholly outside the bounds are not drawn.
        if (laid.y > b.maxY() || laid.y + laid.height < b.minY())
            continue;
        // pango_cairo_show_layout draws with the layout's top-left at the current point.
        cairo_move_to(cr, laid.x, laid.y);
        pango_cairo_show_layout(cr, laid.text.get());
        if (laid.marker) {
            cairo_move_to(cr, laid.x - listIndent, laid.y);
            pango_cairo_show_layout(cr, laid.marker.get());
        }
    }
    cairo_restore(cr);
}

} // namespace components
