// The paging viewer opened from a thumbnail: pages, bars, theme, the page's
// centring, zoom and drag, and the zoom transition in and out.
#include "ViewerTestSupport.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controllers/PresentationController.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/NavigationBar.h"
#include "platform/ui/gestures/TapGestureRecognizer.h"
#include "platform/ui/views/StackView.h"
#include "tests/support/Fixtures.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using albumtest::solidPicture;
using graphics::Point;
using graphics::Rect;
using graphics::Size;

// The three shapes differ on purpose: 800 x 600 is wide, 600 x 900 is tall, and 100 x 50 is
// smaller than the screen.
struct ImageViewerTest : albumtest::ViewerFixture, ::testing::Test {
    std::vector<graphics::ImagePtr> pictures{solidPicture(800, 600, 200, 40, 40),
                                             solidPicture(600, 900, 40, 200, 40),
                                             solidPicture(100, 50, 40, 40, 200)};

    // Defaults to the dark theme; tests that check theme handling pass their own options.
    void attach(int index, std::vector<ImageViewerOption> options = {
                               ImageViewerOption::theme(ImageViewerTheme::dark)}) {
        thumbnail->setImage(pictures[static_cast<std::size_t>(index)]);
        album::setupImageViewer(*thumbnail, std::nullopt, pictures, index, std::move(options));
    }
    // -1 when no page is shown, so comparisons fail clearly instead of dereferencing null.
    int shownIndex() const { return page() ? page()->index : -1; }
    // Two fingers down and up together over the page.
    void twoFingerTap(Point at) {
        window->sendTouches(ui::TouchPhase::began, {{1, at}, {2, {at.x + 30, at.y}}});
        window->sendTouches(ui::TouchPhase::ended, {{1, at}, {2, {at.x + 30, at.y}}});
        driver.runUntilIdle();
    }
    // The two taps, 0.1 s apart, form a double tap; the following 0.5 s lets the zoom animation
    // finish.
    void doubleTap(Point at) {
        driver.tapAt(at);
        driver.advance(0.1);
        driver.tapAt(at);
        driver.advance(0.5);
    }
};

// The dark theme gives a black background, white close tint and light status bar, with both bars
// visible. The 180 x 40 bottom bar sits centred on 390 (105 + 90 = 195) with its bottom 40 points
// above 844.
TEST_F(ImageViewerTest, OpensOnTheTappedPictureInTheDarkTheme) {
    attach(1);
    open();
    auto shown = viewer();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shownIndex(), 1);
    EXPECT_EQ(page()->imageView->image(), pictures[1]);
    EXPECT_EQ(shown->backgroundView()->backgroundColor(), graphics::Color::black());
    EXPECT_EQ(shown->closeItem()->tintColor(), graphics::Color::white());
    EXPECT_EQ(shown->preferredStatusBarStyle(), ui::StatusBarStyle::lightContent);
    EXPECT_DOUBLE_EQ(shown->navBar()->alpha(), 1);
    EXPECT_DOUBLE_EQ(shown->bottomBar()->alpha(), 1);
    EXPECT_EQ(shown->bottomBar()->frame(), Rect::make(105, 764, 180, 40));
    EXPECT_EQ(shown->view()->frame(), Rect::make(0, 0, 390, 844));
}

// Theme options apply in list order, so the last one wins. With no options, the background is
// white and the status bar default, while the close tint is white. Each case closes the viewer so
// the next case opens a fresh one.
TEST_F(ImageViewerTest, ThemeOptionsApplyInOrderAndDefaultToLight) {
    struct Case {
        const char* name;
        std::vector<ImageViewerOption> options;
        graphics::Color background;
        graphics::Color closeTint;
        ui::StatusBarStyle statusBar;
    };
    const graphics::Color appWhite = graphics::Color::white();
    const std::vector<Case> cases{
        {"none", {}, graphics::Color::white(), appWhite, ui::StatusBarStyle::defaultStyle},
        {"darkThenLight",
         {ImageViewerOption::theme(ImageViewerTheme::dark),
          ImageViewerOption::theme(ImageViewerTheme::light)},
         graphics::Color::white(),
         graphics::Color::black(),
         ui::StatusBarStyle::defaultStyle},
        {"lightThenDark",
         {ImageViewerOption::theme(ImageViewerTheme::light),
          ImageViewerOption::theme(ImageViewerTheme::dark)},
         graphics::Color::black(),
         graphics::Color::white(),
         ui::StatusBarStyle::lightContent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        attach(0, c.options);
        open();
        auto shown = viewer();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->backgroundView()->backgroundColor(), c.background);
        EXPECT_EQ(shown->closeItem()->tintColor(), c.closeTint);
        EXPECT_EQ(shown->preferredStatusBarStyle(), c.statusBar);
        driver.tapBarButtonItem(*shown->closeItem());
        driver.advance(0.3);
        EXPECT_FALSE(viewer());
    }
}

