/*
 * Drives PictureFrameVC, the screen that lays a photo under one of the named frame images, on the
 * editors fixture's navigation stack. It covers opening, choosing frames from the strip, keeping
 * frame edges on whole device pixels, and saving to the album, including the lock on SAVE, a
 * failed save and the retry. A parameterised suite calls the static compose on its own, with a
 * frame that is fully clear, so the result shows only how the picture is scaled and placed. The
 * last test screenshots every frame over a sample photo.
 */
#include "editors/FrameCell.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/layout/LayoutConstraint.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/ScrollView.h"
#include "tests/editors/EditorsTestSupport.h"
#include "tests/support/Fixtures.h"

namespace {

using editorstest::pixelAt;

// The screen is null until open() instantiates it and pushes it above home.
struct PictureFrameVCTest : editorstest::EditorsFixture {
    std::shared_ptr<PictureFrameVC> screen;

    // The default photo is a 300 × 300 ramp from orange to blue, so where a pixel came from in the
    // photo shows in its colour.
    void open(graphics::ImagePtr picture = editorstest::rampPicture(300, 300, {0.95, 0.55, 0.2, 1},
                                                                    {0.2, 0.45, 0.85, 1})) {
        screen = instantiate<PictureFrameVC>("PictureFrameVC");
        // This is set before the push. The opening test expects the edit view to show this very
        // image object.
        screen->imageSeleted = std::move(picture);
        navigation->pushViewController(screen, false);
        settle();
        // Settling and laying out first keeps the frames and cells that the tests read current.
        window->layoutIfNeeded();
    }

