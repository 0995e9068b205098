/*
 * Tests catalogue colours looked up by name, parsing of "#RRGGBB" and "#RRGGBBAA" text, and named
 * images rendered from SVG at a requested scale. Images are cached per name and scale, and a name
 * that is absent gives null and is reported on the console once.
 */
#include "platform/foundation/Console.h"
#include "platform/graphics/NamedColor.h"
#include "platform/graphics/NamedImage.h"
#include "tests/support/pictures/TestPictures.h"

#include <gtest/gtest.h>

namespace graphics {
namespace {

TEST(NamedColor, CatalogueColoursAndAbsentNames) {
    const auto grey = namedColor("App.Grey");
    ASSERT_TRUE(grey);
    // Components are 0–255 catalogue values divided by 255 into the 0–1 range.
    EXPECT_EQ(*grey, (Color{123 / 255.0, 122 / 255.0, 123 / 255.0, 1}));
    EXPECT_TRUE(namedColor("App.Black"));
    EXPECT_EQ(namedColor("App.White"), Color::white());
    EXPECT_FALSE(namedColor("App.NoSuchColour"));
}

TEST(ColorFromHexText, AcceptsOnlyHashWithSixOrEightDigits) {
    // In eight-digit form the last pair is alpha: hex 80 is 128, so alpha is 128/255.
    EXPECT_EQ(colorFromHexText("#FF000080"), (Color{1, 0, 0, 128 / 255.0}));
    // Refused forms: no hash, wrong digit counts, non-hex digits and a sign.
    for (const char* bad : {"FF0000", "#FF00", "#GG0000", "#FF0000F", "", "#-F0000"})
        EXPECT_FALSE(colorFromHexText(bad)) << bad;
}

TEST(NamedImage, SvgIsRenderedAtTheAskedScale) {
    const auto arrow = namedImage("General.ArrowLeft", 3);
    ASSERT_NE(arrow, nullptr);
    // The size is in points, so the bitmap is 24 × 3 = 72 pixels wide and row 36 is its middle.
    EXPECT_EQ(arrow->size(), (Size{24, 24}));
    EXPECT_EQ(arrow->scale(), 3);
    ASSERT_EQ(arrow->bitmap()->width(), 72);
    // The chevron's stroke crosses the middle row on the left; the right side is empty.
    int inked = 0;
    for (int x = 0; x < 36; ++x)
        inked += testing::pixelAt(*arrow->bitmap(), x, 36).a > 128;
    EXPECT_GT(inked, 0);
    EXPECT_EQ(testing::pixelAt(*arrow->bitmap(), 66, 36).a, 0);
    EXPECT_EQ(testing::pixelAt(*arrow->bitmap(), 66, 36).a, 0);
}

TEST(NamedImage, IsCachedPerNameAndScale) {
    const auto once = namedImage("General.ArrowLeft", 2);
    // The same name and scale return the same pointer, while scale 1 is a separate image only 24
    // pixels wide.
    EXPECT_EQ(namedImage("General.ArrowLeft", 2), once);
    EXPECT_NE(namedImage("General.ArrowLeft", 1), once);
    EXPECT_EQ(namedImage("General.ArrowLeft", 1)->bitmap()->width(), 24);
}

TEST(NamedImage, AbsentNameIsNullAndReportedOnce) {
    foundation::ConsoleCapture console;
    EXPECT_EQ(namedImage("General.NoSuchIcon", 3), nullptr);
    EXPECT_EQ(namedImage("General.NoSuchIcon", 3), nullptr);
    // The second failed lookup adds no further console line.
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_NE(console.lines()[0].find("General.NoSuchIcon"), std::string::npos);
}

} // namespace
} // namespace graphics
