// Buttons and sliders: control events from touches, with the event's phases.
#include "platform/dispatch/ManualClock.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/gestures/TapGestureRecognizer.h"
#include "platform/ui/gestures/Touch.h"
#include "platform/ui/views/Label.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

using graphics::Rect;
using ui::TouchPhase;

// Each control test gets a manual clock scope and a 300 × 300 window.
class ControlTest : public ::testing::Test {
protected:
    dispatch::ManualClockScope clock;
    std::shared_ptr<ui::Window> window = uitest::makeWindow(300, 300);
};

// A place to lift the finger and the single control-event bit that lift should send.
struct ButtonCase {
    const char* name;
    graphics::Point release;
    unsigned expected;
};

class ButtonTouchTest : public ControlTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonTouchTest, LiftingInsideOrFarAwaySendsTheMatchingEvent) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::system, Rect::make(50, 50, 100, 40));
    window->addSubview(button);
    unsigned seen = 0;
    // Control events are bit flags; each action ORs in its own bit, captured by value from the
    // loop, so seen records which events fired.
    for (unsigned event : {ui::touchDown, ui::touchUpInside, ui::touchUpOutside}) {
        button->addAction(event, [&seen, event, &button](ui::Control& sender, const ui::Event* e) {
            EXPECT_EQ(&sender, button.get());
            EXPECT_NE(e, nullptr);
            seen |= event;
        });
    }
    // (60, 60) is inside the button, which spans 50 to 150 across and 50 to 90 down.
    window->sendTouches(TouchPhase::began, {{1, {60, 60}}});
    EXPECT_TRUE(button->isHighlighted());
    // "withinSlop" lifts at x 200, 50 points past the right edge, and still counts as inside;
    // "outside" lifts at (290, 290) and sends touchUpOutside.
    window->sendTouches(TouchPhase::moved, {{1, GetParam().release}});
    window->sendTouches(TouchPhase::ended, {{1, GetParam().release}});
    EXPECT_EQ(seen, ui::touchDown | GetParam().expected);
    EXPECT_FALSE(button->isHighlighted());
}

INSTANTIATE_TEST_SUITE_P(Releases, ButtonTouchTest,
                         ::testing::Values(ButtonCase{"inside", {100, 70}, ui::touchUpInside},
                                           ButtonCase{"withinSlop", {200, 70}, ui::touchUpInside},
                                           ButtonCase{"outside", {290, 290}, ui::touchUpOutside}),
                         [](const auto& info) { return std::string(info.param.name); });

// A disabled button does not take the touch: hit-testing lands on the window and no tap is
// counted. After it is enabled again, the same tap fires.
TEST_F(ControlTest, DisabledButtonLetsTouchesThrough) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::custom, Rect::make(0, 0, 100, 40));
    window->addSubview(button);
    int taps = 0;
    button->addAction(ui::touchUpInside, [&](ui::Control&, const ui::Event*) { ++taps; });
    button->setEnabled(false);
    uitest::tap(*window, {10, 10});
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(window->hitTest({10, 10}, nullptr), window);
    button->setEnabled(true);
    uitest::tap(*window, {10, 10});
    EXPECT_EQ(taps, 1);
}

// A tap on the button goes only to the button, while a tap on empty window goes to the window's
// tap recognizer, so each counter ends at 1.
TEST_F(ControlTest, ButtonKeepsItsTapFromATapRecognizerBehindIt) {
    int viewTaps = 0, buttonTaps = 0;
    window->addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>([&](ui::GestureRecognizer&) { ++viewTaps; }));
    auto button = std::make_shared<ui::Button>(ui::ButtonType::custom, Rect::make(0, 0, 100, 40));
    window->addSubview(button);
    button->addAction(ui::touchUpInside, [&](ui::Control&, const ui::Event*) { ++buttonTaps; });
    uitest::tap(*window, {10, 10});
    uitest::tap(*window, {200, 200});
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_EQ(viewTaps, 1);
}

