/*
 * Drives the crop screen inside a window fixture and checks what its delegate receives. Each test
 * pushes a CropViewController onto a navigation stack, or presents it, then acts through button
 * taps, drags, pinches or direct calls. positionalPicture writes each stored pixel's own
 * coordinates into its colour channels, so showsStoredPixel can tell exactly which stored pixel
 * lands at each output position after cropping, rotating or re-orienting. Tests advance the
 * fixture's clock so push, pop, dismiss and refit animations finish before anything is asserted.
 */
#include "platform/components/crop/CropCanvasView.h"
#include "platform/components/crop/CropViewController.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/ui/controllers/NavigationController.h"
#include "tests/platform/components/ComponentTestSupport.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

namespace {

using components::CropViewController;
using components::CropViewCroppingStyle;
using graphics::Rect;

// Every stored pixel tells where it is: red = x % 256, green = y % 256,
// blue = 16·(x / 256) + y / 256.
graphics::ImagePtr
positionalPicture(int width, int height,
                  graphics::Orientation orientation = graphics::Orientation::up) {
    // Four bytes per pixel, written as blue, green, red, then a filler of 255. For example, pixel
    // (1000, 300) stores blue 16·3 + 1 = 49, green 44 and red 232. The largest picture used here,
    // 4000 x 3000, reaches at most 16·15 + 11 = 251, so blue never wraps.
    auto bitmap = graphics::Bitmap::make(width, height, graphics::AlphaInfo::noneSkipFirst);
    for (int y = 0; y < height; ++y) {
        auto* row = bitmap->row(y);
        for (int x = 0; x < width; ++x) {
            row[4 * x + 0] = static_cast<std::uint8_t>(16 * (x / 256) + y / 256);
            row[4 * x + 1] = static_cast<std::uint8_t>(y % 256);
            row[4 * x + 2] = static_cast<std::uint8_t>(x % 256);
            row[4 * x + 3] = 255;
        }
    }
    // The orientation only tags the image, and the bitmap keeps the layout written above, so a
    // non-up orientation changes how the picture stands.
    return graphics::Image::make(std::move(bitmap), 1, orientation);
}

// Coordinates in the stored bitmap, kept apart from the output-image x and y passed beside them.
struct StoredAt {
    int x, y;
};
::testing::AssertionResult showsStoredPixel(const graphics::Image& image, int x, int y,
                                            StoredAt stored) {
    const auto p = componenttest::pixelAt(image, x, y);
    // Recomputes the channels positionalPicture wrote at the stored position and compares them
    // with the output pixel. For example, stored (270, 70) expects red 14, green 70 and blue 0.
    const int r = stored.x % 256, g = stored.y % 256, b = 16 * (stored.x / 256) + stored.y / 256;
    if (p.r == r && p.g == g && p.b == b)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << p.r << "," << p.g << "," << p.b
           << ", not stored pixel (" << stored.x << ", " << stored.y << ")";
}

// Keeps the last crop handed over and counts crops and cancels. angle starts at -1, so a missing
// report stays visible. takesCareOfCancel is the cancel callback's answer: with false the
// controller leaves the stack itself, and with true it stays.
struct RecordingDelegate : components::CropViewControllerDelegate {
    graphics::ImagePtr image;
    Rect rect;
    int angle = -1;
    int crops = 0;
    int cancels = 0;
    bool takesCareOfCancel = false;
    void cropViewControllerDidCropToImage(CropViewController&, graphics::ImagePtr cropped,
                                          Rect cropRect, int cropAngle) override {
        image = std::move(cropped);
        rect = cropRect;
        angle = cropAngle;
        ++crops;
    }
    bool cropViewControllerDidFinishCancelled(CropViewController&) override {
        ++cancels;
        return takesCareOfCancel;
    }
};

// A navigation stack home → crop view, the way the home screen pushes it.
struct CropViewTest : componenttest::WindowFixture {
    // Root of the navigation stack. After a cancel, the stack is compared against this alone.
    std::shared_ptr<ui::ViewController> home = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::NavigationController> navigation = ui::NavigationController::withRoot(home);
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();

