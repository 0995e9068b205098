/*
 * Turns desktop pointer, wheel, key and drop events into touches and scrolls on the current key
 * window. Two pieces of state carry across calls. `m_pressed` pairs each began with one ended.
 * `m_pinch` holds a two-finger gesture open from its first notch until `finishIdlePinch` finds
 * `pinchIdleSeconds` without one. Every entry point looks the key window up afresh and does
 * nothing when there is none.
 */
#include "shell/PointerInput.h"

#include "platform/components/picker/ImagePickerController.h"
#include "platform/dispatch/Clock.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/driver/Driver.h"
#include "platform/ui/views/ScrollView.h"
#include "shell/VisibleScreens.h"

#include <algorithm>

namespace {

// The mouse finger and the two pinch fingers have distinct identifiers, so a pinch never reuses
// the touch of a held button.
constexpr int mouseFinger = 1;
constexpr int pinchFingerOne = 2;
constexpr int pinchFingerTwo = 3;
constexpr double pinchStartHalfDistance = 60;

std::shared_ptr<ui::Window> keyWindow() {
    return ui::Window::keyWindow();
}

// Two fingers level with `centre`: for a centre of (100, 200) and a half distance of 60 they sit
// at (40, 200) and (160, 200).
std::vector<ui::TouchPoint> pinchFingers(graphics::Point centre, double halfDistance) {
    return {{pinchFingerOne, {centre.x - halfDistance, centre.y}},
            {pinchFingerTwo, {centre.x + halfDistance, centre.y}}};
}

// The innermost scroll view under `point` that can move along the wheel's way.
std::shared_ptr<ui::ScrollView> scrollViewUnder(ui::Window& window, graphics::Point point,
                                                double right, double down) {
    // Starts at the hit view and climbs through superviews, so the innermost scroll view wins. One
    // already at its limit in the wheel's direction is passed over, and the wheel reaches the view
    // that contains it.
    for (auto view = window.hitTest(point, nullptr); view; view = view->superview()) {
        auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(view);
        if (!scroll || !scroll->isScrollEnabled())
            continue;
        const auto low = scroll->minimumContentOffset();
        const auto high = scroll->maximumContentOffset();
        const auto at = scroll->contentOffset();
        const bool canMoveDown = (down > 0 && at.y < high.y) || (down < 0 && at.y > low.y);
        const bool canMoveRight = (right > 0 && at.x < high.x) || (right < 0 && at.x > low.x);
        if (canMoveDown || canMoveRight)
            return scroll;
    }
    return nullptr;
}

} // namespace

void PointerInput::press(graphics::Point point) {
    auto window = keyWindow();
    // A second press before a release is ignored, so each began touch is matched by exactly one
    // ended touch.
    if (!window || m_pressed)
        return;
    m_pressed = true;
    window->sendTouches(ui::TouchPhase::began, {{mouseFinger, point}});
}

void PointerInput::move(graphics::Point point) {
    auto window = keyWindow();
    if (window && m_pressed)
        window->sendTouches(ui::TouchPhase::moved, {{mouseFinger, point}});
}

void PointerInput::release(graphics::Point point) {
    auto window = keyWindow();
    // A release with no press on record sends nothing.
    if (!window || !m_pressed)
        return;
    m_pressed = false;
    window->sendTouches(ui::TouchPhase::ended, {{mouseFinger, point}});
}

bool PointerInput::wheel(graphics::Point point, double notchesRight, double notchesDown) {
    auto window = keyWindow();
    if (!window)
        return false;
    // Lays the window out first, so the hit test and the offset limits match what is on screen.
    window->layoutIfNeeded();
    auto scroll = scrollViewUnder(*window, point, notchesRight, notchesDown);
    if (!scroll)
        return false;
    const auto low = scroll->minimumContentOffset();
    const auto high = scroll->maximumContentOffset();
    const auto at = scroll->contentOffset();
    // For example, an offset of 100, 1.5 notches down and a maximum of 130 give 100 + 60 = 160,
    // clamped to 130.
    scroll->setContentOffset({std::clamp(at.x + notchesRight * pointsPerNotch, low.x, high.x),
                              std::clamp(at.y + notchesDown * pointsPerNotch, low.y, high.y)});
    return true;
}

void PointerInput::pinch(graphics::Point point, double factor) {
    auto window = keyWindow();
    // A factor of zero or less is ignored and does not start a pinch.
    if (!window || factor <= 0)
        return;
    // The first notch puts both fingers down 120 points apart. The centre stays where the pinch
    // began; later points are not used until the pinch is lifted.
    if (!m_pinch) {
        m_pinch = Pinch{point, pinchStartHalfDistance, dispatch::now()};
        window->sendTouches(ui::TouchPhase::began, pinchFingers(point, pinchStartHalfDistance));
    }
    // Each notch scales the spread: 60 × 1.1 gives 66. The half distance is kept between 4 and
    // 2000 points.
    m_pinch->halfDistance = std::clamp(m_pinch->halfDistance * factor, 4.0, 2000.0);
    m_pinch->lastNotch = dispatch::now();
    window->sendTouches(ui::TouchPhase::moved,
                        pinchFingers(m_pinch->centre, m_pinch->halfDistance));
}

bool PointerInput::finishIdlePinch() {
    // Returns false while notches keep arriving within `pinchIdleSeconds` of each other.
    if (!m_pinch || dispatch::now() - m_pinch->lastNotch < pinchIdleSeconds)
        return false;
    // The pinch is forgotten even when no key window is left to receive the lift.
    if (auto window = keyWindow())
        window->sendTouches(ui::TouchPhase::ended,
                            pinchFingers(m_pinch->centre, m_pinch->halfDistance));
    m_pinch.reset();
    return true;
}

bool PointerInput::escape() {
    ui::Driver driver;
    return shell::goBack(driver);
}

bool PointerInput::drop(const std::filesystem::path& file) {
    auto window = keyWindow();
    if (!window)
        return false;
    // The image picker gets the file only when it is the topmost presented controller. Otherwise
    // the callback gets it, and the answer is true even when no callback is set.
    if (auto picker = std::dynamic_pointer_cast<components::ImagePickerController>(
            window->topPresentedViewController())) {
        picker->pickFile(file);
        return true;
    }
    if (onDroppedElsewhere)
        onDroppedElsewhere(file);
    return true;
}
