/*
 * Tests ImageRenderer, which sizes a canvas from a point size and a format, runs a drawing closure
 * on a GraphicsContext and returns an Image. It also tests BitmapContext, which draws into a
 * bitmap measured in pixels and hands out copies through makeImage. The checks cover drawImage
 * turning each EXIF orientation upright, pixel sizes rounded up at the scale, an empty size
 * skipping the closure, rectangles mapped to whole pixels, rounded clipping, and bitmaps too large
 * to draw being refused or skipped. Colours are read back with testing::pixelAt and compared
 * within a small tolerance.
 */
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/ImageRenderer.h"
#include "tests/support/pictures/TestPictures.h"

#include <gtest/gtest.h>

namespace graphics {
namespace {

using testing::Rgba;

// A 2x3 stored picture with six distinct colours.
Rgba storedColor(int x, int y) {
    // For x in {0, 1} and y in {0, 1, 2} this gives red 30 or 230, green 20, 120 or 220, and blue
    // (x + 2y) × 40. Blue repeats, but no two pixels share all three channels.
    return {static_cast<std::uint8_t>(x * 200 + 30), static_cast<std::uint8_t>(y * 100 + 20),
            static_cast<std::uint8_t>((x + 2 * y) * 40), 255};
}

// Where stored pixel (x, y) of a w x h picture stands upright, from the EXIF definitions of
// which side the stored 0th row and 0th column are on.
std::pair<int, int> uprightPlace(int exif, int x, int y, int w, int h) {
    // Orientations 5 to 8 swap the axes, so their upright picture is h wide and w tall. Example,
    // case 6 in a 2 x 3 picture: stored (0, 0) lands at (2, 0), the top-right corner.
    switch (exif) {
    case 2:
        return {w - 1 - x, y}; // row 0 top, column 0 right
    case 3:
        return {w - 1 - x, h - 1 - y};
    case 4:
        return {x, h - 1 - y};
    case 5:
        return {y, x}; // row 0 left, column 0 top
    case 6:
        return {h - 1 - y, x}; // row 0 right, column 0 top
    case 7:
        return {h - 1 - y, w - 1 - x};
    case 8:
        return {y, w - 1 - x}; // row 0 left, column 0 bottom
    default:
        return {x, y};
    }
}

TEST(ImageRenderer, DrawsTheImageUprightForEveryOrientation) {
    const auto stored = testing::makeBitmap(2, 3, storedColor);
    for (int exif = 1; exif <= 8; ++exif) {
        const auto image = Image::make(stored, 1, orientationFromExif(exif));
        // The second argument pairs a scale with an opaque flag, as the next test shows with {3,
        // true}.
        const auto drawn = ImageRenderer(image->size(), {1, false}).image([&](GraphicsContext& c) {
            c.drawImage(*image, {{0, 0}, image->size()});
        });
        // EXIF values 5 to 8 swap width and height, so the 2 x 3 stored picture is drawn 3 x 2.
        const bool turned = exif >= 5;
        ASSERT_EQ(drawn->bitmap()->width(), turned ? 3 : 2);
        ASSERT_EQ(drawn->bitmap()->height(), turned ? 2 : 3);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 2; ++x) {
                const auto [ux, uy] = uprightPlace(exif, x, y, 2, 3);
                const Rgba got = testing::pixelAt(*drawn->bitmap(), ux, uy);
                EXPECT_TRUE(testing::near(got, storedColor(x, y), 1))
                    << "EXIF " << exif << " stored " << x << "," << y << " got "
                    << testing::describe(got);
            }
        }
    }
}

TEST(ImageRenderer, ResultMeasuresTheSizeInPointsAtTheFormatScale) {
    const auto image = ImageRenderer({10.5, 4}, {3, true}).image([](GraphicsContext&) {});
    EXPECT_EQ(image->size(), (Size{10.5, 4}));
    EXPECT_EQ(image->scale(), 3);
    // Pixel size is points × scale rounded up: 10.5 × 3 = 31.5 gives 32, and 4 × 3 = 12.
    EXPECT_EQ(image->bitmap()->width(), 32); // 31.5 rounds up
    EXPECT_EQ(image->bitmap()->height(), 12);
    EXPECT_TRUE(image->bitmap()->isOpaque());
    // An opaque format starts as opaque black before anything is drawn.
    EXPECT_EQ(testing::pixelAt(*image->bitmap(), 5, 5), (Rgba{0, 0, 0, 255}));
}

TEST(ImageRenderer, EmptySizeGivesAnImageWithoutPixels) {
    bool ran = false;
    const auto image =
        ImageRenderer({0, 10}, {2, false}).image([&](GraphicsContext&) { ran = true; });
    // A zero width means no pixels, so the closure is never run; the point size is still kept.
    EXPECT_FALSE(ran);
    EXPECT_EQ(image->bitmap(), nullptr);
    EXPECT_EQ(image->size(), (Size{0, 10}));
}

