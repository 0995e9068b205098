// Scroll views: dragging, paging, zooming to a rectangle, insets.
#include "platform/dispatch/ManualClock.h"
#include "platform/ui/views/ActivityIndicatorView.h"
#include "platform/ui/views/ScrollView.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

using graphics::Point;
using graphics::Rect;
using graphics::Size;
using ui::TouchPhase;

// Delegate that counts every scroll, zoom and end-of-deceleration callback and returns whatever
// view a test stores in zoomed as the view to zoom.
struct Recorder : ui::ScrollViewDelegate {
    std::shared_ptr<ui::View> zoomed;
    int scrolls = 0, zooms = 0, settled = 0;
    std::shared_ptr<ui::View> viewForZooming(ui::ScrollView&) override { return zoomed; }
    void scrollViewDidScroll(ui::ScrollView&) override { ++scrolls; }
    void scrollViewDidZoom(ui::ScrollView&) override { ++zooms; }
    void scrollViewDidEndDecelerating(ui::ScrollView&) override { ++settled; }
};

// Fixture with a scroll view the size of the 300 x 400 test window and the recorder as its
// delegate. Members are built in declaration order, so the manual clock scope exists before the
// window and views and outlives them.
class ScrollViewTest : public ::testing::Test {
protected:
    dispatch::ManualClockScope clock;
    std::shared_ptr<ui::Window> window = uitest::makeWindow(300, 400);
    std::shared_ptr<ui::ScrollView> scroll =
        std::make_shared<ui::ScrollView>(Rect::make(0, 0, 300, 400));
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();

    void SetUp() override {
        window->addSubview(scroll);
        scroll->setDelegate(recorder);
    }
};

TEST_F(ScrollViewTest, DraggingScrollsWithinTheContent) {
    // The content is as wide as the view but 1000 tall, so only vertical scrolling has room, up to
    // 1000 - 400 = 600.
    scroll->setContentSize({300, 1000});
    // Moving the finger up 200 points (300 to 100) moves the offset 200 down the content.
    uitest::drag(*window, {150, 300}, {150, 100});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 200}));
    EXPECT_GT(recorder->scrolls, 0);
    // A 340-point drag downwards from offset 200 would reach -140, and the offset stops at 0
    // instead.
    uitest::drag(*window, {150, 50}, {150, 390});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0})) << "clamped at the top";
    uitest::drag(*window, {290, 200}, {10, 200});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0})) << "nothing to scroll sideways";
}

// One paging scenario: dragBy is how far the finger travels left, seconds is how long the second
// half of that travel takes, and expectedOffset is the page the view lands on.
struct PageCase {
    const char* name;
    double dragBy;
    double seconds;
    double expectedOffset;
};

class PagingTest : public ScrollViewTest, public ::testing::WithParamInterface<PageCase> {};

// The finger covers half the distance, waits c.seconds on the manual clock, then covers the rest
// and lifts. The release speed is dragBy / 2 over seconds, for example 30 points in 0.02 s for a
// flick against 30 in 0.5 s for a slow drag.
TEST_P(PagingTest, SettlesOnAPage) {
    const PageCase& c = GetParam();
    // Three 300-point pages, starting on the middle one so the view can turn either way.
    scroll->setContentSize({900, 400});
    scroll->setPagingEnabled(true);
    scroll->setContentOffset({300, 0});
    window->sendTouches(TouchPhase::began, {{1, {150, 200}}});
    window->sendTouches(TouchPhase::moved, {{1, {150 - c.dragBy / 2, 200}}});
    clock.advance(c.seconds);
    window->sendTouches(TouchPhase::moved, {{1, {150 - c.dragBy, 200}}});
    window->sendTouches(TouchPhase::ended, {{1, {150 - c.dragBy, 200}}});
    // The target page is already in contentOffset when the touch ends, before the settling
    // animation has run.
    EXPECT_DOUBLE_EQ(scroll->contentOffset().x, c.expectedOffset);
    clock.advance(ui::ScrollView::animationDuration);
    EXPECT_EQ(recorder->settled, 1);
}

