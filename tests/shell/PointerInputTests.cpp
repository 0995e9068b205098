/*
 * Checks how PointerInput turns desktop pointer events into window input. Wheel notches scroll the
 * scroll view under the pointer, and pinch notches become one synthesized pinch that ends after an
 * idle pause. A held button acts as a single touch, and a file dropped with no picker goes to
 * onDroppedElsewhere. SetUp makes the window key and lays it out before any input is sent.
 */
#include "platform/dispatch/ManualClock.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/gestures/PinchGestureRecognizer.h"
#include "platform/ui/views/ScrollView.h"
#include "shell/PointerInput.h"

#include <gtest/gtest.h>

namespace {

using graphics::Point;
using graphics::Rect;

// A key window holding a 390 x 400 scroll view over 1000 points of content, and below
// it a view that recognises pinches.
class PointerInputTest : public testing::Test {
protected:
    // The scroll view covers the top 400 points and the pinch area the rest, so y 200 hits the
    // scroll view and y 600 the pinch area.
    void SetUp() override {
        scroll->setContentSize({390, 1000});
        window->addSubview(scroll);
        pinchArea->setBackgroundColor(graphics::Color::white());
        window->addSubview(pinchArea);
        // Records state and cumulative scale on every firing of the recognizer.
        pinch->addAction([this](ui::GestureRecognizer& recognizer) {
            states.push_back(recognizer.state());
            scales.push_back(pinch->scale());
        });
        pinchArea->addGestureRecognizer(pinch);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }

    dispatch::ManualClockScope clock;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(Rect::make(0, 0, 390, 844));
    std::shared_ptr<ui::ScrollView> scroll =
        std::make_shared<ui::ScrollView>(Rect::make(0, 0, 390, 400));
    std::shared_ptr<ui::View> pinchArea = std::make_shared<ui::View>(Rect::make(0, 400, 390, 444));
    std::shared_ptr<ui::PinchGestureRecognizer> pinch =
        std::make_shared<ui::PinchGestureRecognizer>();
    std::vector<ui::GestureState> states;
    std::vector<double> scales;
    PointerInput input;
};

TEST_F(PointerInputTest, TheWheelScrollsTheViewUnderThePointerWithinItsContent) {
    // Each notch moves the offset 40 points, positive towards the end. wheel reports whether the
    // offset changed, so turning against a limit already reached gives false.
    const struct {
        double notchesDown;
        bool moved;
        double offset;
    } turns[] = {
        {2, true, 80},   // towards the person: the content goes up
        {-1, true, 40},  // and back
        {-5, true, 0},   // not past the top
        {-1, false, 0},  // nothing left to scroll
        {20, true, 600}, // not past the end (1000 - 400)
    };
    for (const auto& turn : turns) {
        EXPECT_EQ(input.wheel({195, 200}, 0, turn.notchesDown), turn.moved) << turn.notchesDown;
        EXPECT_EQ(scroll->contentOffset().y, turn.offset) << turn.notchesDown;
    }
    EXPECT_FALSE(input.wheel({195, 600}, 0, 1)) << "no scroll view under the pointer";
}

TEST_F(PointerInputTest, CtrlWheelNotchesAreOnePinchLiftedWhenTheyStop) {
    for (int notch = 0; notch < 3; ++notch) {
        // Each notch multiplies the scale by 1 + pinchStepPerNotch, and 0.05 s gaps keep the
        // notches one gesture.
        input.pinch({195, 600}, 1 + PointerInput::pinchStepPerNotch);
        clock.advance(0.05);
        EXPECT_FALSE(input.finishIdlePinch()) << "notches still coming";
    }
    clock.advance(PointerInput::pinchIdleSeconds);
    EXPECT_TRUE(input.finishIdlePinch());
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.front(), ui::GestureState::began);
    EXPECT_EQ(states.back(), ui::GestureState::ended);
    // The three notches compound, so 1.1 cubed implies a step of 0.1.
    EXPECT_NEAR(scales.back(), 1.1 * 1.1 * 1.1, 1e-9);
    // Finishing the pinch leaves no synthesized touch behind.
    EXPECT_TRUE(window->activeTouches().empty());
}

TEST_F(PointerInputTest, AHeldButtonIsOneFingerUntilReleased) {
    input.press({195, 600});
    EXPECT_TRUE(input.isPressed());
    EXPECT_EQ(window->activeTouches().size(), 1u);
    // A second press while one is held adds no touch.
    input.press({10, 10});
    EXPECT_EQ(window->activeTouches().size(), 1u) << "one mouse, one finger";
    input.release({195, 610});
    EXPECT_TRUE(window->activeTouches().empty());
}

TEST_F(PointerInputTest, AFileDroppedWithoutAPickerTakesTheShareRoad) {
    std::vector<std::filesystem::path> handed;
    input.onDroppedElsewhere = [&](const std::filesystem::path& file) {
        handed.push_back(file);
    };
    // With no picker open, drop hands the path to onDroppedElsewhere and reports the file taken.
    EXPECT_TRUE(input.drop("/pictures/cat.png"));
    EXPECT_EQ(handed, std::vector<std::filesystem::path>{"/pictures/cat.png"});
    EXPECT_FALSE(input.escape()) << "nothing pushed to go back from";
}

} // namespace
