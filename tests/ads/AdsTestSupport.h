//===- tests/ads/AdsTestSupport.h - A scripted ad network and a screen -----===//
#pragma once

#include "ads/AdmodConfiguration.h"
#include "ads/AdsInterstitial.h"
#include "ads/AdsNibs.h"
#include "platform/adsdk/AdSource.h"
#include "platform/adsdk/MobileAds.h"
#include "platform/dispatch/ManualClock.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DataFiles.h"
#include "platform/foundation/Device.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/controllers/Transitioning.h"
#include "platform/ui/controllers/ViewController.h"
#include "tests/support/ScopedHome.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace adstest {

// A plain picture of `width` x `height` pixels at scale 2.
inline graphics::ImagePtr picture(int width, int height, graphics::Color fill) {
    auto canvas = graphics::BitmapContext::make(width, height);
    canvas->context().fill(graphics::Rect::make(0, 0, width, height), fill);
    auto image = canvas->makeImage();
    return graphics::Image::make(image->bitmap(), 2);
}

// An ad with every asset; tests take away what they need absent.
inline adsdk::AdCreative fullCreative(const std::string& identifier = "test-ad") {
    adsdk::AdCreative creative;
    creative.identifier = identifier;
    creative.headline = "Headline of " + identifier;
    creative.body = "Body text";
    creative.callToAction = "Install";
    creative.advertiser = "Advertiser";
    creative.store = "Store";
    creative.price = "Free";
    creative.starRating = 4.5;
    creative.icon = picture(40, 40, {0.9, 0.5, 0.2, 1});
    creative.media = picture(400, 200, {0.2, 0.5, 0.9, 1});
    creative.mediaAspectRatio = 2;
    creative.banner = picture(780, 100, {0.3, 0.3, 0.3, 1});
    creative.fullScreen = picture(78, 169, {0.1, 0.6, 0.3, 1});
    creative.destination = "velmora://test";
    return creative;
}

// Answers each fetch from a script per ad unit (first in, first out), else with
// `fallback`; answers arrive on the main queue in a later turn, as a network's would.
class ScriptedAdSource final : public adsdk::AdSource {
public:
    void script(const std::string& unit, foundation::Result<adsdk::AdCreative> answer) {
        m_scripts[unit].push_back(std::move(answer));
    }
    void fetch(const adsdk::AdFetch& fetch, adsdk::AdFetchCompletion completion) override {
        fetches.push_back(fetch);
        auto& queue = m_scripts[fetch.adUnitID];
        foundation::Result<adsdk::AdCreative> answer = fallback;
        if (!queue.empty()) {
            answer = std::move(queue.front());
            queue.pop_front();
        }
        dispatch::mainQueue().async([answer = std::move(answer),
                                     completion = std::move(completion)] { completion(answer); });
    }
    std::vector<std::string> unitsAsked() const {
        std::vector<std::string> units;
        for (const auto& fetch : fetches)
            units.push_back(fetch.adUnitID);
        return units;
    }

    foundation::Result<adsdk::AdCreative> fallback = fullCreative();
    std::vector<adsdk::AdFetch> fetches;

private:
    std::map<std::string, std::deque<foundation::Result<adsdk::AdCreative>>> m_scripts;
};

inline std::string unit(AdsInterstitial::Unit which) {
    return std::string(AdmodProductionConfiguration::rawValue(which));
}

// A key window on the phone's screen showing `screen`, a manual clock, a fresh
// home, the ads' nibs, a scripted ad network, and the shared ads state as a run
// starts: switch on without a load, no observers, nothing loaded.
struct AdsFixture : ::testing::Test {
    dispatch::ManualClockScope clock;
    foundation::testing::ScopedHome home;
    foundation::ConsoleCapture console;
    std::shared_ptr<ScriptedAdSource> source = std::make_shared<ScriptedAdSource>();
    std::shared_ptr<ui::Window> window =
        std::make_shared<ui::Window>(graphics::Rect::make(0, 0, 390, 844));
    std::shared_ptr<ui::ViewController> screen = std::make_shared<ui::ViewController>();

    AdsFixture() {
        foundation::Device::setMainScreen({390, 844, 2});
        ads::registerAdsNibs();
        adsdk::MobileAds::shared().setAdSource(source);
        resetSharedState();
        window->setBackgroundColor(graphics::Color::white());
        window->setSafeAreaInsets({47, 0, 34, 0});
        window->makeKeyAndVisible();
        window->setRootViewController(screen);
        screen->view()->setBackgroundColor(graphics::Color::white());
    }
    ~AdsFixture() override {
        // A transition cut off by the end of the manual clock would keep its
        // controllers alive: let it end, and take down what is still presented.
        clock.advance(ui::defaultTransitionDuration);
        if (screen->presentedViewController())
            screen->dismiss(false);
        settle();
        window->setRootViewController(nullptr);
        resetSharedState();
        adsdk::MobileAds::shared().setAdSource(nullptr);
        foundation::Device::setMainScreen({});
    }

    static void resetSharedState() {
        auto& configuration = AdmodConfiguration::shared();
        configuration.allowShowAds_Observers.clear();
        // Off first, so that turning it back on below loads nothing yet.
        configuration.setAllowShowAds(false);
        const auto& interstitial = AdsInterstitial::shared();
        interstitial->interstitial.reset();
        interstitial->currentViewController.reset();
        interstitial->observer.reset();
        interstitial->selectedAdsID.reset();
        interstitial->onDismiss = nullptr;
        interstitial->onFailed = nullptr;
        interstitial->lastAdsPresentation.reset();
    }

    // Runs what the main queue holds now, answers of the ad network included.
    void settle() { clock.advance(0); }

    // The switch on and the first interstitial loaded, as at launch.
    void launch() {
        AdmodConfiguration::shared().setAllowShowAds(true);
        settle();
    }

    bool printed(const std::string& line) const {
        const auto lines = console.lines();
        return std::ranges::find(lines, line) != lines.end();
    }
    int timesPrinted(const std::string& line) const {
        const auto lines = console.lines();
        return static_cast<int>(std::ranges::count(lines, line));
    }
};

// Where tests leave their pictures, made when missing: $VELMORA_SCREENSHOT_DIR when set,
// else the home.
inline std::filesystem::path screenshotFolder() {
    const char* chosen = std::getenv("VELMORA_SCREENSHOT_DIR");
    const std::filesystem::path folder = chosen && *chosen
                                             ? std::filesystem::path(chosen)
                                             : foundation::homeDirectory() / "screenshots";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

} // namespace adstest