// Paging clamps at both ends: there is no page before 0 or after 2, and swipes past either end
// leave the index and picture where they were.
TEST_F(ImageViewerTest, PagesStopAtTheEndsOfTheList) {
    attach(0);
    open();
    auto shown = viewer();
    EXPECT_FALSE(shown->viewControllerBefore(*shown, *page()));
    driver.swipePage(*shown, false);
    EXPECT_EQ(shownIndex(), 0);
    driver.swipePage(*shown, true);
    driver.swipePage(*shown, true);
    EXPECT_EQ(shownIndex(), 2);
    EXPECT_FALSE(shown->viewControllerAfter(*shown, *page()));
    driver.swipePage(*shown, true);
    EXPECT_EQ(shownIndex(), 2);
    EXPECT_EQ(page()->imageView->image(), pictures[2]);
}

TEST_F(ImageViewerTest, ASinglePictureOffersNoNeighbour) {
    pictures.resize(1);
    attach(0);
    open();
    auto shown = viewer();
    EXPECT_FALSE(shown->viewControllerBefore(*shown, *page()));
    EXPECT_FALSE(shown->viewControllerAfter(*shown, *page()));
}

// With an empty list, opening from the thumbnail presents nothing.
TEST_F(ImageViewerTest, AnEmptyListOpensNothing) {
    pictures.clear();
    album::setupImageViewer(*thumbnail, std::nullopt, pictures, 0);
    open();
    EXPECT_FALSE(home->presentedViewController());
}

// Setting up the same thumbnail again replaces its data rather than adding a second
// TapWithDataRecognizer; the thumbnail is left tappable, clipped and aspect-filled, and opening it
// shows the new single picture.
TEST_F(ImageViewerTest, AReusedThumbnailKeepsOneRecogniserWithTheNewData) {
    attach(0);
    album::setupImageViewer(*thumbnail, std::nullopt, {pictures[2]}, 0);
    int recognisers = 0;
    for (const auto& r : thumbnail->gestureRecognizers())
        recognisers += std::dynamic_pointer_cast<TapWithDataRecognizer>(r) ? 1 : 0;
    EXPECT_EQ(recognisers, 1);
    EXPECT_TRUE(thumbnail->isUserInteractionEnabled());
    EXPECT_TRUE(thumbnail->clipsToBounds());
    EXPECT_EQ(thumbnail->contentMode(), ui::ContentMode::scaleAspectFill);
    open();
    EXPECT_EQ(page()->imageView->image(), pictures[2]);
    EXPECT_EQ(viewer()->imageDatasource()->imageCount(), 1);
}

// 390 / 100 = 3.9 is below 844 / 50 = 16.88, so 3.9 is both the minimum and the opening zoom.
// maxZoomScale is 2 * 845 / 50 = 33.8, and the scroll view allows 10% beyond it.
TEST_F(ImageViewerTest, ASmallPictureOpensFittedAndCentred) {
    attach(2);
    open();
    auto scroll = page()->scrollView();
    // 100 x 50 on 390 x 844: the width decides.
    EXPECT_DOUBLE_EQ(scroll->minimumZoomScale(), 3.9);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 3.9);
    EXPECT_DOUBLE_EQ(page()->maxZoomScale(), 2 * 845.0 / 50);
    EXPECT_DOUBLE_EQ(scroll->maximumZoomScale(), page()->maxZoomScale() * 1.1);
    const Rect frame = page()->imageView->convert(page()->imageView->bounds(), nullptr);
    EXPECT_NEAR(frame.minX(), 0, 1e-9);
    EXPECT_NEAR(frame.width(), 390, 1e-9);
    EXPECT_NEAR(frame.minY(), 844 - frame.maxY(), 1e-9) << "equal insets above and below";
}

