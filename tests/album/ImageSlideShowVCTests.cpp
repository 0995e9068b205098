// The single-image viewer of the scene "ImageSlideShowVC": the root view keeps
// the picture's shape at every zoom, Share and Close.
#include "ViewerTestSupport.h"
#include "album/AlbumScenes.h"
#include "album/ImageSlideShowVC.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/ui/controllers/ActivityViewController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/layout/LayoutConstraint.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

namespace {

using albumtest::solidPicture;

// Registers the scene's storyboard and instantiates it, then sets imageSelected before presenting
// so the scene lays out from that picture; 0.3 s lets the presentation finish.
struct SlideShowTest : albumtest::ViewerFixture {
    std::shared_ptr<ImageSlideShowVC> open(graphics::ImagePtr picture) {
        ui::Storyboard::registerStoryboard("AlbumScenes", "ImageSlideShowVC", album::albumScenes());
        auto screen =
            ui::Storyboard::named("AlbumScenes")->instantiate<ImageSlideShowVC>("ImageSlideShowVC");
        screen->imageSelected = std::move(picture);
        home->present(screen, true);
        driver.advance(0.3);
        return screen;
    }
    // Reads the root view's size from its width and height constraints; they are weak references,
    // so the screen must still be alive when this is called.
    static graphics::Size rootSize(const ImageSlideShowVC& screen) {
        return {screen.widthRootViewConstraint.lock()->constant(),
                screen.heightRootViewConstraint.lock()->constant()};
    }
};

// screenWidth sets the main screen's width (height 844, scale 2); atOne and atTwo are the expected
// root sizes at zoom 1 and zoom 2.
struct ShapeCase {
    const char* name;
    double screenWidth;
    int pictureWidth, pictureHeight;
    graphics::Size atOne, atTwo;
};

class SlideShowShapeTest : public SlideShowTest, public ::testing::TestWithParam<ShapeCase> {};

// The root view takes the screen width, and its height follows the picture's aspect ratio. A 2000
// x 1000 picture on 375 points gives 375 x 187.5, and zoom 2 doubles both sides. Going back to the
// minimum zoom restores the zoom-one size.
TEST_P(SlideShowShapeTest, TheRootViewKeepsThePicturesShapeAtEveryZoom) {
    const ShapeCase& c = GetParam();
    foundation::Device::setMainScreen({c.screenWidth, 844, 2});
    auto screen = open(solidPicture(c.pictureWidth, c.pictureHeight, 90, 90, 90));
    EXPECT_EQ(rootSize(*screen), c.atOne);
    EXPECT_EQ(screen->heightRootView, c.atOne.height);
    auto scroll = screen->scrollView.lock();
    scroll->setZoomScale(2);
    EXPECT_EQ(rootSize(*screen), c.atTwo);
    // The constraint constants change at once, but the frame only follows after layout, which this
    // 0.1 s lets run.
    driver.advance(0.1);
    EXPECT_EQ(screen->rootView.lock()->frame().size, c.atTwo);
    scroll->setZoomScale(ImageSlideShowVC::minimumZoomScale);
    EXPECT_EQ(rootSize(*screen), c.atOne);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, SlideShowShapeTest,
    ::testing::Values(ShapeCase{"portrait", 375, 1000, 2000, {375, 750}, {750, 1500}},
                      ShapeCase{"landscape", 375, 2000, 1000, {375, 187.5}, {750, 375}},
                      ShapeCase{"phoneWidth", 390, 400, 300, {390, 292.5}, {780, 585}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SlideShowActionsTest : SlideShowTest, ::testing::Test {};

// The default screen is 390 wide, so the 400 x 300 picture starts at 390 x 292.5, and the root
// size scales linearly with whatever zoom the pinch reaches.
TEST_F(SlideShowActionsTest, PinchingZoomsThePicture) {
    auto screen = open(solidPicture(400, 300, 90, 90, 90));
    driver.pinch(*screen->scrollView.lock(), 2);
    const double zoom = screen->scrollView.lock()->zoomScale();
    EXPECT_GT(zoom, 1.5);
    EXPECT_NEAR(rootSize(*screen).width, 390 * zoom, 1e-9);
    EXPECT_NEAR(rootSize(*screen).height, 292.5 * zoom, 1e-9);
}

TEST_F(SlideShowActionsTest, ShareOffersTheShownPicture) {
    auto picture = solidPicture(400, 300, 90, 90, 90);
    auto screen = open(picture);
    driver.tap(*driver.viewWithAccessibilityIdentifier("Share"));
    driver.advance(0.3);
    auto sheet =
        std::dynamic_pointer_cast<ui::ActivityViewController>(screen->presentedViewController());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(std::get<graphics::ImagePtr>(sheet->activityItems().at(0)), picture);
}

// With a null picture, didClickShare presents nothing.
TEST_F(SlideShowActionsTest, ShareWithoutAPictureDoesNothing) {
    auto screen = open(nullptr);
    screen->didClickShare();
    EXPECT_FALSE(screen->presentedViewController());
}

// The dismissal is queued for a later turn of the loop: it has not begun right after the click,
// has begun after the queue drains, and is over 0.3 s later.
TEST_F(SlideShowActionsTest, CloseDismissesOnTheNextTurn) {
    auto screen = open(solidPicture(400, 300, 90, 90, 90));
    screen->didClickClose();
    EXPECT_FALSE(screen->isBeingDismissed()) << "not inline";
    driver.runUntilIdle();
    EXPECT_TRUE(screen->isBeingDismissed());
    driver.advance(0.3);
    EXPECT_FALSE(home->presentedViewController());
}

// The scene is opened without an asset, so Delete is hidden; even calling its handler directly
// leaves the screen presented a second later.
TEST_F(SlideShowActionsTest, DeleteWithoutAnAssetIsHiddenAndDoesNothing) {
    auto screen = open(solidPicture(400, 300, 90, 90, 90));
    EXPECT_TRUE(screen->deleteButton.lock()->isHidden());
    screen->didClickDelete();
    driver.advance(1);
    EXPECT_EQ(home->presentedViewController(), screen);
}

// A 292.5-point-high picture on an 844-point screen must leave equal gaps above and below.
TEST_F(SlideShowActionsTest, APictureShorterThanTheScreenSitsInItsMiddle) {
    auto screen = open(solidPicture(400, 300, 90, 90, 90));
    auto root = screen->rootView.lock();
    const graphics::Rect shown = root->convert(root->bounds(), nullptr);
    EXPECT_DOUBLE_EQ(shown.height(), 292.5);
    EXPECT_NEAR(shown.minY(), 844 - shown.maxY(), 1e-9);
}

// Renders a real sample photo and saves a screenshot for inspection; the test only fails if the
// file cannot be decoded or written.
TEST_F(SlideShowActionsTest, TheViewerLooksFinished) {
    auto photo = graphics::decodeImageFile(testsupport::samplePhoto("coffee.png"));
    ASSERT_TRUE(photo);
    open(photo.value());
    ASSERT_TRUE(driver.saveScreenshot(screenshotPath("single-image-viewer.png")));
}

} // namespace
