/*
 * Tests the image helpers that redraw an image upright, stretch it to a point size, and resample
 * it to an exact pixel size. Fixtures are built from raw 4-byte pixels stored as blue, green, red,
 * then a fourth byte, and pixelAt reads them back in the same order. The orientation test locates
 * pixels through the platform's orientation transform. The resampling tests use stripes and flat
 * colours, so averaging, rounding and alpha handling show up as exact numbers.
 */
#include "common/ImageHelpers.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using graphics::Bitmap;
using graphics::Image;
using graphics::Orientation;

// Channels are kept as int, so EXPECT_NEAR and the comparisons need no casts.
struct Rgb {
    int r, g, b;
};

// A 2x3 (width x height) opaque bitmap whose six pixels all differ, so every turn
// and mirror moves a recognisable colour.
std::shared_ptr<Bitmap> asymmetricBitmap() {
    // Indexed by [row][column]: three rows of two, matching the bitmap that is 2 wide and 3 high.
    static const Rgb colours[3][2] = {
        {{255, 0, 0}, {0, 255, 0}}, {{0, 0, 255}, {255, 255, 0}}, {{0, 255, 255}, {255, 0, 255}}};
    auto bitmap = Bitmap::make(2, 3, graphics::AlphaInfo::noneSkipFirst);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 2; ++x) {
            // Each pixel takes four bytes, so column x starts at byte x*4 of its row.
            auto* px = bitmap->row(y) + x * 4;
            // Bytes are written in blue, green, red order, and the fourth byte is set to 255 as
            // opaque filler.
            px[0] = colours[y][x].b;
            px[1] = colours[y][x].g;
            px[2] = colours[y][x].r;
            px[3] = 255;
        }
    }
    return bitmap;
}

Rgb pixelAt(const Image& image, int x, int y) {
    // Reads the same byte layout back, reordering it to red, green, blue.
    const auto* px = image.bitmap()->row(y) + x * 4;
    return {px[2], px[1], px[0]};
}

TEST(NormalizedOrientationTest, UprightImageIsTheSameObject) {
    // Scale 2 with the up orientation leaves nothing to redraw, so the helper must return the very
    // same shared pointer.
    const auto image = Image::make(asymmetricBitmap(), 2, Orientation::up);
    EXPECT_EQ(common::normalizedOrientation(image, true), image);
}

TEST(NormalizedOrientationTest, TurnedImagesComeBackUprightWithTheSameSize) {
    for (const auto orientation :
         {Orientation::down, Orientation::left, Orientation::right, Orientation::upMirrored,
          Orientation::downMirrored, Orientation::leftMirrored, Orientation::rightMirrored}) {
        // Scale 1 keeps point size and pixel size equal, so the transform applied below works in
        // pixels.
        const auto image = Image::make(asymmetricBitmap(), 1, orientation);
        const auto upright = common::normalizedOrientation(image, true);
        ASSERT_TRUE(upright && upright->bitmap());
        EXPECT_EQ(upright->orientation(), Orientation::up);
        EXPECT_EQ(upright->size(), image->size());
        EXPECT_EQ(upright->scale(), image->scale());
        EXPECT_TRUE(upright->bitmap()->isOpaque());

        // The stored pixel (0, 0) must land where the orientation sends it.
        const auto place =
            graphics::orientationTransform(orientation, image->pixelSize()).apply({0.5, 0.5});
        const auto moved = pixelAt(*upright, static_cast<int>(place.x), static_cast<int>(place.y));
        EXPECT_EQ(moved.r, 255) << static_cast<int>(orientation);
        EXPECT_EQ(moved.g, 0) << static_cast<int>(orientation);
        EXPECT_EQ(moved.b, 0) << static_cast<int>(orientation);
    }
}

TEST(ResizedTest, StretchesToTheNewAspectRatio) {
    const auto image = Image::make(asymmetricBitmap(), 1, Orientation::up);
    // Going from 2 by 3 to 40 by 10 changes the aspect ratio, so the whole picture must be
    // stretched rather than cropped.
    const auto wide = common::resized(*image, {40, 10});
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->size(), (graphics::Size{40, 10}));
    // The whole picture is there: the top-left and bottom-right colours stay in the corners.
    const auto pixels = wide->pixelSize();
    // Each sample sits one pixel in from a corner, away from edge blending. Red at top left and
    // magenta at bottom right show that the full picture survived.
    const auto topLeft = pixelAt(*wide, 1, 1);
    const auto bottomRight =
        pixelAt(*wide, static_cast<int>(pixels.width) - 2, static_cast<int>(pixels.height) - 2);
    EXPECT_GT(topLeft.r, 200);
    EXPECT_LT(topLeft.g, 60);
    EXPECT_GT(bottomRight.r, 200);
    EXPECT_GT(bottomRight.b, 200);
}