// The first double tap zooms to half of maxZoomScale around the tapped point; 300 lies right of
// the 195 centre, so the offset becomes positive. A second double tap while zoomed returns to the
// minimum.
TEST_F(ImageViewerTest, DoubleTapZoomsInAroundThePointAndBackOut) {
    attach(0);
    open();
    auto scroll = page()->scrollView();
    const double minimum = scroll->minimumZoomScale();
    doubleTap({300, 422});
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), page()->maxZoomScale() * 0.5);
    // Zoomed in around a point right of the middle: the content has moved left.
    EXPECT_GT(scroll->contentOffset().x, 0);
    doubleTap({200, 422});
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), minimum);
}

// Zooming out stops at the minimum: at the minimum a two-finger tap changes nothing, and from
// three times the minimum it drops to twice.
TEST_F(ImageViewerTest, TwoFingerTapZoomsOutButNeverBelowTheMinimum) {
    attach(0);
    open();
    auto scroll = page()->scrollView();
    const double minimum = scroll->minimumZoomScale();
    twoFingerTap({150, 400});
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), minimum);
    scroll->setZoomScale(minimum * 3);
    twoFingerTap({150, 400});
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), minimum * 2);
}

// A single tap shows both bars when the nav bar's alpha is 0.5 or less and hides them when it is
// above 0.5, as the 0.5 and 0.51 cases pin down; the bottom bar follows the same rule.
TEST_F(ImageViewerTest, SingleTapTogglesTheBars) {
    attach(0);
    open();
    auto shown = viewer();
    struct Case {
        double before;
        double after;
    };
    for (const Case c : {Case{1, 0}, Case{0, 1}, Case{0.5, 1}, Case{0.51, 0}}) {
        SCOPED_TRACE(c.before);
        shown->navBar()->setAlpha(c.before);
        driver.tapAt({200, 500});
        driver.advance(0.5);
        EXPECT_DOUBLE_EQ(shown->navBar()->alpha(), c.after);
        EXPECT_DOUBLE_EQ(shown->bottomBar()->alpha(), c.after);
    }
}

// `distance` is the vertical drag in points, with negative values going upwards; `closes` is
// whether releasing there dismisses the viewer.
struct DragCase {
    const char* name;
    double distance;
    bool closes;
};

class DragToCloseTest : public ImageViewerTest, public ::testing::WithParamInterface<DragCase> {};

// The picture follows the finger, and the background fades to 1 - |distance| / 422 (60 points
// gives about 0.858). Releasing past 60 points in either direction dismisses. At 60 or less the
// picture springs back, a pan during that animation is ignored, and after 0.237 s the background
// is opaque again.
TEST_P(DragToCloseTest, ClosesOnlyPastSixtyPoints) {
    attach(0);
    open();
    auto shown = viewer();
    auto current = page();
    const Point middle = current->imageView->center();
    // The finger lands on the picture's centre and moves straight down.
    window->sendTouches(ui::TouchPhase::began, {{1, {195, 422}}});
    for (int i = 1; i <= 5; ++i) {
        driver.advance(0.02);
        window->sendTouches(ui::TouchPhase::moved, {{1, {195, 422 + GetParam().distance * i / 5}}});
    }
    EXPECT_NEAR(current->imageView->center().y, middle.y + GetParam().distance, 1e-9);
    EXPECT_NEAR(shown->backgroundView()->alpha(), 1 - std::abs(GetParam().distance) / 422, 1e-9);
    window->sendTouches(ui::TouchPhase::ended, {{1, {195, 422 + GetParam().distance}}});
    if (GetParam().closes) {
        EXPECT_TRUE(shown->isBeingDismissed());
        driver.advance(0.3);
        EXPECT_FALSE(viewer());
        return;
    }
    EXPECT_TRUE(current->isAnimating());
    // A drag during the spring-back is ignored.
    driver.pan(*current->view(), {0, 200}, 0.1);
    EXPECT_EQ(viewer(), shown);
    EXPECT_FALSE(shown->isBeingDismissed());
    driver.advance(0.237);
    EXPECT_FALSE(current->isAnimating());
    EXPECT_EQ(viewer(), shown);
    EXPECT_DOUBLE_EQ(shown->backgroundView()->alpha(), 1);
}

