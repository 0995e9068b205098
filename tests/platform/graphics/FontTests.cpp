/*
 * Checks that fonts resolve through pango and fontconfig to the exact face named, and that sizes
 * reach pango as absolute points. Also checks that text layout wraps, caps its line count and
 * paints in its colour at more than one backing scale. A helper asks pango to load each font and
 * reads back the loaded face's PostScript name, which proves which face was chosen.
 */
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageRenderer.h"
#include "platform/graphics/TextLayout.h"
#include "tests/support/pictures/TestPictures.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>

namespace graphics {
namespace {

// The PostScript name of the face pango actually loads for the font.
std::string loadedPostScriptName(const Font& font) {
    // The default cairo font map is borrowed and not released. The context and the loaded font are
    // this function's own references, and both are unreffed before it returns.
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoContext* context = pango_font_map_create_context(map);
    PangoFont* loaded = pango_font_map_load_font(map, context, font.pangoDescription().get());
    std::string name;
    FcChar8* value = nullptr;
    // The string belongs to the font's pattern, so it is copied into name before the font is
    // unreffed.
    if (loaded && FcPatternGetString(pango_fc_font_get_pattern(PANGO_FC_FONT(loaded)),
                                     FC_POSTSCRIPT_NAME, 0, &value) == FcResultMatch)
        name = reinterpret_cast<const char*>(value);
    if (loaded)
        g_object_unref(loaded);
    g_object_unref(context);
    return name;
}

TEST(Font, NamedFontLoadsThatVeryFace) {
    const auto font = Font::named("CabinSketch-Bold", 18);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->pointSize(), 18);
    EXPECT_EQ(loadedPostScriptName(*font), "CabinSketch-Bold");
}

TEST(Font, UnknownPostScriptNameIsAbsentNotAFallback) {
    EXPECT_FALSE(Font::named("NoSuchFont-Bold", 18));
    EXPECT_FALSE(Font::named("", 18));
}

TEST(Font, PangoSizeIsAbsoluteInPoints) {
    const auto description = Font::system(17).pangoDescription();
    EXPECT_TRUE(pango_font_description_get_size_is_absolute(description.get()));
    // 17 points is passed as 17 × PANGO_SCALE with the absolute flag set, so pango does not treat
    // it as a size to scale by resolution.
    EXPECT_EQ(pango_font_description_get_size(description.get()), 17 * PANGO_SCALE);
    EXPECT_EQ(loadedPostScriptName(Font::system(17, FontWeight::bold)), "DejaVuSans-Bold");
}

// With numberOfLines 0, no cap applies. Unbounded, one line is 20 to 40 tall and over 200 wide. At
// 80 wide, the eight words need at least four lines, with 4 of slack for rounding. Capping at two
// lines gives about twice one line's height.
TEST(TextLayout, WrapsUpToTheNumberOfLines) {
    const std::string words = "one two three four five six seven eight";
    TextStyle style{.font = Font::system(20), .numberOfLines = 0};
    const Size oneLine = TextLayout(words, style).measure();
    const Size wrapped = TextLayout(words, style).measure(80);
    style.numberOfLines = 2;
    const Size twoLines = TextLayout(words, style).measure(80);

    EXPECT_GT(oneLine.height, 20);
    EXPECT_LT(oneLine.height, 40);
    EXPECT_GT(oneLine.width, 200);
    EXPECT_LE(wrapped.width, 80);
    EXPECT_GE(wrapped.height, 4 * oneLine.height - 4);
    EXPECT_NEAR(twoLines.height, 2 * oneLine.height, 2);
}

// Only exactly opaque red pixels count, so anti-aliased edges add nothing. The threshold of 30 ×
// scale² is 30 pixels at scale 1 and 270 at scale 3.
TEST(TextLayout, DrawsInTheColourAtEveryScale) {
    const TextLayout layout("Hi", {.font = Font::system(30), .color = {1, 0, 0, 1}});
    for (double scale : {1.0, 3.0}) {
        const auto image = ImageRenderer({60, 40}, {scale, false}).image([&](GraphicsContext& c) {
            layout.draw(c, Rect::make(0, 0, 60, 40));
        });
        int red = 0;
        const Bitmap& b = *image->bitmap();
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                red += testing::pixelAt(b, x, y) == testing::Rgba{255, 0, 0, 255};
        // Glyph area grows with the square of the scale.
        EXPECT_GT(red, 30 * scale * scale) << scale;
    }
}

} // namespace
} // namespace graphics
