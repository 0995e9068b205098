// Gesture recognizers' state machines, driven by touches on a manual clock.
#include "platform/dispatch/ManualClock.h"
#include "platform/ui/gestures/LongPressGestureRecognizer.h"
#include "platform/ui/gestures/PanGestureRecognizer.h"
#include "platform/ui/gestures/PinchGestureRecognizer.h"
#include "platform/ui/gestures/TapGestureRecognizer.h"
#include "platform/ui/views/ImageView.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

using graphics::Point;
using graphics::Rect;
using ui::GestureState;
using ui::TouchPhase;

// The target covers 50..250 on both axes of a 300x300 window, so the touches near (100, 100) used
// by the tests land inside it. Time moves only when a test advances the clock.
class GestureTest : public ::testing::Test {
protected:
    dispatch::ManualClockScope clock;
    std::shared_ptr<ui::Window> window = uitest::makeWindow(300, 300);
    std::shared_ptr<ui::View> target = std::make_shared<ui::View>(Rect::make(50, 50, 200, 200));

    void SetUp() override { window->addSubview(target); }

    // Each call of the action appends the recognizer's state at that moment, so log holds the
    // sequence of reported transitions. The lambda captures log by reference, which ties the log
    // to the recognizer attached to the fixture's target.
    template <class R> std::shared_ptr<R> attach(std::vector<GestureState>& log) {
        auto recognizer =
            std::make_shared<R>([&log](ui::GestureRecognizer& r) { log.push_back(r.state()); });
        target->addGestureRecognizer(recognizer);
        return recognizer;
    }
};

struct TapCase {
    const char* name;
    int taps;
    int fingers;
};

class TapTest : public GestureTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTest, RecognizesTheRequiredTapsAndFingersOnly) {
    const TapCase c = GetParam();
    std::vector<GestureState> log;
    auto tap = attach<ui::TapGestureRecognizer>(log);
    tap->setNumberOfTapsRequired(c.taps);
    tap->setNumberOfTouchesRequired(c.fingers);
    // Each round puts fingers with ids 1, 2, … down 20 points apart and lifts them, then waits 0.1
    // s. Nothing is reported while the fingers are down.
    for (int t = 0; t < c.taps; ++t) {
        std::vector<ui::TouchPoint> fingers;
        for (int f = 0; f < c.fingers; ++f)
            fingers.push_back({f + 1, {100.0 + f * 20, 100}});
        window->sendTouches(TouchPhase::began, fingers);
        EXPECT_TRUE(log.empty());
        window->sendTouches(TouchPhase::ended, fingers);
        clock.advance(0.1);
    }
    // Only the final tap reports, and it reports exactly once, with ended.
    EXPECT_EQ(log, std::vector<GestureState>{GestureState::ended});
    EXPECT_EQ(tap->state(), GestureState::possible) << "resets once its touches lifted";

    // One tap fewer, or the wrong number of fingers, never recognizes.
    log.clear();
    // Three fingers and a single tap match none of the cases: single and double need one finger,
    // twoFinger needs two, and double also needs a second tap. Advancing by 1 s lets any pending
    // wait run out without firing.
    window->sendTouches(TouchPhase::began, {{9, {100, 100}}, {10, {130, 100}}, {11, {160, 100}}});
    window->sendTouches(TouchPhase::ended, {{9, {100, 100}}, {10, {130, 100}}, {11, {160, 100}}});
    clock.advance(1);
    EXPECT_TRUE(log.empty());
}

