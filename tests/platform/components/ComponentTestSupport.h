//===- tests/platform/components/ComponentTestSupport.h - Windows and shots ===//
//
// A key phone-sized window on a manual clock, the driver that works it, and
// screenshots at scale 2. Screenshots land in the test's home folder and, when
// VELMORA_SCREENSHOT_DIR names a folder, there too, for a person to look at.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/dispatch/ManualClock.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Home.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/driver/Driver.h"
#include "tests/support/PhoneScreen.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace componenttest {

struct WindowFixture : ::testing::Test, testsupport::PhoneWindowFixture {
    ui::Driver driver{window};

    WindowFixture() {
        window->setBackgroundColor(graphics::Color::white());
        window->setSafeAreaInsets(testsupport::phoneSafeArea());
    }

    void show(const std::shared_ptr<ui::ViewController>& root) {
        window->setRootViewController(root);
        window->layoutIfNeeded();
    }

    // Saves what the window shows now as <name>.png at scale 2.
    void snap(const std::string& name) {
        const auto path = foundation::homeDirectory() / (name + ".png");
        const auto screen = foundation::Device::mainScreen();
        foundation::Device::setMainScreen({screen.widthPoints, screen.heightPoints, 2});
        auto saved = driver.saveScreenshot(path);
        foundation::Device::setMainScreen(screen);
        ASSERT_TRUE(saved.ok()) << saved.error().message;
        if (const char* folder = std::getenv("VELMORA_SCREENSHOT_DIR")) {
            std::error_code error;
            std::filesystem::copy_file(path, std::filesystem::path(folder) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing, error);
        }
    }
};

// One finger from `from` to `to` (window points) in `steps` moves over `seconds`,
// held still for `hold` seconds before it lifts (0: lifted while moving, a flick).
inline void drag(WindowFixture& fixture, graphics::Point from, graphics::Point to,
                 double seconds = 0.25, double hold = 0.2, int steps = 8) {
    fixture.window->layoutIfNeeded();
    fixture.window->sendTouches(ui::TouchPhase::began, {{1, from}});
    for (int i = 1; i <= steps; ++i) {
        fixture.clock.advance(seconds / steps);
        const double t = static_cast<double>(i) / steps;
        fixture.window->sendTouches(
            ui::TouchPhase::moved,
            {{1, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}}});
    }
    if (hold > 0)
        fixture.clock.advance(hold);
    fixture.window->sendTouches(ui::TouchPhase::ended, {{1, to}});
}

struct Pixel {
    int r, g, b, a;
};

// The stored (premultiplied) pixel at (x, y).
inline Pixel pixelAt(const graphics::Image& image, int x, int y) {
    const std::uint8_t* p = image.bitmap()->row(y) + x * 4;
    return {p[2], p[1], p[0], p[3]};
}

} // namespace componenttest