    std::shared_ptr<ui::ScrollView> scroll() { return screen->scrollView.lock(); }
    // Returns -1 when the cell for that item has not been made or is not a FrameCell. Otherwise it
    // returns its frame view's border width, which the tests expect to be 2 on the marked cell and
    // 0 elsewhere.
    int borderOf(int item) {
        auto cell = std::dynamic_pointer_cast<FrameCell>(strip(*screen)->cellForItem({0, item}));
        return cell ? static_cast<int>(cell->frameImageView.lock()->layer().borderWidth()) : -1;
    }
    void tapSave() {
        // The right bar item is SAVE.
        ASSERT_TRUE(driver.tapBarButtonItem(*screen->navigationItem()->rightBarButtonItem()));
    }
};

TEST_F(PictureFrameVCTest, OpensWithTheFirstFrameMarkedAndItsHeight) {
    open();
    // The first frame is 1080 × 1350 points. The scroll area takes its aspect: 390 wide gives 390
    // × 1350 / 1080 = 487.5 high, within one device pixel.
    EXPECT_EQ(screen->frameImageView.lock()->image()->size(), (graphics::Size{1080, 1350}));
    EXPECT_NEAR(scroll()->frame().size.height, 390 * 1350.0 / 1080, 1 / ui::Screen::main().scale());
    EXPECT_EQ(screen->editImageView.lock()->image(), screen->imageSeleted);
    EXPECT_EQ(borderOf(0), 2);
    EXPECT_EQ(borderOf(1), 0);
    // The strip holds twelve frames.
    EXPECT_EQ(strip(*screen)->numberOfItems(0), 12);
}

TEST_F(PictureFrameVCTest, ChoosingAFrameChangesTheAreaAndMovesTheMarkThroughEveryCell) {
    open();
    ASSERT_TRUE(tapItem(*screen, 3)); // the landscape film strip
    window->layoutIfNeeded();
    const auto size = screen->frameImageView.lock()->image()->size();
    EXPECT_NEAR(scroll()->frame().size.height, 390 * size.height / size.width,
                1 / ui::Screen::main().scale());
    // A landscape frame is wider than tall, so the area gets shorter than with the first frame.
    EXPECT_LT(size.height, size.width);
    EXPECT_EQ(borderOf(3), 2);
    EXPECT_EQ(borderOf(0), 0);
    EXPECT_EQ(borderOf(2), 0);
    // A cell made later is marked by the cell rule.
    ASSERT_TRUE(tapItem(*screen, 11));
    // Both the mark and the stored index path follow the tap to the last item.
    EXPECT_EQ(borderOf(11), 2);
    EXPECT_EQ(screen->indexRowSelected, (ui::IndexPath{0, 11}));
}

// A frame edge across a device pixel lets the photo under it show past the frame.
TEST_F(PictureFrameVCTest, ThePhotoAndItsFrameLieOnWholeDevicePixels) {
    open();
    const double scale = ui::Screen::main().scale();
    // The loop goes through every frame, so each frame's aspect ratio gets its edges checked.
    for (int item = 0; item < strip(*screen)->numberOfItems(0); ++item) {
        ASSERT_TRUE(tapItem(*screen, item));
        window->layoutIfNeeded();
        // This is the scroll view's rect in window coordinates. An edge at 487.5 points lands on
        // pixel 975 at scale 2, but at scale 3 it lands on 1462.5 and fails.
        const auto rect = scroll()->convert(scroll()->bounds(), nullptr);
        // The frame view must cover exactly the scroll view's area.
        EXPECT_EQ(screen->frameImageView.lock()->frame(), scroll()->frame()) << "frame " << item;
        for (const double edge : {rect.minY() * scale, rect.maxY() * scale})
            EXPECT_DOUBLE_EQ(edge, std::round(edge)) << "frame " << item;
    }
}

TEST_F(PictureFrameVCTest, EveryFrameHasATransparentWindowAndAnOpaqueRim) {
    // A bare PictureFrameVC is built only to read its list of frame names.
    for (const auto& name : PictureFrameVC().listFramesName) {
        auto frame = graphics::namedImage(name, 1);
        ASSERT_TRUE(frame) << name;
        const auto pixels = frame->pixelSize();
        EXPECT_EQ(pixels.width, 1080) << name;
        // Column 540 is the middle of 1080. Its centre pixel must be clear (the window the photo
        // shows through), and the pixel 20 rows from the top must be opaque (the rim).
        EXPECT_EQ(pixelAt(*frame, 540, static_cast<int>(pixels.height) / 2).a, 0) << name;
        EXPECT_EQ(pixelAt(*frame, 540, 20).a, 255) << name;
    }
}

// Each case is a picture size with a label, plus the width of the clear band expected on each
// side.
struct CompositionCase {
    const char* label;
    int pictureWidth;
    int pictureHeight;
    // Columns of the 200 x 100 result expected clear: the bands either side.
    int band;
};

struct FrameComposition : ::testing::TestWithParam<CompositionCase> {};

TEST_P(FrameComposition, PictureFillsTheHeightCentredAcross) {
    const auto& c = GetParam();
    // A frame that is all window, so every pixel shows what lies under it.
    auto frame = graphics::Image::make(graphics::Bitmap::make(200, 100), 2);
    // The bitmap is 200 × 100 at scale 2, so the frame is 100 × 50 points, and the composed
    // picture must have that many pixels.
    const auto picture =
        editorstest::rampPicture(c.pictureWidth, c.pictureHeight, {1, 0, 0, 1}, {0, 0, 1, 1});
    auto composed = PictureFrameVC::compose(*picture, *frame);
    ASSERT_TRUE(composed && composed->bitmap());
    EXPECT_EQ(composed->pixelSize(), (graphics::Size{100, 50})) << "the frame's points, in pixels";
    // Row 25 is the middle of the 50 rows.
    const int middle = 25;
    // A 100 × 100 picture that fills 50 rows is 50 wide, which leaves (100 − 50) / 2 = 25 clear
    // columns on each side. The checks keep a column or two away from each band edge.
    if (c.band > 0) {
        EXPECT_EQ(pixelAt(*composed, c.band - 2, middle).a, 0);
        EXPECT_EQ(pixelAt(*composed, 100 - c.band + 1, middle).a, 0);
    }
    EXPECT_EQ(pixelAt(*composed, c.band + 1, middle).a, 255);
    EXPECT_EQ(pixelAt(*composed, 100 - c.band - 2, middle).a, 255);
    EXPECT_EQ(pixelAt(*composed, 50, 0).a, 255);
    EXPECT_EQ(pixelAt(*composed, 50, 49).a, 255);
    // The ramp runs red to blue: the wider picture's ends are clipped away.
    const auto left = pixelAt(*composed, c.band + 1, middle);
    // Compares the picture's aspect with the 100 × 50 result. An 800 × 200 picture (4:1 against
    // 2:1) scaled to 50 high is 200 wide, so 50 columns are cut on each side and its red end is
    // lost. For the other two cases the leftmost shown column is the picture's own red.
    if (c.pictureWidth * 50 > 100 * c.pictureHeight)
        EXPECT_LT(left.r, 200) << "clipped: the picture's red edge lies outside";
    else
        EXPECT_GT(left.r, 200);
}

INSTANTIATE_TEST_SUITE_P(AspectRatios, FrameComposition,
                         ::testing::Values(CompositionCase{"matching", 400, 200, 0},
                                           CompositionCase{"wider", 800, 200, 0},
                                           CompositionCase{"narrower", 100, 100, 25}),
                         [](const auto& info) { return std::string(info.param.label); });

// The saved asset has the frame's 1080 × 1350 pixels, not the 300 × 300 photo's. The result screen
// is pushed and shows a picture of the same size.
TEST_F(PictureFrameVCTest, SaveComposesTheVisibleAreaAtTheFramesSizeAndOpensTheResult) {
    open();
    tapSave();
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() != screen; }));
    // The manual clock runs on so the push and the album's work can finish before the checks.
    clock.advance(0.5);
    const auto assets = albumAssets();
    ASSERT_EQ(assets.size(), 1u);
    EXPECT_EQ(assets[0].pixelWidth(), 1080);
    EXPECT_EQ(assets[0].pixelHeight(), 1350);
    auto result = std::dynamic_pointer_cast<ResultImageVC>(navigation->topViewController());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->imageResult->pixelSize(), (graphics::Size{1080, 1350}));
    // The snapshot is the scroll view's area at the screen's scale.
    EXPECT_EQ(screen->imageSeleted->size(), scroll()->bounds().size);
    // After the save, imageSeleted holds the scroll view's snapshot instead of the photo passed
    // in.
    EXPECT_EQ(screen->imageSeleted->scale(), 2);
}

