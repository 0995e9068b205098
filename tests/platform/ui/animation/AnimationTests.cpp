// Animations on the manual clock: model values, presentation values, completions.
#include "platform/dispatch/ManualClock.h"
#include "platform/ui/animation/Animation.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

using graphics::Rect;

class AnimationTest : public ::testing::Test {
protected:
    // Time moves only through advance, so every presentation value below sits at an exact point on
    // its curve.
    dispatch::ManualClockScope clock;
    std::shared_ptr<ui::View> view = std::make_shared<ui::View>(Rect::make(0, 0, 100, 100));
    // Each completion's finished flag, in the order the completions ran.
    std::vector<bool> completions;

    // The closure captures this, so it must not run after the fixture is gone.
    ui::AnimationCompletion record() {
        return [this](bool finished) {
            completions.push_back(finished);
        };
    }
};

TEST_F(AnimationTest, ModelChangesAtOncePresentationFollowsTheCurve) {
    // Duration 1.0, no delay, linear curve.
    ui::animate(
        1.0, 0, {ui::AnimationCurve::linear}, [&] { view->setAlpha(0); }, record());
    // The model value changes at once, while the presentation value starts from the old 1 and
    // follows the curve: at 0.25 of 1 s it is 1 − 0.25 = 0.75.
    EXPECT_EQ(view->alpha(), 0);
    EXPECT_DOUBLE_EQ(view->presentationAlpha(), 1);
    clock.advance(0.25);
    EXPECT_DOUBLE_EQ(view->presentationAlpha(), 0.75);
    EXPECT_TRUE(completions.empty());
    // This brings the clock to exactly 1.0, the end, so the completion runs with true.
    clock.advance(0.75);
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_DOUBLE_EQ(view->presentationAlpha(), 0);
    EXPECT_FALSE(view->hasRunningAnimations());
    EXPECT_EQ(ui::runningAnimationCount(), 0);
}

TEST_F(AnimationTest, FramesTransformsAndCentresAnimateTogether) {
    ui::animate(0.5, 0, {ui::AnimationCurve::linear}, [&] {
        // The frame moves from (0,0,100,100) to (100,0,200,100), so the centre goes from (50,50)
        // to (200,50) and the width from 100 to 200; the scale goes from 1 to 3.
        view->setFrame(Rect::make(100, 0, 200, 100));
        view->setTransform(graphics::AffineTransform::scale(3, 3));
    });
    clock.advance(0.25);
    // At 0.25 of 0.5 s, halfway: centre (125,50), width 150 and a scale of 2.
    EXPECT_EQ(view->presentationCenter(), (graphics::Point{125, 50}));
    EXPECT_EQ(view->presentationBounds(), Rect::make(0, 0, 150, 100));
    EXPECT_DOUBLE_EQ(view->presentationTransform().a, 2);
    // The model centre already holds the end value.
    EXPECT_EQ(view->center(), (graphics::Point{200, 50}));
}

TEST_F(AnimationTest, DelayHoldsTheStartAndCompletionWaitsForIt) {
    ui::animate(
        0.5, 1.0, {ui::AnimationCurve::linear},
        [&] {
            view->setCenter({0, 0});
        },
        record());
    // With a 1.0 delay, at 0.9 the presentation still shows the start (50,50).
    clock.advance(0.9);
    EXPECT_EQ(view->presentationCenter(), (graphics::Point{50, 50}));
    clock.advance(0.35);
    // At 1.25, 0.25 into the 0.5 s run, halfway from (50,50) to (0,0).
    EXPECT_EQ(view->presentationCenter(), (graphics::Point{25, 25}));
    EXPECT_TRUE(completions.empty());
    // The run ends at 1.0 + 0.5 = 1.5, and only then does the completion fire.
    clock.advance(0.25);
    EXPECT_EQ(completions, std::vector<bool>{true});
}

TEST_F(AnimationTest, InterruptionStartsFromThePresentationAndUnfinishesTheFirst) {
    std::vector<bool> first, second;
    ui::animate(
        1.0, 0, {ui::AnimationCurve::linear}, [&] { view->setAlpha(0); },
        [&](bool f) { first.push_back(f); });
    // Halfway through, the presentation alpha is 0.5.
    clock.advance(0.5);
    ui::animate(
        1.0, 0, {ui::AnimationCurve::linear}, [&] { view->setAlpha(1); },
        [&](bool f) { second.push_back(f); });
    // The new animation starts from the presentation value 0.5, so at 0.5 s of 1 s towards 1 it
    // reads 0.75.
    EXPECT_DOUBLE_EQ(view->presentationAlpha(), 0.5) << "no jump back to the old start";
    // advance(0) runs pending work without moving time; the first animation's unfinished
    // completion is delivered then.
    clock.advance(0.0);
    EXPECT_EQ(first, std::vector<bool>{false}) << "reported on the next turn";
    clock.advance(0.5);
    EXPECT_DOUBLE_EQ(view->presentationAlpha(), 0.75);
    clock.advance(0.5);
    EXPECT_EQ(second, std::vector<bool>{true});
    // The interrupted completion is reported once only, not again when the second animation ends.
    EXPECT_EQ(first.size(), 1u);
}