INSTANTIATE_TEST_SUITE_P(Distances, DragToCloseTest,
                         ::testing::Values(DragCase{"short", 30, false},
                                           DragCase{"exactlySixty", 60, false},
                                           DragCase{"pastSixty", 61, true},
                                           DragCase{"upwards", -120, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Moving 100 points passes the 60-point threshold, yet a system cancel still springs the picture
// back to the view's centre over springBackDuration without dismissing, and the background returns
// to opaque.
TEST_F(ImageViewerTest, ADragCancelledByTheSystemSpringsBackAndRestoresTheBackground) {
    attach(0);
    open();
    auto shown = viewer();
    auto current = page();
    window->sendTouches(ui::TouchPhase::began, {{1, {195, 422}}});
    for (int i = 1; i <= 5; ++i) {
        driver.advance(0.02);
        window->sendTouches(ui::TouchPhase::moved, {{1, {195, 422 + 20.0 * i}}});
    }
    const Point middle = current->view()->center();
    ASSERT_GT(current->imageView->center().y, middle.y + 60) << "moved past closing distance";
    ASSERT_LT(shown->backgroundView()->alpha(), 1);
    window->sendTouches(ui::TouchPhase::cancelled, {{1, {195, 600}}});
    EXPECT_TRUE(current->isAnimating());
    EXPECT_FALSE(shown->isBeingDismissed());
    driver.advance(ImageViewerController::springBackDuration);
    EXPECT_FALSE(current->isAnimating());
    EXPECT_EQ(viewer(), shown);
    EXPECT_EQ(current->imageView->center(), current->view()->center());
    EXPECT_DOUBLE_EQ(shown->backgroundView()->alpha(), 1);
}

// A horizontal swipe goes to the pager, so the first page's picture keeps its centre while the
// index moves to 1.
TEST_F(ImageViewerTest, AHorizontalDragTurnsThePageInsteadOfMovingThePicture) {
    attach(0);
    open();
    auto first = page();
    const Point middle = first->imageView->center();
    driver.swipePage(*viewer(), true);
    EXPECT_EQ(shownIndex(), 1);
    EXPECT_EQ(first->imageView->center(), middle);
}

// At twice the minimum zoom, a vertical pan scrolls the zoomed picture instead of starting
// drag-to-close, so the centre stays put and nothing dismisses.
TEST_F(ImageViewerTest, AZoomedPictureIsNotDragged) {
    attach(0);
    open();
    auto current = page();
    current->scrollView()->setZoomScale(current->scrollView()->minimumZoomScale() * 2);
    const Point before = current->imageView->center();
    driver.pan(*current->view(), {0, 150}, 0.1);
    EXPECT_EQ(viewer()->isBeingDismissed(), false);
    EXPECT_EQ(current->imageView->center(), before);
}

// While opening, the thumbnail and the page's picture are both at alpha 0. Halfway through, at
// 0.15 s, the viewer's presented alpha is strictly between 0 and 1, and by 0.3 s everything is
// fully shown.
TEST_F(ImageViewerTest, OpeningFliesThePictureOutOfTheThumbnail) {
    attach(0);
    driver.tap(*thumbnail);
    auto shown = viewer();
    ASSERT_TRUE(shown);
    EXPECT_DOUBLE_EQ(thumbnail->alpha(), 0);
    EXPECT_DOUBLE_EQ(page()->imageView->alpha(), 0) << "only the flying copy shows";
    driver.advance(0.15);
    const double halfway = shown->view()->presentationAlpha();
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 1);
    driver.advance(0.15);
    EXPECT_DOUBLE_EQ(page()->imageView->alpha(), 1);
    EXPECT_DOUBLE_EQ(shown->view()->alpha(), 1);
}

// Closing on the thumbnail's own page hides the page's picture and the thumbnail while a copy in
// the container view animates. After 0.3 s the viewer is gone and the thumbnail is visible again.
TEST_F(ImageViewerTest, ClosingOnTheFirstPageFliesBackIntoTheThumbnail) {
    attach(0);
    open();
    auto shown = viewer();
    auto target = page()->imageView;
    driver.tapBarButtonItem(*shown->closeItem());
    EXPECT_TRUE(target->isHidden());
    EXPECT_DOUBLE_EQ(thumbnail->alpha(), 0);
    // The flying copy ends in the thumbnail's frame.
    std::shared_ptr<ui::ImageView> flying;
    // The last image view among the container's subviews is taken to be the flying copy.
    for (const auto& v : shown->presentationController()->containerView()->subviews()) {
        if (auto image = std::dynamic_pointer_cast<ui::ImageView>(v))
            flying = image;
    }
    ASSERT_TRUE(flying);
    EXPECT_EQ(flying->frame(), Rect::make(20, 200, 120, 120));
    EXPECT_EQ(flying->contentMode(), ui::ContentMode::scaleAspectFill);
    EXPECT_DOUBLE_EQ(flying->alpha(), 1);
    driver.advance(0.3);
    EXPECT_FALSE(viewer());
    EXPECT_DOUBLE_EQ(thumbnail->alpha(), 1);
}

// On a page other than the thumbnail's, there is no transition source view, so the copy fades out
// in place. Once the run loop drains, the viewer has been released and the thumbnail is visible
// again.
TEST_F(ImageViewerTest, ClosingOnAnotherPageFadesAndTheThumbnailReturnsWithTheViewer) {
    attach(0);
    open();
    driver.swipePage(*viewer(), true);
    std::weak_ptr<ImageCarouselViewController> weak = viewer();
    EXPECT_FALSE(viewer()->transitionSourceView());
    driver.tapBarButtonItem(*viewer()->closeItem());
    std::shared_ptr<ui::ImageView> flying;
    for (const auto& v : weak.lock()->presentationController()->containerView()->subviews()) {
        if (auto image = std::dynamic_pointer_cast<ui::ImageView>(v))
            flying = image;
    }
    ASSERT_TRUE(flying);
    EXPECT_DOUBLE_EQ(flying->alpha(), 0) << "fades where it is";
    driver.advance(0.3);
    driver.runUntilIdle();
    EXPECT_TRUE(weak.expired());
    EXPECT_DOUBLE_EQ(thumbnail->alpha(), 1);
}

// The right item's callback receives the index of the page shown when it is tapped, here 1 after
// one swipe.
TEST_F(ImageViewerTest, TheRightItemReportsTheShownPage) {
    std::vector<int> taps;
    attach(0, {ImageViewerOption::rightNavItemTitle("Info",
                                                    [&](int index) { taps.push_back(index); })});
    open();
    driver.swipePage(*viewer(), true);
    auto item = viewer()->navItem()->rightBarButtonItem();
    ASSERT_TRUE(item);
    driver.tapBarButtonItem(*item);
    EXPECT_EQ(taps, std::vector<int>{1});
}

// Appends three sample photos and erases the three synthetic pictures, so the screenshots show
// only real photos.
TEST_F(ImageViewerTest, TheViewerLooksFinished) {
    for (const char* name : {"chelsea.png", "astronaut.png", "rocket.jpg"}) {
        auto photo = graphics::decodeImageFile(testsupport::samplePhoto(name));
        ASSERT_TRUE(photo);
        pictures.push_back(photo.value());
    }
    // The first three entries are the fixture's own pictures, since the loop appended after them.
    pictures.erase(pictures.begin(), pictures.begin() + 3);
    attach(0);
    open();
    ASSERT_TRUE(driver.saveScreenshot(screenshotPath("paging-viewer.png")));
    driver.swipePage(*viewer(), true);
    driver.tapAt({200, 500});
    driver.advance(0.5);
    ASSERT_TRUE(driver.saveScreenshot(screenshotPath("paging-viewer-bars-hidden.png")));
}

} // namespace