// 60 slow points are under half a page and stay; 200 pass halfway; 60 fast points flick forward;
// -60 fast flick back to 0; 400 fast would pass 600, the last page start (900 - 300), and stop
// there.
INSTANTIATE_TEST_SUITE_P(Drags, PagingTest,
                         ::testing::Values(PageCase{"shortSlowStays", 60, 0.5, 300},
                                           PageCase{"pastHalfway", 200, 0.5, 600},
                                           PageCase{"shortFlickTurns", 60, 0.02, 600},
                                           PageCase{"flickBack", -60, 0.02, 0},
                                           PageCase{"cannotPassTheEnd", 400, 0.02, 600}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollViewTest, ZoomToRectCentresTheRectAtTheFittingScale) {
    // At scale 0.5 the 600 x 800 content exactly fits the view.
    auto content = std::make_shared<ui::View>(Rect::make(0, 0, 600, 800));
    scroll->addSubview(content);
    recorder->zoomed = content;
    scroll->setMinimumZoomScale(0.5);
    scroll->setMaximumZoomScale(3);
    scroll->setZoomScale(0.5);
    EXPECT_EQ(scroll->contentSize(), (Size{300, 400}));
    // Fitting 150 x 200 into 300 x 400 needs scale 2 on both axes. At that scale the rect's centre
    // (275, 400) lands at (550, 800), and less half the view (150, 200) gives offset (400, 600).
    scroll->zoomToRect(Rect::make(200, 300, 150, 200), false);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 2);
    EXPECT_EQ(scroll->contentSize(), (Size{1200, 1600}));
    EXPECT_EQ(scroll->contentOffset(), (Point{400, 600}));
    scroll->setZoomScale(10);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 3) << "clamped to the maximum";
    // Three calls changed the scale (0.5, the rect, the clamped 10), and three zooms were
    // reported.
    EXPECT_EQ(recorder->zooms, 3);
}

TEST_F(ScrollViewTest, AMinimumAboveTheMaximumWins) {
    // A picture smaller than the view fits at a minimum above the default maximum of 1.
    auto content = std::make_shared<ui::View>(Rect::make(0, 0, 100, 50));
    scroll->addSubview(content);
    recorder->zoomed = content;
    scroll->setMinimumZoomScale(3);
    scroll->setZoomScale(3);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 3);
    // Filling the view with a 10 x 10 rect would need scale 30, yet the scale stays at the minimum
    // of 3.
    scroll->zoomToRect(Rect::make(0, 0, 10, 10), false);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 3);
}

TEST_F(ScrollViewTest, AnimatedZoomChangesTheModelAtOnce) {
    auto content = std::make_shared<ui::View>(Rect::make(0, 0, 300, 400));
    scroll->addSubview(content);
    recorder->zoomed = content;
    scroll->setMaximumZoomScale(2);
    // The model scale jumps to 2 at once, while the presentation transform keeps scale 1 until the
    // animation duration passes.
    scroll->setZoomScale(2, true);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 2);
    EXPECT_DOUBLE_EQ(content->presentationTransform().a, 1);
    clock.advance(ui::ScrollView::animationDuration);
    EXPECT_DOUBLE_EQ(content->presentationTransform().a, 2);
}

TEST_F(ScrollViewTest, SafeAreaInsetsAdjustTheContentUnlessTurnedOff) {
    window->setSafeAreaInsets({40, 0, 30, 0});
    scroll->setContentSize({300, 1000});
    EXPECT_EQ(scroll->adjustedContentInset(), (graphics::EdgeInsets{40, 0, 30, 0}));
    // The 30-point bottom inset lets the content scroll past its end: 1000 - 400 + 30 = 630.
    EXPECT_EQ(scroll->maximumContentOffset(), (Point{0, 630}));
    scroll->setContentInsetAdjustmentBehavior(ui::ContentInsetAdjustmentBehavior::never);
    EXPECT_EQ(scroll->adjustedContentInset(), (graphics::EdgeInsets{}));
    EXPECT_EQ(scroll->minimumContentOffset(), (Point{0, 0}));
}

TEST(ActivityIndicator, HidesWhenStopped) {
    // A new spinner is not animating and hides when stopped by default.
    ui::ActivityIndicatorView spinner(ui::ActivityIndicatorStyle::large);
    EXPECT_TRUE(spinner.isHidden());
    EXPECT_EQ(spinner.intrinsicContentSize(), (Size{37, 37}));
    spinner.startAnimating();
    EXPECT_FALSE(spinner.isHidden());
    EXPECT_TRUE(spinner.isAnimating());
    spinner.stopAnimating();
    EXPECT_TRUE(spinner.isHidden());
    // With hidesWhenStopped off, stopping leaves the spinner visible.
    spinner.setHidesWhenStopped(false);
    spinner.startAnimating();
    spinner.stopAnimating();
    EXPECT_FALSE(spinner.isHidden());
}

} // namespace
