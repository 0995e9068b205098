// The SDK's views: when an ad counts as seen, and when an interstitial may be
// presented.
#include "platform/adsdk/ImpressionTracker.h"
#include "platform/adsdk/InterstitialAd.h"
#include "platform/dispatch/ManualClock.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/controllers/ViewController.h"
#include "tests/support/PhoneScreen.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using graphics::Rect;

// An ad view 390 x 200 points inside a full-screen parent of the key window.
struct Scene {
    // Members are built in declaration order, so the window, parent and ad exist before the
    // constructor body links them.
    std::shared_ptr<ui::Window> window = testsupport::phoneWindow();
    std::shared_ptr<ui::View> parent = std::make_shared<ui::View>(testsupport::phoneBounds());
    std::shared_ptr<ui::View> ad = std::make_shared<ui::View>(Rect::make(0, 100, 390, 200));

    // Making the window key and visible before adding views puts the ad on screen, which the
    // "fully on screen" case needs to reach a fraction of 1.
    Scene() {
        window->makeKeyAndVisible();
        window->addSubview(parent);
        parent->addSubview(ad);
    }
};

struct AdViewsTest : ::testing::Test, Scene {
    dispatch::ManualClockScope clock;
};

// Each case builds a fresh Scene, so no change carries over to the next case; the fixture's own
// Scene is not used. Worked numbers: at y 744 the ad's 200 points reach 944, so 100 of them lie
// within the 844-point height, giving 0.5. At x -292.5, 97.5 of its 390 points remain, giving
// 0.25. A 130-wide clipping parent keeps 130 of 390, giving one third. A zero-width ad gives 0.
TEST_F(AdViewsTest, TheVisibleShareFollowsWhatTheScreenShows) {
    const struct {
        const char* name;
        std::function<void(Scene&)> change;
        double fraction;
    } cases[] = {
        {"fully on screen", [](auto&) {}, 1},
        {"half below the screen's edge",
         [](auto& t) { t.ad->setFrame(Rect::make(0, 744, 390, 200)); }, 0.5},
        {"a quarter left of the screen",
         [](auto& t) { t.ad->setFrame(Rect::make(-292.5, 100, 390, 200)); }, 0.25},
        {"hidden", [](auto& t) { t.ad->setHidden(true); }, 0},
        {"inside a hidden parent", [](auto& t) { t.parent->setHidden(true); }, 0},
        {"inside a transparent parent", [](auto& t) { t.parent->setAlpha(0); }, 0},
        {"clipped by its parent to a third",
         [](auto& t) {
             t.parent->setFrame(Rect::make(0, 0, 130, 844));
             t.parent->setClipsToBounds(true);
         },
         1.0 / 3},
        {"squashed to 1 %",
         [](auto& t) { t.parent->setTransform(graphics::AffineTransform::scale(1, 0.01)); }, 0.01},
        {"out of the window", [](auto& t) { t.parent->removeFromSuperview(); }, 0},
        {"of no size", [](auto& t) { t.ad->setFrame(Rect::make(0, 0, 0, 50)); }, 0},
    };
    for (const auto& c : cases) {
        Scene fresh;
        c.change(fresh);
        EXPECT_NEAR(adsdk::ImpressionTracker::visibleFraction(*fresh.ad), c.fraction, 1e-6)
            << c.name;
    }
}

// The ad is visible for 0.5 s, then hidden for 0.5 s, which restarts the count. After 0.95 s
// visible there is no impression yet; at 1.15 s unbroken there is one. Five more seconds add no
// second impression.
TEST_F(AdViewsTest, AnImpressionNeedsOneUnbrokenSecondAtHalfView) {
    int impressions = 0;
    adsdk::ImpressionTracker tracker(ad, [&] { ++impressions; });
    clock.advance(0.5);
    ad->setHidden(true);
    clock.advance(0.5);
    ad->setHidden(false);
    clock.advance(0.95);
    EXPECT_EQ(impressions, 0) << "the hidden moment starts the second again";
    clock.advance(0.2);
    EXPECT_EQ(impressions, 1);
    clock.advance(5);
    EXPECT_EQ(impressions, 1);
    EXPECT_TRUE(tracker.hasRecorded());
}

// canPresent is checked for a root in no window, a null root, a root already presenting, and an ad
// already presented, each with its own message.
TEST_F(AdViewsTest, AnInterstitialRefusesRootsThatCannotPresent) {
    auto interstitial = std::make_shared<adsdk::InterstitialAd>("unit", adsdk::AdCreative{});
    auto root = std::make_shared<ui::ViewController>();
    auto refusal = interstitial->canPresent(root);
    ASSERT_FALSE(refusal);
    EXPECT_EQ(refusal.error().message,
              "The root view controller is not in a window; the ad cannot be presented.");
    EXPECT_FALSE(interstitial->canPresent(nullptr));

    window->setRootViewController(root);
    EXPECT_TRUE(interstitial->canPresent(root));
    // Presenting without animation (`false`), so the root is presenting at once when canPresent is
    // asked.
    root->present(std::make_shared<ui::ViewController>(), false);
    refusal = interstitial->canPresent(root);
    ASSERT_FALSE(refusal);
    EXPECT_EQ(refusal.error().message,
              "The root view controller is already presenting another view controller.");
    root->dismiss(false);

    interstitial->present(root);
    EXPECT_TRUE(interstitial->hasBeenPresented());
    root->dismiss(false);
    refusal = interstitial->canPresent(root);
    ASSERT_FALSE(refusal);
    EXPECT_EQ(refusal.error().message, "Ad has already been used.");
    // Clears the root so the window does not keep this test's controllers.
    window->setRootViewController(nullptr);
}

// Records the full-screen callbacks in the order they come.
struct ContentDiary final : adsdk::FullScreenContentDelegate {
    void adWillPresentFullScreenContent(adsdk::InterstitialAd&) override {
        entries.push_back("willPresent");
    }
    void adDidFailToPresentFullScreenContentWithError(adsdk::InterstitialAd&,
                                                      const adsdk::AdError& error) override {
        entries.push_back("failed: " + error.message);
    }
    void adWillDismissFullScreenContent(adsdk::InterstitialAd&) override {
        entries.push_back("willDismiss");
    }
    void adDidDismissFullScreenContent(adsdk::InterstitialAd&) override {
        entries.push_back("didDismiss");
    }
    std::vector<std::string> entries;
};

// Presenting from a root in no window gives the delegate only the failure, with canPresent's
// message and no willPresent. The ad is not counted as presented.
TEST_F(AdViewsTest, PresentingWhereItCannotReportsTheFailureToTheDelegate) {
    auto interstitial = std::make_shared<adsdk::InterstitialAd>("unit", adsdk::AdCreative{});
    auto diary = std::make_shared<ContentDiary>();
    interstitial->setFullScreenContentDelegate(diary);
    interstitial->present(std::make_shared<ui::ViewController>());
    EXPECT_EQ(diary->entries,
              std::vector<std::string>{"failed: The root view controller is not in a window; the "
                                       "ad cannot be presented."});
    EXPECT_FALSE(interstitial->hasBeenPresented());
}

} // namespace
