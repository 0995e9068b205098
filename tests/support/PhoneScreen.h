//===- tests/support/PhoneScreen.h - The phone's screen and a window on it -===//
//
// The screens were laid out for a phone of 390 x 844 points at scale 2, whose
// status bar and home indicator keep 47 points at the top and 34 at the bottom
// out of the safe area. The tests of anything that is shown build their window
// here, so every suite looks at the same phone. Header only: the suites that
// use it link the UI toolkit themselves.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/dispatch/ManualClock.h"
#include "platform/foundation/Device.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/app/Window.h"

#include <memory>

namespace testsupport {

inline constexpr double phoneWidth = 390;
inline constexpr double phoneHeight = 844;
inline constexpr double phoneScale = 2;

inline graphics::Rect phoneBounds() {
    return graphics::Rect::make(0, 0, phoneWidth, phoneHeight);
}

// What the status bar and the home indicator take from the screen's edges.
inline graphics::EdgeInsets phoneSafeArea() {
    return {47, 0, 34, 0};
}

// A window the size of the phone's screen, not yet key.
inline std::shared_ptr<ui::Window> phoneWindow() {
    return std::make_shared<ui::Window>(phoneBounds());
}

// The phone is the device's main screen while this lives; then the screen before it.
class PhoneMainScreen {
public:
    PhoneMainScreen() { foundation::Device::setMainScreen({phoneWidth, phoneHeight, phoneScale}); }
    ~PhoneMainScreen() { foundation::Device::setMainScreen(m_previous); }
    PhoneMainScreen(const PhoneMainScreen&) = delete;
    PhoneMainScreen& operator=(const PhoneMainScreen&) = delete;

private:
    foundation::ScreenMetrics m_previous = foundation::Device::mainScreen();
};

// A key window the size of the phone's screen on a manual clock. When the test
// ends the window lets go of its root controller, so the screens it showed go
// while the clock still stands.
struct PhoneWindowFixture {
    dispatch::ManualClockScope clock;
    std::shared_ptr<ui::Window> window = phoneWindow();

    PhoneWindowFixture() { window->makeKeyAndVisible(); }
    ~PhoneWindowFixture() { window->setRootViewController(nullptr); }
    PhoneWindowFixture(const PhoneWindowFixture&) = delete;
    PhoneWindowFixture& operator=(const PhoneWindowFixture&) = delete;
};

} // namespace testsupport
