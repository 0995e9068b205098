// The renderer, checked on the pixels of tiny scenes.
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageRenderer.h"
#include "platform/ui/rendering/Renderer.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/VisualEffectView.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

using graphics::AffineTransform;
using graphics::Color;
using graphics::Rect;
using uitest::near;
using uitest::pixelAt;

// Colour components run from 0 to 1; the pixel checks read them back as bytes, so this red comes
// out as 255, 0, 0.
const Color red{1, 0, 0, 1};
const Color blue{0, 0, 1, 1};

// Square view at the origin whose background shows wherever no subview draws; most checks compare
// against this ground, which is white unless a colour is given.
std::shared_ptr<ui::View> canvas(double size, Color background = Color::white()) {
    auto view = std::make_shared<ui::View>(Rect::make(0, 0, size, size));
    view->setBackgroundColor(background);
    return view;
}

std::shared_ptr<ui::View> box(Rect frame, Color color) {
    auto view = std::make_shared<ui::View>(frame);
    view->setBackgroundColor(color);
    return view;
}

// A picture whose left half is red and right half blue, opaque.
graphics::ImagePtr twoColourImage(int width, int height) {
    auto bitmap = graphics::Bitmap::make(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = bitmap->row(y) + x * 4;
            // Integer division splits the columns, so for width 20 columns 0 to 9 are red and 10
            // to 19 are blue; with an odd width the extra column goes to blue.
            const bool left = x < width / 2;
            // Each pixel is four bytes with blue first and red third, which is how the left half
            // comes out red; alpha is always 255, so nothing blends with the ground.
            p[0] = left ? 0 : 255;
            p[1] = 0;
            p[2] = left ? 255 : 0;
            p[3] = 255;
        }
    }
    return graphics::Image::make(bitmap);
}

TEST(Renderer, SnapshotHasTheBoundsSizeTimesTheScale) {
    auto view = canvas(10, red);
    // At scale 2 each point is two device pixels, so the 10 point canvas becomes 20 pixels wide
    // and 19 is the last pixel on either axis.
    auto image = ui::Renderer::snapshot(*view, 2);
    ASSERT_TRUE(image && image->bitmap());
    EXPECT_EQ(image->bitmap()->width(), 20);
    EXPECT_EQ(image->scale(), 2);
    EXPECT_TRUE(near(pixelAt(*image, 0, 0), 255, 0, 0));
    EXPECT_TRUE(near(pixelAt(*image, 19, 19), 255, 0, 0));
}

TEST(Renderer, SubviewsArePlacedScaledAndHidden) {
    auto view = canvas(40);
    auto moved = box(Rect::make(0, 0, 10, 10), red);
    // Scaling by 1 leaves the translation as it is, so the 10 point box lands at 20...30 on both
    // axes: (25, 25) is red and (5, 5) shows the ground.
    moved->setTransform(
        AffineTransform::translation(20, 20).concatenating(AffineTransform::scale(1, 1)));
    auto grown = box(Rect::make(0, 30, 4, 4), blue);
    grown->setTransform(AffineTransform::scale(2, 2));
    auto hidden = box(Rect::make(0, 0, 5, 5), blue);
    // Unhidden, this box would paint (5, 5) blue, so white there shows it was skipped.
    hidden->setHidden(true);
    view->addSubview(moved);
    view->addSubview(grown);
    view->addSubview(hidden);
    auto image = ui::Renderer::snapshot(*view, 1);
    EXPECT_TRUE(near(pixelAt(*image, 25, 25), 255, 0, 0));
    EXPECT_TRUE(near(pixelAt(*image, 5, 5), 255, 255, 255)) << "moved away, hidden not drawn";
    // Scaled 2x about (2, 32): covers 0...6 by 28...36... clipped at the canvas.
    EXPECT_TRUE(near(pixelAt(*image, 5, 29), 0, 0, 255));
    // Column 7 lies just past the scaled right edge at 6, so it shows the white ground.
    EXPECT_TRUE(near(pixelAt(*image, 7, 29), 255, 255, 255));
}

TEST(Renderer, AlphaAppliesToTheSubtreeAsOneGroup) {
    auto view = canvas(10, Color::black());
    auto group = box(Rect::make(0, 0, 10, 10), Color::white());
    group->addSubview(box(Rect::make(0, 0, 10, 10), Color::white()));
    // Alpha is set only on the parent. Drawn one view at a time, the first white over black would
    // give about 128 and the second about 191; the check allows only 2 either side of 128.
    group->setAlpha(0.5);
    view->addSubview(group);
    auto image = ui::Renderer::snapshot(*view, 1);
    // Two overlapping white views at 0.5 as a group: 50% grey, not 75%.
    EXPECT_TRUE(near(pixelAt(*image, 5, 5), 128, 128, 128, 255, 2));
}

