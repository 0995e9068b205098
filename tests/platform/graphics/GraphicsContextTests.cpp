/*
 * Checks the drawing context by drawing on a 20 x 20 transparent canvas and reading back alpha or
 * colour at chosen pixels. It covers fill rules on nested subpaths, path clips, saved and restored
 * state, rounded clips, stroke caps, the direction of arcs, and silhouettes. Each case draws
 * through the helper, which makes a bitmap context, runs the drawing on it and returns the
 * finished bitmap. One test reaches the underlying cairo context to fill with cairo's own rule
 * under a clip.
 */
#include "platform/graphics/BitmapContext.h"
#include "tests/support/pictures/TestPictures.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <numbers>

namespace graphics {
namespace {

using testing::Rgba;

constexpr Color blue{0, 0, 1, 1};

// A 20 x 20 transparent canvas in pixels; `draw` paints on it.
std::shared_ptr<const Bitmap> drawn(const std::function<void(GraphicsContext&)>& draw) {
    auto canvas = BitmapContext::make(20, 20);
    // The callback runs before makeImage, so all drawing must happen inside it.
    draw(canvas->context());
    return canvas->makeImage()->bitmap();
}

std::uint8_t alphaAt(const Bitmap& bitmap, int x, int y) {
    return testing::pixelAt(bitmap, x, y).a;
}

// Two squares one inside the other, both turning the same way.
Path nestedSquares() {
    // The outer square spans 2 to 18 and the inner one 7 to 13 on each axis. Pixel 4,4 lies in the
    // ring, 10,10 in the inner square and 0,0 outside both.
    Path path;
    path.addRect(Rect::make(2, 2, 16, 16));
    path.addRect(Rect::make(7, 7, 6, 6));
    return path;
}

// Both subpaths wind the same way. Non-zero counts a winding of 2 at the centre and fills it,
// while even-odd counts two crossings and leaves a hole.
TEST(GraphicsContext, FillRulesDecideWhetherANestedSubpathIsAHole) {
    const struct {
        FillRule rule;
        bool centreFilled;
    } cases[] = {{FillRule::nonZero, true}, {FillRule::evenOdd, false}};
    for (const auto& c : cases) {
        const auto bitmap = drawn(
            [&](GraphicsContext& context) { context.fillPath(nestedSquares(), blue, c.rule); });
        const char* name = c.rule == FillRule::nonZero ? "non-zero" : "even-odd";
        EXPECT_EQ(alphaAt(*bitmap, 4, 4), 255) << name << " ring";
        EXPECT_EQ(alphaAt(*bitmap, 10, 10), c.centreFilled ? 255 : 0) << name << " centre";
        EXPECT_EQ(alphaAt(*bitmap, 0, 0), 0) << name << " outside";
    }
}

// The rectangles 0 to 6 and 3 to 20 overlap at 4,4. Under even-odd that overlap would stay empty,
// so finding it filled shows the clip's rule did not carry over to the canvas.
TEST(GraphicsContext, ClippingToAPathLastsAndLeavesTheCanvasItsFillRule) {
    const auto bitmap = drawn([](GraphicsContext& context) {
        context.clipTo(nestedSquares(), FillRule::evenOdd);
        // The platform's renderer fills on the canvas underneath with its default
        // rule, under which the overlap of two squares is filled too.
        cairo_t* cr = context.cairo();
        cairo_rectangle(cr, 0, 0, 6, 6);
        cairo_rectangle(cr, 3, 3, 17, 17);
        cairo_set_source_rgba(cr, 0, 0, 1, 1);
        cairo_fill(cr);
    });
    EXPECT_EQ(alphaAt(*bitmap, 4, 4), 255) << "overlap inside the ring";
    EXPECT_EQ(alphaAt(*bitmap, 16, 16), 255) << "ring";
    EXPECT_EQ(alphaAt(*bitmap, 10, 10), 0) << "the clip's hole";
    EXPECT_EQ(alphaAt(*bitmap, 1, 1), 0) << "outside the clip";
}

// Everything set between saveState and restoreState is undone. The rounded clip, which covered
// only x and y 5 to 9 after the transform, no longer applies, so the final fill reaches the
// corners 0,0 and 19,19.
TEST(GraphicsContext, RestoringStateBringsBackTransformClipAndInterpolation) {
    const auto bitmap = drawn([](GraphicsContext& context) {
        context.saveState();
        context.translate(5, 5);
        context.scale(2, 2);
        // Translating and then scaling composes to 2 0 0 2 5 5, which maps a point x to 2x + 5.
        EXPECT_EQ(context.transform(), (AffineTransform{2, 0, 0, 2, 5, 5}));
        context.clipToRoundedRect(Rect::make(0, 0, 2, 2), 1);
        context.setInterpolationQuality(InterpolationQuality::none);
        context.restoreState();
        EXPECT_TRUE(context.transform().isIdentity());
        EXPECT_EQ(context.interpolationQuality(), InterpolationQuality::high);
        context.fill(Rect::make(0, 0, 20, 20), blue);
    });
    EXPECT_EQ(alphaAt(*bitmap, 0, 0), 255);
    EXPECT_EQ(alphaAt(*bitmap, 19, 19), 255);
}

// With a radius of 8, the pixel at 0,0 falls outside the curved corner, while the edge midpoint
// 10,0 stays inside.
TEST(GraphicsContext, RoundedClipCutsTheCorners) {
    const auto bitmap = drawn([](GraphicsContext& context) {
        context.clipToRoundedRect(Rect::make(0, 0, 20, 20), 8);
        context.fill(Rect::make(0, 0, 20, 20), blue);
    });
    EXPECT_EQ(alphaAt(*bitmap, 0, 0), 0) << "corner";
    EXPECT_EQ(alphaAt(*bitmap, 10, 0), 255) << "edge";
    EXPECT_EQ(alphaAt(*bitmap, 10, 10), 255) << "middle";
}

// The line runs from x 6 to 14 at y 10 with width 4, so it covers y 8 to 12 and pixel 10,13 lies
// beside it. Pixel 4,9 is just past the start: a butt cap stops at 6, while round and square caps
// reach 2 further and cover it.
TEST(GraphicsContext, StrokesEndAsTheirCapSays) {
    const struct {
        LineCap cap;
        const char* name;
        bool pastTheEnd;
    } cases[] = {{LineCap::butt, "butt", false},
                 {LineCap::round, "round", true},
                 {LineCap::square, "square", true}};
    for (const auto& c : cases) {
        const auto bitmap = drawn([&](GraphicsContext& context) {
            Path line;
            line.moveTo({6, 10});
            line.lineTo({14, 10});
            context.strokePath(line, blue, {4, c.cap});
        });
        EXPECT_EQ(alphaAt(*bitmap, 10, 9), 255) << c.name << " along the line";
        EXPECT_EQ(alphaAt(*bitmap, 10, 13), 0) << c.name << " beside the line";
        EXPECT_EQ(alphaAt(*bitmap, 4, 9) > 0, c.pastTheEnd) << c.name << " past the end";
    }
}

TEST(GraphicsContext, ArcsGrowClockwiseOnScreen) {
    // From the right of the centre to its left through positive y: the lower half.
    const auto bitmap = drawn([](GraphicsContext& context) {
        Path half;
        half.arc({10, 10}, 8, 0, std::numbers::pi);
        half.closeSubpath();
        context.fillPath(half, blue);
    });
    // Pixel 10,15 is 5 below the centre and within the radius of 8; pixel 10,5 is the same
    // distance above.
    EXPECT_EQ(alphaAt(*bitmap, 10, 15), 255) << "below the centre";
    EXPECT_EQ(alphaAt(*bitmap, 10, 5), 0) << "above the centre";
}

// The 2 x 1 picture is stretched over 20 x 20, so its left pixel covers x 0 to 10, and the
// silhouette area stops at y 10. Blue, not red, lands only where the picture has coverage inside
// that area.
TEST(GraphicsContext, SilhouetteKeepsTheCoverageInOneColour) {
    // Opaque red on the left half, nothing on the right.
    const auto picture = testing::makeBitmap(2, 1, [](int x, int) {
        return x == 0 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 0, 0};
    });
    const auto bitmap = drawn([&](GraphicsContext& context) {
        context.drawSilhouette(Rect::make(0, 0, 20, 10), blue, [&] {
            // No interpolation keeps the edge at x 10 sharp, so 5,5 reads fully covered and 15,5
            // fully clear.
            context.setInterpolationQuality(InterpolationQuality::none);
            context.drawBitmap(*picture, Rect::make(0, 0, 20, 20));
        });
    });
    EXPECT_EQ(testing::pixelAt(*bitmap, 5, 5), (Rgba{0, 0, 255, 255})) << "covered";
    EXPECT_EQ(alphaAt(*bitmap, 15, 5), 0) << "uncovered";
    EXPECT_EQ(alphaAt(*bitmap, 5, 15), 0) << "outside the area";
}

} // namespace
} // namespace graphics
