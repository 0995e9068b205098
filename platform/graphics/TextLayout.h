//===- platform/graphics/TextLayout.h - Measuring and drawing text ----------===//
//
// Lays a string out through pango the way a label does: in one font and colour,
// aligned within its width, wrapped at word boundaries to at most
// `numberOfLines` lines (0 for no limit), the last kept line ending in "…" when
// the text does not fit. Measuring and drawing use the same layout without
// hinted metrics, so a size measured once holds at every renderer scale.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsContext.h"

#include <limits>
#include <string>

namespace graphics {

enum class TextAlignment { natural, left, center, right, justified };

struct TextStyle {
    Font font = Font::system(17);
    Color color = Color::black();
    TextAlignment alignment = TextAlignment::natural;
    int numberOfLines = 1;
};

class TextLayout {
public:
    TextLayout(std::string text, TextStyle style);

    const std::string& text() const { return m_text; }
    const TextStyle& style() const { return m_style; }

    // The size in points the text needs when lines may be at most `maxWidth`
    // wide, each side rounded up to a whole point.
    Size measure(double maxWidth = std::numeric_limits<double>::infinity()) const;

    // Draws the text wrapped to the rectangle's width and centred vertically in it.
    void draw(GraphicsContext& context, Rect rect) const;

private:
    std::string m_text;
    TextStyle m_style;
};

} // namespace graphics
