//===- tests/album/ViewerTestSupport.h - A screen with thumbnails that open the viewer -===//
#pragma once

#include "album/ImageCarouselViewController.h"
#include "album/ImageViewerAttachment.h"
#include "album/ImageViewerController.h"
#include "platform/dispatch/ManualClock.h"
#include "platform/foundation/Device.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/driver/Driver.h"
#include "platform/ui/views/ImageView.h"
#include "tests/support/PhoneScreen.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace albumtest {

// A picture of one colour.
inline graphics::ImagePtr solidPicture(int width, int height, std::uint8_t r, std::uint8_t g,
                                       std::uint8_t b) {
    auto bitmap = graphics::Bitmap::make(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap->row(y);
        for (int x = 0; x < width; ++x) {
            row[x * 4] = b;
            row[x * 4 + 1] = g;
            row[x * 4 + 2] = r;
            row[x * 4 + 3] = 255;
        }
    }
    return graphics::Image::make(bitmap);
}

// The phone's screen at scale 2, a key window with the device's safe area, and a
// manual clock. The screen below the viewer shows one thumbnail.
struct ViewerFixture {
    dispatch::ManualClockScope clock;
    testsupport::PhoneMainScreen phone;
    std::shared_ptr<ui::Window> window = testsupport::phoneWindow();
    std::shared_ptr<ui::ViewController> home = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::ImageView> thumbnail = std::make_shared<ui::ImageView>();
    ui::Driver driver;

    ViewerFixture() : driver(nullptr) {
        window->setSafeAreaInsets(testsupport::phoneSafeArea());
        window->makeKeyAndVisible();
        window->setRootViewController(home);
        home->view()->setBackgroundColor(graphics::Color::white());
        thumbnail->setFrame(graphics::Rect::make(20, 200, 120, 120));
        home->view()->addSubview(thumbnail);
        driver = ui::Driver(window);
    }
    ~ViewerFixture() { window->setRootViewController(nullptr); }

    std::shared_ptr<ImageCarouselViewController> viewer() const {
        return std::dynamic_pointer_cast<ImageCarouselViewController>(
            home->presentedViewController());
    }
    std::shared_ptr<ImageViewerController> page() const {
        auto shown = viewer();
        if (!shown || shown->viewControllers().empty())
            return nullptr;
        return std::dynamic_pointer_cast<ImageViewerController>(shown->viewControllers().front());
    }
    // Taps the thumbnail and lets the opening transition finish.
    void open() {
        driver.tap(*thumbnail);
        driver.advance(0.3);
    }
    // Where screenshots go for a person to look at.
    static std::filesystem::path screenshotPath(const char* name) {
        const auto folder = std::filesystem::path(VELMORA_SOURCE_DIR) / "build" / "screens";
        std::filesystem::create_directories(folder);
        return folder / name;
    }
};

} // namespace albumtest