// Titles and colours set only for the normal state are used for the other states too. currentTitle
// and the label follow the highlighted state, and a fresh button has no title at all.
TEST_F(ControlTest, ButtonTitlesFallBackToTheNormalState) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::custom);
    button->setTitle("SAVE");
    button->setTitle("…", ui::highlighted);
    button->setTitleColor(graphics::Color::black());
    EXPECT_EQ(button->title(ui::disabled), "SAVE");
    EXPECT_EQ(button->title(ui::highlighted), "…");
    EXPECT_EQ(button->titleColor(ui::selected), graphics::Color::black());
    EXPECT_EQ(button->currentTitle(), "SAVE");
    button->setHighlighted(true);
    EXPECT_EQ(button->titleLabel()->text(), "…");
    EXPECT_FALSE(std::make_shared<ui::Button>()->title().has_value());
}

TEST_F(ControlTest, SliderSendsValueChangedWithTheTouchPhases) {
    auto slider = std::make_shared<ui::Slider>(Rect::make(20, 100, 228, 31));
    slider->setMinimumValue(-1);
    slider->setMaximumValue(1);
    // The range is -1 to 1, and value 0 puts the thumb in the middle of the track.
    slider->setValue(0);
    window->addSubview(slider);
    std::vector<std::pair<TouchPhase, double>> events;
    slider->addAction(ui::valueChanged, [&](ui::Control& sender, const ui::Event* event) {
        ASSERT_NE(event, nullptr);
        ASSERT_FALSE(event->allTouches().empty());
        events.push_back(
            {event->allTouches().front()->phase(), static_cast<ui::Slider&>(sender).value()});
    });
    // The thumb's centre: the track travel is 200 points, value 0 sits in the middle.
    const graphics::Point thumb = slider->convert(slider->thumbRect().center(), nullptr);
    // x is 20 + 228 / 2 and y is 100 + 31 / 2, in window coordinates.
    EXPECT_EQ(thumb, (graphics::Point{134, 115.5}));
    window->sendTouches(TouchPhase::began, {{1, thumb}});
    // 50 points across a 200-point travel covers a quarter of the range of 2, so the value goes
    // from 0 to 0.5. The 30-point vertical drift is ignored.
    window->sendTouches(TouchPhase::moved, {{1, {thumb.x + 50, thumb.y + 30}}});
    // 500 points would pass the end of the track, so the value stops at the maximum of 1.
    window->sendTouches(TouchPhase::moved, {{1, {thumb.x + 500, thumb.y}}});
    window->sendTouches(TouchPhase::ended, {{1, {thumb.x + 500, thumb.y}}});
    // Touching the thumb sends no event; only the two moves and the lift do.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].first, TouchPhase::moved);
    EXPECT_DOUBLE_EQ(events[0].second, 0.5);
    EXPECT_EQ(events[1].first, TouchPhase::moved);
    EXPECT_DOUBLE_EQ(events[1].second, 1) << "clamped at the maximum";
    EXPECT_EQ(events[2].first, TouchPhase::ended);
    EXPECT_DOUBLE_EQ(slider->value(), 1);
}

// Neither setValue from code nor a drag that starts away from the thumb sends valueChanged.
// setValue(5) is clamped to the maximum of 1.
TEST_F(ControlTest, SliderIgnoresTouchesAwayFromTheThumbAndCodeChanges) {
    auto slider = std::make_shared<ui::Slider>(Rect::make(20, 100, 228, 31));
    window->addSubview(slider);
    int changes = 0;
    slider->addAction(ui::valueChanged, [&](ui::Control&, const ui::Event*) { ++changes; });
    slider->setValue(0.7);
    uitest::drag(*window, {230, 115}, {100, 115});
    EXPECT_EQ(changes, 0);
    EXPECT_DOUBLE_EQ(slider->value(), 0.7);
    slider->setValue(5);
    EXPECT_DOUBLE_EQ(slider->value(), 1);
}

} // namespace