    // The controller gets its titles and delegate before it is pushed. The 0.3 s clock advance and
    // the layout pass let the push finish, so the canvas has a frame before a test touches it.
    std::shared_ptr<CropViewController> push(graphics::ImagePtr image) {
        auto crop = std::make_shared<CropViewController>(CropViewCroppingStyle::defaultStyle,
                                                         std::move(image));
        crop->setDoneButtonTitle("Done");
        crop->setCancelButtonTitle("Cancel");
        crop->setDelegate(delegate);
        show(navigation);
        navigation->pushViewController(crop, true);
        clock.advance(0.3);
        window->layoutIfNeeded();
        return crop;
    }
    std::shared_ptr<components::CropCanvasView> canvas() {
        // Found by accessibility identifier, so this can be null when the view is absent. The drag
        // test asserts that it is not.
        return driver.find<components::CropCanvasView>("CropView.Canvas");
    }
    // Where the crop box is, in the window's points.
    Rect box() {
        // Converting to a null view gives window coordinates, which the drag helpers aim at.
        const auto surface = canvas();
        return surface->convert(surface->boxFrame(), nullptr);
    }
    bool tapButton(const char* identifier) {
        const auto button = driver.viewWithAccessibilityIdentifier(identifier);
        // False when no view carries the identifier or the tap is not delivered.
        return button && driver.tap(*button);
    }
};

// The crop frame is given in image pixels. Output (0, 0) must be stored (100, 50), and the far
// corner must be stored (100 + 299, 50 + 199).
TEST_F(CropViewTest, DoneHandsOverTheOriginalPixelsInsideTheCrop) {
    auto crop = push(positionalPicture(1200, 900));
    ASSERT_TRUE(crop->setImageCropFrame(Rect::make(100, 50, 300, 200)).ok());
    ASSERT_TRUE(tapButton("CropView.Done"));
    ASSERT_EQ(delegate->crops, 1);
    ASSERT_NE(delegate->image, nullptr);
    EXPECT_EQ(delegate->rect, Rect::make(100, 50, 300, 200));
    EXPECT_EQ(delegate->angle, 0);
    const auto& image = *delegate->image;
    EXPECT_EQ(image.pixelSize(), (graphics::Size{300, 200}));
    EXPECT_EQ(image.orientation(), graphics::Orientation::up);
    EXPECT_TRUE(showsStoredPixel(image, 0, 0, {100, 50}));
    EXPECT_TRUE(showsStoredPixel(image, 299, 199, {399, 249}));
    EXPECT_TRUE(showsStoredPixel(image, 170, 20, {270, 70}));
}

// Done with the untouched crop must hand over every pixel, unscaled, up to the far corner.
TEST_F(CropViewTest, AFullPictureCropKeepsEveryPixel) {
    push(positionalPicture(4000, 3000));
    ASSERT_TRUE(tapButton("CropView.Done"));
    ASSERT_NE(delegate->image, nullptr);
    EXPECT_EQ(delegate->image->pixelSize(), (graphics::Size{4000, 3000}));
    EXPECT_TRUE(showsStoredPixel(*delegate->image, 3999, 2999, {3999, 2999}));
}

// One Rotate tap turns anticlockwise, which is reported as 270, and swaps the frame to 400 x 600.
TEST_F(CropViewTest, TurningAnticlockwiseTurnsTheResult) {
    auto crop = push(positionalPicture(600, 400));
    ASSERT_TRUE(tapButton("CropView.Rotate"));
    EXPECT_EQ(crop->angle(), 270);
    EXPECT_EQ(crop->imageCropFrame(), Rect::make(0, 0, 400, 600));
    ASSERT_TRUE(tapButton("CropView.Done"));
    ASSERT_NE(delegate->image, nullptr);
    EXPECT_EQ(delegate->angle, 270);
    EXPECT_EQ(delegate->image->pixelSize(), (graphics::Size{400, 600}));
    // The top right corner comes to the top left; the top left to the bottom left.
    EXPECT_TRUE(showsStoredPixel(*delegate->image, 0, 0, {599, 0}));
    EXPECT_TRUE(showsStoredPixel(*delegate->image, 0, 599, {0, 0}));
    // The stored bottom-left pixel ends at the output's bottom right.
    EXPECT_TRUE(showsStoredPixel(*delegate->image, 399, 599, {0, 399}));

    // Three more quarter turns make four, which brings back angle 0 and the upright 600 x 400
    // frame.
    for (int turns = 0; turns < 3; ++turns)
        crop->rotateImageNinetyDegrees();
    EXPECT_EQ(crop->angle(), 0);
    EXPECT_EQ(crop->imageCropFrame(), Rect::make(0, 0, 600, 400));
}

TEST_F(CropViewTest, APhotoStoredSidewaysIsCroppedUpright) {
    // Stored 400 x 600 and marked "right": it stands 600 wide and 400 high.
    auto crop = push(positionalPicture(400, 600, graphics::Orientation::right));
    // The crop frame is in upright coordinates, so it spans 600 x 400 even though the bitmap is
    // 400 x 600.
    EXPECT_EQ(crop->imageCropFrame(), Rect::make(0, 0, 600, 400));
    ASSERT_TRUE(crop->setImageCropFrame(Rect::make(0, 0, 10, 10)).ok());
    // Calls done() directly instead of tapping the button. The delegate is still told.
    crop->done();
    ASSERT_NE(delegate->image, nullptr);
    EXPECT_EQ(delegate->image->orientation(), graphics::Orientation::up);
    // Standing "right" up puts the stored bottom left pixel at the top left.
    EXPECT_TRUE(showsStoredPixel(*delegate->image, 0, 0, {0, 599}));
}

TEST_F(CropViewTest, ACropOfNoPixelsIsRefused) {
    // A valid frame is set first so that each refusal can be shown to leave it unchanged.
    auto crop = push(positionalPicture(600, 400));
    ASSERT_TRUE(crop->setImageCropFrame(Rect::make(10, 10, 200, 100)).ok());
    const Rect refused[] = {Rect::make(10, 10, 0, 50), Rect::make(10, 10, 50, 0),
                            Rect::make(700, 10, 50, 50), Rect::make(10, 10, -5, 20)};
    // Refused in turn: zero width, zero height, an origin beyond the 600-pixel-wide picture, and a
    // negative width. Each must fail as invalidInput.
    for (const auto& rect : refused) {
        const auto answer = crop->setImageCropFrame(rect);
        ASSERT_FALSE(answer.ok());
        EXPECT_EQ(answer.error().kind, foundation::ErrorKind::invalidInput);
        EXPECT_EQ(crop->imageCropFrame(), Rect::make(10, 10, 200, 100));
    }
}

TEST_F(CropViewTest, DraggingACornerCropsAndTheBoxGrowsBackToFill) {
    auto crop = push(positionalPicture(1200, 900));
    const auto surface = canvas();
    ASSERT_NE(surface, nullptr);
    const auto start = box();
    // displayScale is used as points per image pixel. A 60-point corner drag should therefore move
    // the crop's left edge by 60 / scale pixels, within 1.5.
    const double scale = surface->displayScale();
    componenttest::drag(*this, start.origin, {start.minX() + 60, start.minY() + 45});
    const auto frame = crop->imageCropFrame();
    EXPECT_NEAR(frame.minX(), 60 / scale, 1.5);
    EXPECT_NEAR(frame.minY(), 45 / scale, 1.5);
    // Only the dragged corner moves. The opposite edges stay at the picture's right and bottom.
    EXPECT_NEAR(frame.maxX(), 1200, 1);
    EXPECT_NEAR(frame.maxY(), 900, 1);
    // Back in the middle of the free area, as large as fits, over the clock.
    const auto area = surface->freeArea();
    const auto after = surface->boxFrame();
    clock.advance(components::CropCanvasView::refitDuration / 2);
    const auto halfway = surface->presentedBoxFrame();
    // Halfway through the refit, the shown width lies strictly between the dragged width and the
    // final one, with a 1-point margin on each side. This proves the box grows over time rather
    // than jumping.
    EXPECT_GT(halfway.width(), start.width() - 60 + 1);
    EXPECT_LT(halfway.width(), after.width() - 1);
    clock.advance(components::CropCanvasView::refitDuration / 2);
    EXPECT_EQ(surface->presentedBoxFrame(), after);
    // Once settled, the box fills the free area's width and sits centred in it.
    EXPECT_NEAR(after.width(), area.width(), 0.5);
    EXPECT_NEAR(after.midX(), area.midX(), 0.5);
    EXPECT_NEAR(after.midY(), area.midY(), 0.5);
}

TEST_F(CropViewTest, DraggingTheLeftEdgeNearTheScreenEdgeCropsAndDoesNotGoBack) {
    auto crop = push(positionalPicture(1200, 900));
    const auto frame = box();
    // Precondition: the box's left edge is within 30 points of the window edge, where a drag
    // starts at the screen's edge.
    ASSERT_LT(frame.minX(), 30);
    componenttest::drag(*this, {frame.minX(), frame.midY()}, {frame.minX() + 90, frame.midY()});
    clock.advance(0.3);
    // The stack still has the crop view on top, and the 90-point drag moved the crop's left edge
    // past pixel 250.
    EXPECT_EQ(navigation->topViewController(), crop);
    EXPECT_GT(crop->imageCropFrame().minX(), 250);
}

TEST_F(CropViewTest, EdgesStopAtThePictureAndAtTheSmallestBox) {
    auto crop = push(positionalPicture(1200, 900));
    const auto surface = canvas();
    auto frame = box();
    // Outwards past the picture: nothing to gain.
    componenttest::drag(*this, {frame.maxX(), frame.midY()}, {frame.maxX() + 80, frame.midY()});
    // Dragging the right edge outward gains nothing, because the crop already reaches the
    // picture's edge.
    EXPECT_EQ(crop->imageCropFrame(), Rect::make(0, 0, 1200, 900));
    // Across the whole box: it stops at 44 points.
    frame = box();
    const double scale = surface->displayScale();
    componenttest::drag(*this, {frame.maxX(), frame.midY()}, {frame.minX() - 50, frame.midY()});
    // Dragging the right edge across the whole box narrows it only to 44 points, which is 44 /
    // scale image pixels.
    EXPECT_NEAR(crop->imageCropFrame().width(), 44 / scale, 1);
}

TEST_F(CropViewTest, PinchZoomsAndAPanMovesThePictureUnderTheBox) {
    auto crop = push(positionalPicture(1200, 900));
    // A pinch by 2 halves the visible region: about 600 of the 1200 pixels, still centred on (600,
    // 450).
    ASSERT_TRUE(driver.pinch(*canvas(), 2.0));
    auto frame = crop->imageCropFrame();
    EXPECT_NEAR(frame.width(), 600, 30);
    EXPECT_NEAR(frame.midX(), 600, 2);
    EXPECT_NEAR(frame.midY(), 450, 2);

    const double scale = canvas()->displayScale();
    const auto centre = box().center();
    // Panning right by 40 points moves the picture under a fixed box, so the crop shifts left by
    // 40 / scale pixels and keeps its size.
    componenttest::drag(*this, centre, {centre.x + 40, centre.y});
    const auto moved = crop->imageCropFrame();
    EXPECT_NEAR(moved.minX(), frame.minX() - 40 / scale, 1.5);
    EXPECT_EQ(moved.size, frame.size);

    // Far beyond the picture's edge: the crop stops at it.
    componenttest::drag(*this, centre, {centre.x + 300, centre.y + 300});
    EXPECT_EQ(crop->imageCropFrame().origin, (graphics::Point{0, 0}));
}

TEST_F(CropViewTest, CancelLeavesTheNavigationStack) {
    auto crop = push(positionalPicture(300, 200));
    // The navigation bar is hidden while the crop view is on top. After a cancel the delegate
    // declines, the stack returns to home alone and the bar shows again.
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    ASSERT_TRUE(tapButton("CropView.Cancel"));
    clock.advance(0.3);
    EXPECT_EQ(delegate->cancels, 1);
    EXPECT_EQ(delegate->crops, 0);
    EXPECT_EQ(navigation->viewControllers(), (std::vector<ui::ViewControllerPtr>{home}));
    EXPECT_FALSE(navigation->isNavigationBarHidden());
}

TEST_F(CropViewTest, CancelStaysWhenTheDelegateTookCareOfIt) {
    // Set before the push so the very first cancel is already answered with true.
    delegate->takesCareOfCancel = true;
    auto crop = push(positionalPicture(300, 200));
    ASSERT_TRUE(tapButton("CropView.Cancel"));
    clock.advance(0.3);
    EXPECT_EQ(navigation->topViewController(), crop);
}

TEST_F(CropViewTest, CancelDismissesAPresentedCropView) {
    // Presented full screen without a navigation controller and without a delegate. Cancel must
    // then dismiss it.
    auto presenter = std::make_shared<ui::ViewController>();
    show(presenter);
    auto crop = std::make_shared<CropViewController>(CropViewCroppingStyle::defaultStyle,
                                                     positionalPicture(300, 200));
    crop->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
    presenter->present(crop, true);
    clock.advance(0.3);
    ASSERT_EQ(presenter->presentedViewController(), crop);
    ASSERT_TRUE(tapButton("CropView.Cancel"));
    clock.advance(0.3);
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
}

TEST_F(CropViewTest, ShowsAPhotoReadyToCrop) {
    auto decoded = graphics::decodeImageFile(testsupport::samplePhoto("chelsea.png"));
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    auto crop = push(decoded.value());
    // A crop frame is set on a real decoded photo, and the layout pass runs before the snapshot so
    // the box is drawn where that frame puts it.
    ASSERT_TRUE(crop->setImageCropFrame(Rect::make(60, 20, 300, 260)).ok());
    window->layoutIfNeeded();
    snap("components-crop-view");
}

} // namespace