// A second tap while SAVE is disabled must not add a save. The stack ends as home, this screen and
// one result screen.
TEST_F(PictureFrameVCTest, TwoQuickTapsOnSaveSaveOneCopyAndOpenOneResult) {
    open();
    tapSave();
    EXPECT_FALSE(screen->navigationItem()->rightBarButtonItem()->isEnabled())
        << "SAVE is locked while the album works";
    EXPECT_TRUE(components::ProgressHUD::isVisible());
    driver.tapBarButtonItem(*screen->navigationItem()->rightBarButtonItem());
    settle();
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() != screen; }));
    clock.advance(0.5);
    // This wait succeeds at once, giving queued work one more turn before the counts are read.
    waitUntil([] { return true; });
    EXPECT_EQ(albumAssets().size(), 1u);
    EXPECT_EQ(navigation->viewControllers().size(), 3u) << "one result screen";
    EXPECT_TRUE(screen->navigationItem()->rightBarButtonItem()->isEnabled());
    EXPECT_FALSE(components::ProgressHUD::isVisible());
}

// Access is denied, so the first OK answers the access request and the second closes the "Save
// Failed" alert.
TEST_F(PictureFrameVCTest, AfterAFailedSaveTheNextSaveSnapshotsTheViewAgain) {
    open();
    photos::PhotoLibrary::setAuthorizationStatus(photos::AuthorizationStatus::denied);
    tapSave();
    clock.advance(0.5);
    ASSERT_TRUE(driver.chooseAction("OK")); // "Request Photo Access"
    clock.advance(0.5);
    auto alert =
        std::dynamic_pointer_cast<ui::AlertController>(window->topPresentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), "Save Failed");
    ASSERT_TRUE(driver.chooseAction("OK"));
    clock.advance(0.5);
    // The snapshot from the failed attempt and one corner pixel are kept to compare with the next
    // save.
    const auto firstSnapshot = screen->imageSeleted;
    const auto firstCorner = pixelAt(*firstSnapshot, 4, 4);

    photos::PhotoLibrary::setAuthorizationStatus(photos::AuthorizationStatus::authorized);
    // Zooming to 3 and scrolling to the far corner changes what sits at the corner, so a fresh
    // snapshot must differ there.
    scroll()->setZoomScale(3);
    scroll()->setContentOffset(scroll()->maximumContentOffset());
    window->layoutIfNeeded();
    tapSave();
    ASSERT_TRUE(waitUntil([&] { return !albumAssets().empty(); }));
    EXPECT_NE(screen->imageSeleted, firstSnapshot);
    EXPECT_NE(pixelAt(*screen->imageSeleted, 4, 4).r, firstCorner.r)
        << "the zoomed view, not the earlier snapshot";
}

// Back pops straight to home and no interstitial takes over.
TEST_F(PictureFrameVCTest, BackPopsWithoutAnInterstitial) {
    open();
    ASSERT_TRUE(driver.tapBarButtonItem(*screen->navigationItem()->leftBarButtonItem()));
    clock.advance(0.5);
    EXPECT_EQ(navigation->topViewController(), homeScreen);
    EXPECT_FALSE(AdsInterstitial::shared()->currentViewController);
}

TEST_F(PictureFrameVCTest, EachFrameOnTheScreen) {
    auto photo = graphics::decodeImageFile(testsupport::samplePhoto("coffee.png"));
    ASSERT_TRUE(photo);
    open(photo.value());
    // Steps through all twelve items of the strip with the sample photo, one screenshot for each.
    for (int item = 0; item < 12; ++item) {
        ASSERT_TRUE(tapItem(*screen, item));
        clock.advance(0.5);
        screenshot("frame-screen-" + screen->listFramesName[static_cast<std::size_t>(item)]);
    }
}

} // namespace