TEST(ResizedToPixelsTest, TruncatesToWholePixelsAtScaleOne) {
    // Scale 3 and the right orientation are ignored. 224.9 truncates to 224, the output has scale
    // 1 and the up flag, and its pixels are drawn as stored.
    const auto image = Image::make(asymmetricBitmap(), 3, Orientation::right);
    const auto result = common::resizedToPixels(*image, 224.9, 224.9);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->bitmap()->width(), 224);
    EXPECT_EQ(result->bitmap()->height(), 224);
    EXPECT_EQ(result->scale(), 1);
    EXPECT_EQ(result->orientation(), Orientation::up);
    // Drawn as stored: the stored top-left colour stays top left despite the flag.
    EXPECT_GT(pixelAt(*result, 0, 0).r, 200);
    EXPECT_LT(pixelAt(*result, 0, 0).g, 60);
}

TEST(ResizedToPixelsTest, AbsentWithoutPixelsOrWithAnImpossibleSize) {
    const auto image = Image::make(asymmetricBitmap());
    // An image with no bitmap has nothing to resample, so the helper returns null.
    EXPECT_EQ(common::resizedToPixels(*Image::withoutBitmap({10, 10}), 5, 5), nullptr);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Rejected sizes: zero, under one pixel after truncation (0.9), negative, NaN, infinite, and
    // far too large (1e12 squared).
    for (const auto& [w, h] :
         {std::pair{0.0, 5.0}, {0.9, 5.0}, {-3.0, 5.0}, {nan, 5.0}, {inf, 5.0}, {1e12, 1e12}})
        EXPECT_EQ(common::resizedToPixels(*image, w, h), nullptr) << w << " x " << h;
}

// One-pixel black and white stripes: every source pixel must count when shrinking,
// or the stripes alias into black or white instead of grey.
TEST(ResizedToPixelsTest, ShrinkingAveragesEveryPixelItCovers) {
    // Columns alternate between 0 and 255. Shrinking 300 columns to 37 covers about 8.1 source
    // columns per output pixel, which should average close to 128, whereas sampling a single
    // column would give 0 or 255. The tolerance of 8 allows for the uneven black and white count
    // within each span.
    auto bitmap = Bitmap::make(300, 200, graphics::AlphaInfo::noneSkipFirst);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            auto* px = bitmap->row(y) + x * 4;
            px[0] = px[1] = px[2] = x % 2 ? 255 : 0;
            px[3] = 255;
        }
    const auto result = common::resizedToPixels(*Image::make(bitmap), 37, 23);
    ASSERT_TRUE(result);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) {
            const auto grey = pixelAt(*result, x, y);
            EXPECT_NEAR(grey.r, 128, 8) << x << ", " << y;
            // The opaque filler byte must come out as 255 as well.
            EXPECT_EQ(result->bitmap()->row(y)[x * 4 + 3], 255);
        }
}

// Thousands of source pixels per destination pixel still average to grey.
TEST(ResizedToPixelsTest, AnExtremeShrinkStillAverages) {
    // 30000 columns are squeezed to 1, 3 or 7 pixels. A width of 1 averages all 30000, an even
    // count whose mean of 127.5 falls within 2 of 128.
    auto bitmap = Bitmap::make(30000, 2, graphics::AlphaInfo::noneSkipFirst);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 30000; ++x) {
            auto* px = bitmap->row(y) + x * 4;
            px[0] = px[1] = px[2] = x % 2 ? 255 : 0;
            px[3] = 255;
        }
    for (const double width : {1.0, 3.0, 7.0}) {
        const auto result = common::resizedToPixels(*Image::make(bitmap), width, 1);
        ASSERT_TRUE(result);
        for (int x = 0; x < static_cast<int>(width); ++x)
            EXPECT_NEAR(pixelAt(*result, x, 0).g, 128, 2) << width;
    }
}

// A translucent flat colour keeps its exact colour and coverage both ways, so
// premultiplied pixels never end up brighter than their alpha allows.
TEST(ResizedToPixelsTest, AFlatTranslucentColourStaysExact) {
    // Premultiplied bytes of 20, 60 and 100 at alpha 128 are consistent, since each colour byte is
    // no larger than the alpha.
    auto bitmap = Bitmap::make(64, 48, graphics::AlphaInfo::premultipliedFirst);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            auto* px = bitmap->row(y) + x * 4;
            px[0] = 20;
            px[1] = 60;
            px[2] = 100;
            px[3] = 128;
        }
    // The sizes cover a shrink, a mixed case (640 by 17 widens and shrinks at once), a single
    // pixel and a large enlargement. A flat field must survive every one exactly.
    for (const auto& [w, h] : {std::pair{5.0, 7.0}, {640.0, 17.0}, {1.0, 1.0}, {1000.0, 900.0}}) {
        const auto result = common::resizedToPixels(*Image::make(bitmap), w, h);
        ASSERT_TRUE(result);
        const auto& out = *result->bitmap();
        // Corners and centre are enough, because every input pixel holds the same value.
        for (int y : {0, out.height() / 2, out.height() - 1})
            for (int x : {0, out.width() / 2, out.width() - 1}) {
                const auto* px = out.row(y) + x * 4;
                EXPECT_EQ(px[0], 20);
                EXPECT_EQ(px[1], 60);
                EXPECT_EQ(px[2], 100);
                EXPECT_EQ(px[3], 128) << w << " x " << h;
            }
    }
}

} // namespace
