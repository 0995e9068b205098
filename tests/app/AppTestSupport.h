//===- tests/app/AppTestSupport.h - The application launched on a clock ----===//
//
// Launches the application as the shell does — the AppDelegate, the manifest,
// the storyboard "Main" — on a manual clock in a fresh home, with a scripted
// ad network and stand-in scenes for the screens the home screen opens
// ("FilterImageVC", "ArtCartoonVC", "AlbumVC", "SketchCameraVC") unless a test
// asks for the real ones. Everything
// shared (the ads switch, the appearance, the side menu's width, the policy
// address, the permission prompt) is put back afterwards.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "app/AppAppearance.h"
#include "app/HomeVC.h"
#include "app/MainStoryboard.h"
#include "app/MenuVC.h"
#include "app/PolicyAndTermVC.h"
#include "app/SceneInputs.h"
#include "common/AppConfiguration.h"
#include "platform/backend/BackendCore.h"
#include "platform/backend/CrashReporter.h"
#include "platform/components/progress/ProgressHUD.h"
#include "platform/components/sidemenu/SideMenuController.h"
#include "platform/foundation/Device.h"
#include "platform/graphics/NamedColor.h"
#include "platform/photos/Permissions.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/NavigationBar.h"
#include "platform/ui/driver/Driver.h"
#include "tests/ads/AdsTestSupport.h"
#include "tests/support/PhoneScreen.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace apptest {

// What an editor, the album grid or the sketch camera will be: a screen with the
// picture field the home screen fills.
class StandInScreen : public ui::ViewController {
public:
    graphics::ImagePtr imageSeleted;
    void viewDidLoad() override {
        view()->setBackgroundColor(graphics::Color{0.95, 0.95, 0.95, 1});
        navigationItem()->setTitle(storyboardIdentifier());
    }
};

inline SceneMap standInScenes(std::vector<std::string> identifiers = {
                                  "FilterImageVC", "ArtCartoonVC", "AlbumVC", "SketchCameraVC"}) {
    SceneMap scenes;
    for (const auto& identifier : identifiers) {
        scenes[identifier] = {[](ui::Storyboard&) {
            return std::make_shared<StandInScreen>();
        }};
        app::registerImageSeletedInput<StandInScreen>(identifier);
    }
    return scenes;
}

struct AppFixture : ::testing::Test {
    dispatch::ManualClockScope clock;
    testsupport::PhoneMainScreen phone;
    foundation::testing::ScopedHome home;
    foundation::ConsoleCapture console;
    std::shared_ptr<adstest::ScriptedAdSource> source =
        std::make_shared<adstest::ScriptedAdSource>();
    std::shared_ptr<photos::ScriptedPermissionPrompt> prompt =
        std::make_shared<photos::ScriptedPermissionPrompt>();
    ui::Driver driver;

    AppFixture() {
        ads::registerAdsNibs();
        adsdk::MobileAds::shared().setAdSource(source);
        adstest::AdsFixture::resetSharedState();
        photos::setPermissionPrompt(prompt);
        backend::BackendCore::resetForTesting();
    }
    ~AppFixture() override {
        settle();
        components::ProgressHUD::dismiss();
        // A native-ad slot holds its screen, and a filled template in the screen's
        // container holds its slot: let the home screen go with the window.
        if (const auto window = ui::Window::keyWindow(); window && container())
            if (const auto home = home_()) {
                home->adNative.reset();
                if (const auto adView = home->nativeAdView.lock())
                    for (const auto& filled : std::vector(adView->subviews()))
                        filled->removeFromSuperview();
            }
        ui::Application::shared().terminate();
        settle();
        adstest::AdsFixture::resetSharedState();
        adsdk::MobileAds::shared().setAdSource(nullptr);
        photos::setPermissionPrompt(nullptr);
        AppAppearance::lookups() = AppAppearance::defaultLookups();
        ui::NavigationBarAppearance::shared() = {};
        components::SideMenuController::preferences() = {};
        PolicyAndTermVC::setPolicyAddress(std::nullopt);
        backend::BackendCore::resetForTesting();
    }

    // Launches and lets the first turns of the main queue run (ads answered).
    void launch(SceneMap scenes = standInScenes()) {
        ASSERT_TRUE(app::launchApplication(scenes));
        settle();
        window()->layoutIfNeeded();
    }
    void settle() { clock.advance(0); }
    // Lets animations of `seconds` finish.
    void wait(double seconds) {
        clock.advance(seconds);
        if (auto shown = window())
            shown->layoutIfNeeded();
    }

    std::shared_ptr<ui::Window> window() const { return ui::Window::keyWindow(); }
    std::shared_ptr<components::SideMenuController> container() const {
        return std::dynamic_pointer_cast<components::SideMenuController>(
            window()->rootViewController());
    }
    std::shared_ptr<ui::NavigationController> navigation() const {
        return std::dynamic_pointer_cast<ui::NavigationController>(
            container()->contentViewController());
    }
    std::shared_ptr<HomeVC> home_() const {
        return std::dynamic_pointer_cast<HomeVC>(navigation()->viewControllers().front());
    }
    std::shared_ptr<MenuVC> menu() const {
        return std::dynamic_pointer_cast<MenuVC>(container()->menuViewController());
    }
    // The controller presented on top of everything, or null.
    std::shared_ptr<ui::ViewController> presented() const {
        auto top = window()->topPresentedViewController();
        return top == window()->rootViewController() ? nullptr : top;
    }

    bool tapView(std::string_view identifier) {
        window()->layoutIfNeeded();
        const auto view = driver.viewWithAccessibilityIdentifier(identifier);
        return view && driver.tap(*view);
    }

    int interstitialLoads() const {
        int loads = 0;
        for (const auto& unit : source->unitsAsked())
            for (auto which : {AdsInterstitial::Unit::id_1, AdsInterstitial::Unit::id_2,
                               AdsInterstitial::Unit::id_3})
                loads += unit == adstest::unit(which) ? 1 : 0;
        return loads;
    }
    bool printed(const std::string& line) const {
        const auto lines = console.lines();
        return std::ranges::find(lines, line) != lines.end();
    }

    // Whether the crash report holds that log line.
    static bool logged(const std::string& line) {
        const auto lines = backend::CrashReporter::shared().logLines();
        return std::ranges::find(lines, line) != lines.end();
    }

    // Saves the key window at scale 2 under the screenshot folder.
    void snap(const std::string& name) {
        window()->layoutIfNeeded();
        const auto saved = driver.saveScreenshot(adstest::screenshotFolder() / (name + ".png"));
        ASSERT_TRUE(saved.ok()) << saved.error().message;
    }
};

} // namespace apptest