TEST_F(AnimationTest, SetterOutsideAnAnimationStopsTheRunningOne) {
    // Overload with no delay or curve.
    ui::animate(
        1.0, [&] { view->setAlpha(0.2); }, record());
    // A setter outside an animation block shows its value at once and ends the running animation,
    // which reports false on the next turn.
    view->setAlpha(0.6);
    EXPECT_DOUBLE_EQ(view->presentationAlpha(), 0.6);
    clock.advance(0);
    EXPECT_EQ(completions, std::vector<bool>{false});
}

TEST_F(AnimationTest, GroupsTakenOverInPartFinishAtTheirEndUnfinished) {
    auto other = std::make_shared<ui::View>();
    ui::animate(
        1.0,
        [&] {
            view->setAlpha(0);
            other->setAlpha(0);
        },
        record());
    // Only the view's alpha is taken over; the group waits for the other view's part, which ends
    // at 1.0, and then reports false because a part was cut short.
    ui::animate(0.2, [&] { view->setAlpha(1); });
    clock.advance(0.5);
    EXPECT_TRUE(completions.empty()) << "the other view is still animating";
    clock.advance(0.5);
    EXPECT_EQ(completions, std::vector<bool>{false});
}

TEST_F(AnimationTest, EmptyAndInstantAnimationsStillComplete) {
    // An empty block still completes, after its 0.3 duration.
    ui::animate(
        0.3, [] {}, record());
    // A zero duration shows the value at once and completes on the next turn, so its true is
    // recorded first.
    ui::animate(
        0, [&] { view->setAlpha(0.5); }, record());
    EXPECT_DOUBLE_EQ(view->presentationAlpha(), 0.5);
    clock.advance(0);
    EXPECT_EQ(completions, std::vector<bool>{true});
    clock.advance(0.3);
    EXPECT_EQ(completions, (std::vector<bool>{true, true}));
}

TEST_F(AnimationTest, PerformWithoutAnimationShowsTheValueAtOnce) {
    ui::animate(
        1.0, [&] { ui::performWithoutAnimation([&] { view->setAlpha(0.3); }); }, record());
    EXPECT_DOUBLE_EQ(view->presentationAlpha(), 0.3);
    EXPECT_FALSE(view->hasRunningAnimations());
}

TEST_F(AnimationTest, DisabledAnimationsChangeAtOnceAndStillComplete) {
    // Animations are read as off when animate is called; turning them back on right after changes
    // nothing for this one.
    ui::setAnimationsEnabled(false);
    ui::animate(
        1.0, [&] { view->setAlpha(0.4); }, record());
    ui::setAnimationsEnabled(true);
    EXPECT_DOUBLE_EQ(view->presentationAlpha(), 0.4);
    // The completion still arrives with true.
    clock.advance(1.0);
    EXPECT_EQ(completions, std::vector<bool>{true});
}

// A completion that holds its own view (a presentation's does) must not keep
// the view alive once the clock that would have ended the animation is gone,
// as when a window closes in the middle of a transition.
TEST(AnimationLifetime, AnAnimationCutOffWithItsClockReleasesItsViews) {
    // Outlives the scope so the test can check the view was freed.
    std::weak_ptr<ui::View> released;
    {
        dispatch::ManualClockScope clock;
        auto view = std::make_shared<ui::View>(Rect::make(0, 0, 100, 100));
        released = view;
        ui::animate(
            1.0, [&] { view->setAlpha(0); }, [view](bool) { view->setAlpha(1); });
        clock.advance(0.5);
        ASSERT_TRUE(view->hasRunningAnimations());
    }
    EXPECT_TRUE(released.expired());
}

TEST(AnimationCurve, EndsMeetAndEasingBends) {
    for (auto curve : {ui::AnimationCurve::linear, ui::AnimationCurve::easeIn,
                       ui::AnimationCurve::easeOut, ui::AnimationCurve::easeInOut}) {
        // Every curve maps 0 to 0 and 1 to 1 within 1e-6; easeIn lags below 0.5 at the midpoint,
        // easeOut runs ahead, and easeInOut passes through it.
        EXPECT_NEAR(ui::curveProgress(curve, 0), 0, 1e-6);
        EXPECT_NEAR(ui::curveProgress(curve, 1), 1, 1e-6);
    }
    EXPECT_LT(ui::curveProgress(ui::AnimationCurve::easeIn, 0.5), 0.5);
    EXPECT_GT(ui::curveProgress(ui::AnimationCurve::easeOut, 0.5), 0.5);
    EXPECT_NEAR(ui::curveProgress(ui::AnimationCurve::easeInOut, 0.5), 0.5, 1e-6);
}

} // namespace
