// The pinch action of image views: it only ever zooms in.
#include "platform/dispatch/ManualClock.h"
#include "platform/ui/gestures/PinchGestureRecognizer.h"
#include "platform/ui/views/ImageView.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

using graphics::AffineTransform;
using graphics::Rect;
using ui::TouchPhase;

struct ZoomCase {
    const char* name;
    double startScale;
    // Finger distance at the start and after each move (fingers start 20 apart).
    std::vector<double> distances;
    double expectedScale;
};

class StartZoomingTest : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(StartZoomingTest, NeverSetsAScaleOfOneOrLess) {
    const ZoomCase& c = GetParam();
    dispatch::ManualClockScope clock;
    auto window = uitest::makeWindow(300, 300);
    auto image = std::make_shared<ui::ImageView>();
    image->setFrame(Rect::make(100, 100, 100, 100));
    image->setUserInteractionEnabled(true);
    // The start scale is in place before any touch, so each case begins already zoomed or at
    // natural size.
    image->setTransform(AffineTransform::scale(c.startScale, c.startScale));
    window->addSubview(image);
    std::vector<double> appliedScales;
    auto pinch = std::make_shared<ui::PinchGestureRecognizer>();
    pinch->addAction([&](ui::GestureRecognizer& r) {
        image->startZooming(static_cast<ui::PinchGestureRecognizer&>(r));
        appliedScales.push_back(image->transform().xScale());
    });
    image->addGestureRecognizer(pinch);
    // The fingers start 20 apart on y 150, centred at x 150 inside the image; each move keeps that
    // centre and sets the gap to d.
    window->sendTouches(TouchPhase::began, {{1, {140, 150}}, {2, {160, 150}}});
    for (double d : c.distances)
        window->sendTouches(TouchPhase::moved, {{1, {150 - d / 2, 150}}, {2, {150 + d / 2, 150}}});
    window->sendTouches(TouchPhase::ended, {{1, {140, 150}}, {2, {160, 150}}});
    EXPECT_NEAR(image->transform().xScale(), c.expectedScale, 1e-9);
    EXPECT_NEAR(image->transform().yScale(), c.expectedScale, 1e-9);
    // A scale equal to the start means the update was refused; any other scale must be above 1.
    for (double s : appliedScales) {
        if (s != c.startScale) {
            EXPECT_GT(s, 1);
        }
    }
}

// Each expected scale is the start scale times the last gap over 20 that keeps the result above 1:
// 3 at gap 15 gives 2.25, while 1.2 at gap 10 would give 0.6 and is refused.
INSTANTIATE_TEST_SUITE_P(
    Pinches, StartZoomingTest,
    ::testing::Values(ZoomCase{"pinchInAtNaturalSize", 1, {15, 10}, 1},
                      ZoomCase{"spreadZoomsAndResets", 1, {30, 40}, 2},
                      // 2x, then pinching back would reach 1 and then 0.5: the 2x stays.
                      ZoomCase{"spreadThenPinchStaysAboveOne", 1, {40, 20, 10}, 2},
                      ZoomCase{"zoomedViewShrinksWhileAboveOne", 3, {15}, 2.25},
                      ZoomCase{"zoomedViewNeverReachesOne", 1.2, {10}, 1.2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StartZooming, RecognizerWithoutAViewChangesNothing) {
    ui::ImageView image;
    ui::PinchGestureRecognizer pinch;
    // The recognizer was never added to a view, so the call must leave the transform at identity.
    image.startZooming(pinch);
    EXPECT_TRUE(image.transform().isIdentity());
}

} // namespace
