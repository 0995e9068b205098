//===- tests/editors/EditingScreensFixture.h - Editing screens on a phone --===//
//
// What every editing screen's test stands on: the phone as the main screen, a
// key window whose root is a navigation controller with a plain white home
// screen at its root, the storyboard "Main" with the editing scenes (and any
// the fixture adds), a manual clock, a fresh home with a photo library that
// grants access, and the ads' nibs with a scripted ad network and the ads
// switch off unless a test turns it on.
//
// A fixture built on it finishes its own set-up, then calls `showOnPhone()`.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "ads/AdsNibs.h"
#include "editors/EditorScenes.h"
#include "platform/adsdk/MobileAds.h"
#include "platform/dispatch/ManualClock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/photos/PermissionPrompt.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/app/Storyboard.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/collections/CollectionView.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/driver/Driver.h"
#include "tests/ads/AdsTestSupport.h"
#include "tests/support/PhoneScreen.h"
#include "tests/support/ScopedHome.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

namespace editorstest {

using SceneTable = std::map<std::string, ui::Storyboard::Scene, std::less<>>;

struct EditingScreensFixture : ::testing::Test {
    dispatch::ManualClockScope clock;
    testsupport::PhoneMainScreen phone;
    foundation::testing::ScopedHome home;
    std::shared_ptr<adstest::ScriptedAdSource> ads = std::make_shared<adstest::ScriptedAdSource>();
    std::shared_ptr<photos::ScriptedPermissionPrompt> prompt =
        std::make_shared<photos::ScriptedPermissionPrompt>();
    std::shared_ptr<ui::Window> window = testsupport::phoneWindow();
    std::shared_ptr<ui::ViewController> homeScreen = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::NavigationController> navigation;
    ui::Driver driver{window};

    explicit EditingScreensFixture(SceneTable moreScenes = {}) {
        ads::registerAdsNibs();
        editors::registerEditorNibs();
        adsdk::MobileAds::shared().setAdSource(ads);
        adstest::AdsFixture::resetSharedState();
        photos::setPermissionPrompt(prompt);
        photos::PhotoLibrary::setAuthorizationStatus(photos::AuthorizationStatus::authorized);
        auto scenes = editors::editorScenes();
        scenes.merge(moreScenes);
        scenes["Home"] = {[this](ui::Storyboard&) { return homeScreen; }, {}};
        ui::Storyboard::registerStoryboard("Main", "Home", std::move(scenes));
        homeScreen->view()->setBackgroundColor(graphics::Color::white());
        navigation = ui::NavigationController::withRoot(homeScreen);
    }

    ~EditingScreensFixture() override {
        clock.advance(5);
        if (navigation->presentedViewController())
            navigation->dismiss(false);
        window->setRootViewController(nullptr);
        adstest::AdsFixture::resetSharedState();
        adsdk::MobileAds::shared().setAdSource(nullptr);
        photos::setPermissionPrompt(nullptr);
    }

    // Puts the navigation controller on the phone's key window.
    void showOnPhone() {
        window->setBackgroundColor(graphics::Color::white());
        window->setSafeAreaInsets(testsupport::phoneSafeArea());
        window->makeKeyAndVisible();
        window->setRootViewController(navigation);
    }

    // Runs what the main queue holds now.
    void settle() { clock.advance(0); }

    // Work on the global queues (preparing a photo, model runs, downloads, the
    // library's changes) takes real time, not clock time: pumps the main queue
    // until `done`, for at most `seconds` of real time. The limit only catches a
    // hang: a full-size save under the thread sanitizer alone takes half a
    // minute while the other suites run beside it.
    bool waitUntil(const std::function<bool()>& done, double seconds = 180) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            dispatch::RunLoop::main().runUntil([&] { return done(); }, 0.01);
            settle();
        }
        settle();
        return true;
    }

    // Taps the item of a thumbnail strip, scrolling it into view first; the main
    // queue is left for the test to run.
    bool tapCell(ui::CollectionView& list, int item) {
        list.scrollToItem({0, item}, ui::CollectionViewScrollPosition::centeredHorizontally, false);
        window->layoutIfNeeded();
        auto cell = list.cellForItem({0, item});
        return cell && driver.tap(*cell);
    }
};

} // namespace editorstest