TEST(ImageRenderer, PaintsOnlyTheImageRectangleWithSolidEdges) {
    const auto stored = testing::makeBitmap(3, 3, [](int, int) { return Rgba{250, 0, 0, 255}; });
    const auto image = Image::make(stored);
    const auto drawn = ImageRenderer({10, 10}, {2, false}).image([&](GraphicsContext& c) {
        // At scale 2 this rectangle covers pixels x 4 to 13 and y 6 to 13. Its edges fall on whole
        // pixels, so no pixel is partly covered.
        c.drawImage(*image, Rect::make(2, 3, 5, 4));
    });
    const Bitmap& b = *drawn->bitmap();
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool inside = x >= 4 && x < 14 && y >= 6 && y < 14;
            const Rgba got = testing::pixelAt(b, x, y);
            // Outside the rectangle alpha must be exactly 0, and inside exactly 255: no blending
            // at the edges.
            EXPECT_EQ(got.a, inside ? 255 : 0) << x << "," << y;
            if (inside) {
                EXPECT_TRUE(testing::near(got, {250, 0, 0, 255}, 1)) << x << "," << y;
            }
        }
    }
}

TEST(ImageRenderer, FillsAndClipsToRoundedRectangles) {
    const auto drawn = ImageRenderer({20, 20}, {1, false}).image([](GraphicsContext& c) {
        c.clipToRoundedRect(Rect::make(0, 0, 20, 20), 8);
        c.fill(Rect::make(0, 0, 20, 20), Color{0, 0, 1, 1});
    });
    // With a corner radius of 8, pixel (0, 0) lies outside the curve, while (10, 0), in the middle
    // of the top edge, is inside.
    EXPECT_EQ(testing::pixelAt(*drawn->bitmap(), 0, 0).a, 0);
    EXPECT_EQ(testing::pixelAt(*drawn->bitmap(), 10, 10), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(testing::pixelAt(*drawn->bitmap(), 10, 0), (Rgba{0, 0, 255, 255}));
}

TEST(BitmapContext, StretchesTheStoredPixelsWithoutApplyingOrientation) {
    // Left half red, right half blue, flagged as turned: the flag must be ignored.
    const auto stored = testing::makeBitmap(2, 1, [](int x, int) {
        return x == 0 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255};
    });
    const auto turned = Image::make(stored, 2, Orientation::right);
    auto context = BitmapContext::make(8, 4);
    ASSERT_NE(context, nullptr);
    // drawBitmap ignores the Orientation::right flag, so red stays on the left after stretching
    // from 2 x 1 to 8 x 4.
    context->drawBitmap(*turned->bitmap(), Rect::make(0, 0, 8, 4));
    const auto image = context->makeImage();
    EXPECT_EQ(image->scale(), 1);
    EXPECT_EQ(image->orientation(), Orientation::up);
    ASSERT_EQ(image->bitmap()->width(), 8);
    ASSERT_EQ(image->bitmap()->height(), 4);
    for (int y = 0; y < 4; ++y) {
        // Only columns 0 and 7 are checked, away from where the two colours blend in the middle.
        EXPECT_TRUE(testing::near(testing::pixelAt(*image->bitmap(), 0, y), {255, 0, 0, 255}, 2));
        EXPECT_TRUE(testing::near(testing::pixelAt(*image->bitmap(), 7, y), {0, 0, 255, 255}, 2));
    }
}

TEST(BitmapContext, MakeImageTakesACopy) {
    auto context = BitmapContext::make(2, 2, AlphaInfo::noneSkipFirst);
    const auto before = context->makeImage();
    context->context().fill(Rect::make(0, 0, 2, 2), Color::white());
    // The image taken before the fill stays black, which shows makeImage copied the pixels instead
    // of sharing them.
    EXPECT_EQ(testing::pixelAt(*before->bitmap(), 1, 1), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(testing::pixelAt(*context->makeImage()->bitmap(), 1, 1), (Rgba{255, 255, 255, 255}));
}

TEST(BitmapContext, RefusesImpossibleSizes) {
    EXPECT_EQ(BitmapContext::make(0, 5), nullptr);
    EXPECT_EQ(BitmapContext::make(-1, 5), nullptr);
    // 2^30 × 2^30 pixels is too large a product to allocate, so the context is refused.
    EXPECT_EQ(BitmapContext::make(1 << 30, 1 << 30), nullptr);
    EXPECT_EQ(BitmapContext::make(40000, 1), nullptr); // longer than cairo draws
}

TEST(GraphicsContext, SkipsBitmapsCairoCannotDrawAndKeepsWorking) {
    const auto panorama = Bitmap::make(40000, 1);
    // Both draws of the 40000-wide bitmap must be skipped without breaking the context; the fill
    // that follows must still paint the canvas white.
    const auto drawn = ImageRenderer({4, 4}, {1, false}).image([&](GraphicsContext& c) {
        c.drawBitmap(*panorama, Rect::make(0, 0, 4, 4));
        c.drawImage(*Image::make(panorama), Rect::make(0, 0, 0, 4));
        c.fill(Rect::make(0, 0, 4, 4), Color::white());
    });
    EXPECT_EQ(testing::pixelAt(*drawn->bitmap(), 2, 2), (Rgba{255, 255, 255, 255}));
}

} // namespace
} // namespace graphics