TEST(Renderer, RoundedCornersClipAndBordersFrame) {
    auto view = canvas(40, Color::clear());
    // The background is then removed, so pixels outside the card stay fully transparent and the
    // corner check can read alpha 0 rather than a ground colour.
    view->setBackgroundColor(std::nullopt);
    auto card = box(Rect::make(0, 0, 40, 40), red);
    card->layer().setCornerRadius(10);
    card->layer().setBorderWidth(2);
    card->layer().setBorderColor(blue);
    // Clipping makes the red child, which fills the whole square, follow the rounded shape too;
    // without it the child's square corner would paint (0, 0).
    card->setClipsToBounds(true);
    card->addSubview(box(Rect::make(0, 0, 40, 40), red));
    view->addSubview(card);
    auto image = ui::Renderer::snapshot(*view, 1);
    EXPECT_EQ(pixelAt(*image, 0, 0).a, 0) << "the corner is cut away";
    EXPECT_TRUE(near(pixelAt(*image, 20, 20), 255, 0, 0));
    // (20, 0) lies inside the 2 point border and away from the 10 point corners, so it must be
    // blue rather than the red fill.
    EXPECT_TRUE(near(pixelAt(*image, 20, 0), 0, 0, 255)) << "border along the top edge";
    EXPECT_TRUE(near(pixelAt(*image, 0, 20), 0, 0, 255));
}

TEST(Renderer, ShadowFallsAtItsOffset) {
    auto view = canvas(40);
    auto card = box(Rect::make(10, 10, 20, 10), Color::white());
    card->layer().setShadowOpacity(1);
    card->layer().setShadowRadius(0);
    // With radius 0 the shadow is a hard copy of the card's 10...20 rows moved down 8 to 18...28:
    // y 25 is black, y 15 is the white card drawn over it and y 35 is the ground.
    card->layer().setShadowOffset({0, 8});
    card->layer().setShadowColor(Color::black());
    view->addSubview(card);
    auto image = ui::Renderer::snapshot(*view, 1);
    EXPECT_TRUE(near(pixelAt(*image, 20, 25), 0, 0, 0));
    EXPECT_TRUE(near(pixelAt(*image, 20, 15), 255, 255, 255));
    EXPECT_TRUE(near(pixelAt(*image, 20, 35), 255, 255, 255));
}

// One row of the content mode table; the name labels the generated test, and each triple is the
// expected red, green and blue bytes at one sampled pixel.
struct ModeCase {
    const char* name;
    ui::ContentMode mode;
    // Expected colours at (5, 5) [top left area], (35, 20) [right middle].
    std::array<int, 3> topLeft;
    std::array<int, 3> rightMiddle;
};

class ContentModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ContentModeTest, ImagesArePlacedByContentMode) {
    const ModeCase& c = GetParam();
    auto view = canvas(40);
    // The 20 by 10 picture goes into a 40 point square. Stretched, it fills the square. Fitted, it
    // is 40 by 20 at y 10...30, so (5, 5) is ground. Filled, it is 80 by 40 at x -20...60, so red
    // reaches x 20 and blue covers x 35. Centred, it is 10...30 by 15...25, so neither sample is
    // covered.
    auto imageView = std::make_shared<ui::ImageView>(twoColourImage(20, 10));
    imageView->setFrame(Rect::make(0, 0, 40, 40));
    imageView->setContentMode(c.mode);
    // Clipping keeps the aspect-fill picture, which spills 20 points past each side, inside the
    // view.
    imageView->setClipsToBounds(true);
    view->addSubview(imageView);
    auto image = ui::Renderer::snapshot(*view, 1);
    const auto tl = pixelAt(*image, 5, 5);
    const auto rm = pixelAt(*image, 35, 20);
    EXPECT_TRUE(near(tl, c.topLeft[0], c.topLeft[1], c.topLeft[2], 255, 8))
        << tl.r << "," << tl.g << "," << tl.b;
    EXPECT_TRUE(near(rm, c.rightMiddle[0], c.rightMiddle[1], c.rightMiddle[2], 255, 8))
        << rm.r << "," << rm.g << "," << rm.b;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ContentModeTest,
    ::testing::Values(
        ModeCase{"scaleToFill", ui::ContentMode::scaleToFill, {255, 0, 0}, {0, 0, 255}},
        ModeCase{"aspectFit", ui::ContentMode::scaleAspectFit, {255, 255, 255}, {0, 0, 255}},
        ModeCase{"aspectFill", ui::ContentMode::scaleAspectFill, {255, 0, 0}, {0, 0, 255}},
        ModeCase{"center", ui::ContentMode::center, {255, 255, 255}, {255, 255, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Renderer, TemplateImagesTakeTheTint) {
    auto view = canvas(20);
    auto imageView = std::make_shared<ui::ImageView>(twoColourImage(20, 20));
    // In template mode the picture's own colours give way to the tint: the sample in the red half
    // at x 3 and the one in the blue half at x 17 must both come out green.
    imageView->setRenderingMode(ui::ImageRenderingMode::alwaysTemplate);
    imageView->setTintColor(Color{0, 1, 0, 1});
    view->addSubview(imageView);
    auto image = ui::Renderer::snapshot(*view, 1);
    EXPECT_TRUE(near(pixelAt(*image, 3, 3), 0, 255, 0));
    EXPECT_TRUE(near(pixelAt(*image, 17, 3), 0, 255, 0));
}

TEST(Renderer, LabelsDrawTheirTextInTheirColour) {
    auto view = canvas(120);
    auto label = std::make_shared<ui::Label>("Sketch");
    auto font = graphics::Font::named("CabinSketch-Bold", 30);
    // The fatal assert stops the test if the named font cannot be loaded, so the text checks never
    // run on some other font.
    ASSERT_TRUE(font.has_value());
    label->setFont(*font);
    label->setTextColor(blue);
    label->setFrame(Rect::make(0, 0, 120, 120));
    view->addSubview(label);
    auto image = ui::Renderer::snapshot(*view, 1);
    int bluePixels = 0, otherInk = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 120; ++x) {
            const auto p = pixelAt(*image, x, y);
            // Blue ink needs high blue and low red and green. Anything else with both red and blue
            // under 200 is ink of another colour. White ground and blue-to-white edge pixels pass
            // neither test, so antialiased edges are allowed.
            if (p.b > 200 && p.r < 60 && p.g < 60)
                ++bluePixels;
            else if (p.r < 200 && p.b < 200)
                ++otherInk;
        }
    }
    EXPECT_GT(bluePixels, 50);
    EXPECT_EQ(otherInk, 0);
    // The six characters at size 30 must also measure wider than 40 points.
    EXPECT_GT(label->intrinsicContentSize().width, 40);
}

TEST(Renderer, LayerRenderingKeepsTheScrolledCoordinateSpace) {
    // What a frame screen does: translate by minus the content offset, render the layer.
    auto scroller = canvas(20, Color::white());
    scroller->addSubview(box(Rect::make(0, 100, 20, 10), red));
    scroller->setBounds(Rect::make(0, 100, 20, 20));
    graphics::ImageRenderer renderer({20, 20}, {1, true});
    auto image = renderer.image([&](graphics::GraphicsContext& context) {
        // layer().render draws in the view's content coordinates, where the red box sits at y
        // 100...110. Moving the context up by the bounds origin of 100 brings it to rows 0...10,
        // so y 5 is red and y 15 is white.
        cairo_translate(context.cairo(), 0, -100);
        scroller->layer().render(context);
    });
    EXPECT_TRUE(near(pixelAt(*image, 10, 5), 255, 0, 0));
    EXPECT_TRUE(near(pixelAt(*image, 10, 15), 255, 255, 255));
    // snapshot applies the bounds offset itself, giving the same red at y 5 without a manual
    // translate.
    auto snapshot = ui::Renderer::snapshot(*scroller, 1);
    EXPECT_TRUE(near(pixelAt(*snapshot, 10, 5), 255, 0, 0)) << "snapshots show the visible area";
}

TEST(Renderer, BlurSoftensTheEdgeBehindTheEffectView) {
    auto view = canvas(80, Color::white());
    view->addSubview(box(Rect::make(0, 0, 40, 80), Color::black()));
    auto blur =
        std::make_shared<ui::VisualEffectView>(ui::BlurStyle::dark, Rect::make(0, 0, 80, 80));
    view->addSubview(blur);
    auto image = ui::Renderer::snapshot(*view, 1);
    // Red is read along row 40 at four points: deep in the black half, just left of the step at x
    // 40, just right of it, and deep in the white half. A blur must make these four rise strictly.
    const int left = pixelAt(*image, 5, 40).r;
    const int edgeLeft = pixelAt(*image, 37, 40).r;
    const int edgeRight = pixelAt(*image, 43, 40).r;
    const int right = pixelAt(*image, 75, 40).r;
    EXPECT_LT(left, edgeLeft);
    EXPECT_LT(edgeLeft, edgeRight);
    EXPECT_LT(edgeRight, right);
    EXPECT_LT(right, 200) << "the dark wash is over everything";

    // Once the effect is removed, nothing is drawn over the content, so x 37 is pure black again.
    blur->setEffect(std::nullopt);
    auto plain = ui::Renderer::snapshot(*view, 1);
    EXPECT_TRUE(near(pixelAt(*plain, 37, 40), 0, 0, 0));
}

} // namespace