// The third argument uses each case's name as the test name's suffix.
INSTANTIATE_TEST_SUITE_P(Kinds, TapTest,
                         ::testing::Values(TapCase{"single", 1, 1}, TapCase{"double", 2, 1},
                                           TapCase{"twoFinger", 1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GestureTest, TapFailsWhenTheFingerWanders) {
    std::vector<GestureState> log;
    attach<ui::TapGestureRecognizer>(log);
    // The 40-point move during the touch makes the tap fail, and a failed tap is never logged.
    uitest::drag(*window, {100, 100}, {100, 140});
    EXPECT_TRUE(log.empty());
}

class SingleAndDoubleTapTest : public GestureTest {
protected:
    std::vector<GestureState> singles, doubles;
    std::shared_ptr<ui::TapGestureRecognizer> single, twice;

    void SetUp() override {
        GestureTest::SetUp();
        single = attach<ui::TapGestureRecognizer>(singles);
        twice = attach<ui::TapGestureRecognizer>(doubles);
        twice->setNumberOfTapsRequired(2);
        // The single tap may succeed only after the double tap has failed, which delays it by the
        // tap interval.
        single->requireToFail(twice);
    }
};

TEST_F(SingleAndDoubleTapTest, SingleTapWaitsForTheDoubleTapToFail) {
    uitest::tap(*window, {100, 100});
    EXPECT_TRUE(singles.empty()) << "still waiting for a second tap";
    // Once the interval has passed without a second tap, the double tap fails and the single tap
    // is released. Both recognizers are then back to possible.
    clock.advance(ui::TapGestureRecognizer::maximumTapInterval + 0.01);
    EXPECT_EQ(singles, std::vector<GestureState>{GestureState::ended});
    EXPECT_TRUE(doubles.empty());
    EXPECT_EQ(single->state(), GestureState::possible);
    EXPECT_EQ(twice->state(), GestureState::possible);
}

TEST_F(SingleAndDoubleTapTest, DoubleTapWinsAndTheSingleTapFails) {
    uitest::tap(*window, {100, 100});
    clock.advance(0.2);
    // The second tap comes 0.2 s later and 2 points away, yet it still counts toward the double
    // tap.
    uitest::tap(*window, {102, 101});
    EXPECT_EQ(doubles, std::vector<GestureState>{GestureState::ended});
    // After the double tap wins, the single tap fails instead of firing late, even when given a
    // full second.
    clock.advance(1);
    EXPECT_TRUE(singles.empty());

    // Both are ready for the next gesture.
    uitest::tap(*window, {100, 100});
    clock.advance(1);
    EXPECT_EQ(singles, std::vector<GestureState>{GestureState::ended});
}

struct PressCase {
    const char* name;
    double hold;
    std::vector<GestureState> expected;
};

class LongPressTest : public GestureTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(LongPressTest, BeginsOnlyAfterTheMinimumDuration) {
    const PressCase& c = GetParam();
    std::vector<GestureState> log;
    auto press = attach<ui::LongPressGestureRecognizer>(log);
    press->setMinimumPressDuration(0.5);
    window->sendTouches(TouchPhase::began, {{1, {100, 100}}});
    // The hold runs between touch down and the 3-point move. At 0.49 s the press fails at lift; at
    // 0.5 s it has already begun.
    clock.advance(c.hold);
    window->sendTouches(TouchPhase::moved, {{1, {103, 100}}});
    window->sendTouches(TouchPhase::ended, {{1, {103, 100}}});
    EXPECT_EQ(log, c.expected);
    EXPECT_EQ(press->state(), GestureState::possible);
    clock.advance(1);
    EXPECT_EQ(log, c.expected) << "no late firing after the finger lifted";
}

// For "over", began comes from the timer, changed from the 3-point move, and ended from the lift.
INSTANTIATE_TEST_SUITE_P(Durations, LongPressTest,
                         ::testing::Values(PressCase{"under", 0.49, {}},
                                           PressCase{"over",
                                                     0.5,
                                                     {GestureState::began, GestureState::changed,
                                                      GestureState::ended}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GestureTest, LongPressFailsWhenTheFingerMovesTooFarEarly) {
    std::vector<GestureState> log;
    attach<ui::LongPressGestureRecognizer>(log);
    window->sendTouches(TouchPhase::began, {{1, {100, 100}}});
    clock.advance(0.2);
    // The press has not begun after 0.2 s, and a 30-point move before it begins makes it fail. It
    // stays silent for good.
    window->sendTouches(TouchPhase::moved, {{1, {100, 130}}});
    clock.advance(1);
    window->sendTouches(TouchPhase::ended, {{1, {100, 130}}});
    EXPECT_TRUE(log.empty());
}

TEST_F(GestureTest, PanReportsTranslationAndVelocity) {
    std::vector<Point> translations;
    std::vector<GestureState> log;
    auto pan = std::make_shared<ui::PanGestureRecognizer>([&](ui::GestureRecognizer& r) {
        auto& p = static_cast<ui::PanGestureRecognizer&>(r);
        log.push_back(p.state());
        translations.push_back(p.translation(target.get()));
    });
    target->addGestureRecognizer(pan);
    window->sendTouches(TouchPhase::began, {{1, {100, 100}}});
    window->sendTouches(TouchPhase::moved, {{1, {104, 100}}});
    // A 4-point move is not enough for the pan to begin.
    EXPECT_TRUE(log.empty()) << "within the hysteresis";
    clock.advance(0.1);
    window->sendTouches(TouchPhase::moved, {{1, {130, 120}}});
    // The velocity comes from the last move: from (104, 100) to (130, 120) is (26, 20) over 0.1 s,
    // which gives (260, 200) points per second.
    EXPECT_NEAR(pan->velocity(nullptr).x, 260, 1e-6);
    EXPECT_NEAR(pan->velocity(nullptr).y, 200, 1e-6);
    // Resetting the translation makes the next change report movement from (130, 120). The move to
    // (140, 125) gives (10, 5), while the first report gave (30, 20) from the touch-down point.
    pan->setTranslation({0, 0}, target.get());
    clock.advance(0.1);
    window->sendTouches(TouchPhase::moved, {{1, {140, 125}}});
    window->sendTouches(TouchPhase::ended, {{1, {140, 125}}});
    EXPECT_EQ(log, (std::vector<GestureState>{GestureState::began, GestureState::changed,
                                              GestureState::ended}));
    EXPECT_EQ(translations[0], (Point{30, 20}));
    EXPECT_EQ(translations[1], (Point{10, 5}));
}

TEST_F(GestureTest, PinchScaleGrowsAndRestartsFromOne) {
    std::vector<double> scales;
    auto pinch = std::make_shared<ui::PinchGestureRecognizer>([&](ui::GestureRecognizer& r) {
        scales.push_back(static_cast<ui::PinchGestureRecognizer&>(r).scale());
    });
    target->addGestureRecognizer(pinch);
    window->sendTouches(TouchPhase::began, {{1, {140, 150}}, {2, {160, 150}}});
    window->sendTouches(TouchPhase::moved, {{1, {130, 150}}, {2, {170, 150}}});
    ASSERT_EQ(pinch->state(), GestureState::began);
    // The fingers start 20 points apart and move to 40 apart, so the scale is 40 / 20 = 2.
    EXPECT_DOUBLE_EQ(pinch->scale(), 2);
    // Setting the scale to 1 makes the current 40-point spread the new baseline, so 60 points
    // apart reads 60 / 40 = 1.5.
    pinch->setScale(1);
    window->sendTouches(TouchPhase::moved, {{1, {120, 150}}, {2, {180, 150}}});
    EXPECT_DOUBLE_EQ(pinch->scale(), 1.5);
    window->sendTouches(TouchPhase::ended, {{1, {120, 150}}, {2, {180, 150}}});
    // Three reports: began, changed and ended. After the end the recognizer is back to possible
    // and its scale to 1.
    EXPECT_EQ(scales.size(), 3u);
    EXPECT_EQ(pinch->state(), GestureState::possible);
    EXPECT_DOUBLE_EQ(pinch->scale(), 1);
}

TEST_F(GestureTest, RecognizerOnAnImageViewNeedsInteractionEnabled) {
    auto image = std::make_shared<ui::ImageView>();
    image->setFrame(Rect::make(0, 0, 40, 40));
    window->addSubview(image);
    int fired = 0;
    image->addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>([&](ui::GestureRecognizer&) { ++fired; }));
    uitest::tap(*window, {20, 20});
    // The tap does not fire while the image view's user interaction is off. Enabling it lets the
    // same tap through.
    EXPECT_EQ(fired, 0);
    image->setUserInteractionEnabled(true);
    uitest::tap(*window, {20, 20});
    EXPECT_EQ(fired, 1);
}

// Records which touch callbacks reach the view, in order, so the test can tell a cancelled touch
// from one that ended.
struct TouchLog : ui::View {
    std::vector<std::string> calls;
    void touchesBegan(const ui::Touches&, const ui::Event&) override { calls.push_back("began"); }
    void touchesMoved(const ui::Touches&, const ui::Event&) override { calls.push_back("moved"); }
    void touchesEnded(const ui::Touches&, const ui::Event&) override { calls.push_back("ended"); }
    void touchesCancelled(const ui::Touches&, const ui::Event&) override {
        calls.push_back("cancelled");
    }
};

TEST_F(GestureTest, RecognitionCancelsTheTouchesInTheView) {
    auto logView = std::make_shared<TouchLog>();
    logView->setFrame(Rect::make(0, 0, 300, 300));
    window->addSubview(logView);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    logView->addGestureRecognizer(tap);
    uitest::tap(*window, {20, 20});
    // By default, recognizing the tap turns the view's pending end into a cancel.
    EXPECT_EQ(logView->calls, (std::vector<std::string>{"began", "cancelled"}));

    logView->calls.clear();
    // With cancelling off, the view receives its normal end even though the tap was recognized.
    tap->setCancelsTouchesInView(false);
    uitest::tap(*window, {20, 20});
    EXPECT_EQ(logView->calls, (std::vector<std::string>{"began", "ended"}));
}

// gestureRecognizerShouldBegin returns allow, so the test can refuse the pan and then permit it on
// the same recognizer.
struct Refuser : ui::GestureRecognizerDelegate {
    bool allow = false;
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer&) override { return allow; }
};

TEST_F(GestureTest, DelegateCanStopARecognizerFromBeginning) {
    std::vector<GestureState> log;
    auto pan = attach<ui::PanGestureRecognizer>(log);
    auto refuser = std::make_shared<Refuser>();
    pan->setDelegate(refuser);
    uitest::drag(*window, {100, 100}, {200, 100});
    EXPECT_TRUE(log.empty());
    // The refused pan logs nothing and returns to possible, ready for the next drag.
    EXPECT_EQ(pan->state(), GestureState::possible);
    refuser->allow = true;
    uitest::drag(*window, {100, 100}, {200, 100});
    EXPECT_EQ(log.front(), GestureState::began);
    EXPECT_EQ(log.back(), GestureState::ended);
}

TEST_F(GestureTest, OneRecognizerWinsSharedTouches) {
    std::vector<GestureState> pans, presses;
    attach<ui::PanGestureRecognizer>(pans);
    attach<ui::LongPressGestureRecognizer>(presses);
    // The drag's movement lets the pan win the shared touches. The long press stays silent even
    // after a further second.
    uitest::drag(*window, {100, 100}, {200, 100});
    clock.advance(1);
    EXPECT_FALSE(pans.empty());
    EXPECT_TRUE(presses.empty());
}

} // namespace
