/*
 * Tests the shared AdsInterstitial: it loads across three ad unit identifiers in order, shows an
 * ad when a screen leaves, paces the shows and decides which of the screen's onDismiss and
 * onFailed closures runs. leaveScreen does what a screen does: it sets currentViewController,
 * stores both closures and calls showAds. The tests then advance the fixture clock past the
 * one-second step before presentation and close the ad through ui::Driver's taps on the close
 * control. Outcomes are read from the two counters, the recording observer, the overlay found by
 * its tag and the fake source's list of fetches.
 */
#include "ads/AdForwardView.h"
#include "ads/AdsInterstitial.h"
#include "platform/adsdk/AdSourceConfiguration.h"
#include "platform/adsdk/InterstitialViewController.h"
#include "platform/ui/controllers/Transitioning.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/driver/Driver.h"
#include "platform/ui/views/Label.h"
#include "tests/ads/AdsTestSupport.h"

namespace {

using adstest::unit;
using Unit = AdsInterstitial::Unit;

// Writes every report as "<operation> <message> <code>".
class RecordingInterstitialObserver final : public AdsInterstitialObserver {
public:
    void adsInterstitialWillPresent() override { reports.push_back("willPresent"); }
    void adsInterstitialDidFailToPresent(const std::string& message, int code) override {
        reports.push_back("failedToPresent " + message + " " + std::to_string(code));
    }
    void adsInterstitialWillDismiss() override { reports.push_back("willDismiss"); }
    void adsInterstitialNoAdAvailable(const std::string& message, int code) override {
        reports.push_back("noAd " + message + " " + std::to_string(code));
    }
    // Reports in arrival order, in the "<operation> <message> <code>" form used by each override.
    std::vector<std::string> reports;
};

// The screen's one closure, counted by the path that ran it.
struct InterstitialTest : adstest::AdsFixture {
    std::shared_ptr<RecordingInterstitialObserver> observer =
        std::make_shared<RecordingInterstitialObserver>();
    // ads names the singleton returned by AdsInterstitial::shared(), so the observer, closures and
    // interstitial set through it are the singleton's own.
    const std::shared_ptr<AdsInterstitial>& ads = AdsInterstitial::shared();
    // Count runs of the stored onDismiss and onFailed closures, so a test can tell which path
    // ended a show.
    int dismissed = 0;
    int failed = 0;

    InterstitialTest() { ads->observer = observer; }

    // What a screen does when the person leaves it.
    void leaveScreen() {
        // Set on each show because showAds covers this screen's view with the overlay and presents
        // the ad on this controller.
        ads->currentViewController = screen;
        ads->onDismiss = [this] {
            ++dismissed;
        };
        ads->onFailed = [this] {
            ++failed;
        };
        // With an ad loaded, showAds adds the overlay at once and presents one second later; with
        // none loaded, it runs onDismiss at once and adds no overlay.
        ads->showAds();
    }
    // A nullptr result means showAds added no overlay, since the overlay is found only by its tag.
    std::shared_ptr<ui::View> overlay() const {
        return screen->view()->viewWithTag(AdsInterstitial::LOADING_ADS_POPUP_TAG);
    }
    // Returns nullptr both when nothing is presented and when the presented controller is not the
    // SDK's interstitial controller.
    std::shared_ptr<adsdk::InterstitialViewController> presentedAd() const {
        return std::dynamic_pointer_cast<adsdk::InterstitialViewController>(
            screen->presentedViewController());
    }
    // Shows the loaded ad and closes it the way a person does, after the count-down.
    void showAndCloseAd() {
        leaveScreen();
        // One second for the delayed step, plus one transition for the present animation.
        clock.advance(1.0 + ui::defaultTransitionDuration);
        ASSERT_NE(presentedAd(), nullptr);
        // The close control ignores taps until its count-down has run, so the clock must pass
        // closeCountdownSeconds first.
        clock.advance(adsdk::InterstitialAd::closeCountdownSeconds);
        ui::Driver driver(window);
        ASSERT_TRUE(
            driver.tap(*driver.viewWithAccessibilityIdentifier("adsdk.interstitial.close")));
        clock.advance(ui::defaultTransitionDuration);
        // settle lets the reload that starts after dismissal finish.
        settle();
    }
};

// Launch asks only for the first unit, makes the singleton the ad's full-screen delegate and
// prints the unit identifier.
TEST_F(InterstitialTest, LaunchLoadsTheFirstUnit) {
    launch();
    EXPECT_EQ(source->unitsAsked(), std::vector<std::string>{unit(Unit::id_1)});
    ASSERT_NE(ads->interstitial, nullptr);
    EXPECT_EQ(ads->interstitial->adUnitID(), unit(Unit::id_1));
    EXPECT_EQ(ads->interstitial->fullScreenContentDelegate(), ads);
    EXPECT_TRUE(printed("Ads id: " + unit(Unit::id_1)));
}

// A no-fill on id_1 and a time-out on id_2 move on to id_3, which is kept and recorded in
// selectedAdsID. onFailed does not run, because one unit filled.
TEST_F(InterstitialTest, FailedUnitsAreTriedInOrderAndTheFirstFillIsKept) {
    source->script(unit(Unit::id_1), adsdk::noFillError());
    source->script(unit(Unit::id_2), foundation::Error{foundation::ErrorKind::timedOut, "slow"});
    launch();
    EXPECT_EQ(source->unitsAsked(),
              (std::vector<std::string>{unit(Unit::id_1), unit(Unit::id_2), unit(Unit::id_3)}));
    ASSERT_NE(ads->interstitial, nullptr);
    EXPECT_EQ(ads->interstitial->adUnitID(), unit(Unit::id_3));
    EXPECT_EQ(ads->selectedAdsID, Unit::id_3);
    EXPECT_EQ(failed, 0);
}

// The cover is an AdForwardView placed topmost on the screen's view, holding a live loading
// message. At 0.999 s nothing is presented; at exactly 1 s the ad is presented,
// lastAdsPresentation is set to that moment and only willPresent has been reported.
TEST_F(InterstitialTest, FirstShowCoversTheScreenThenPresentsTheAdAfterOneSecond) {
    launch();
    leaveScreen();
    const auto cover = std::dynamic_pointer_cast<AdForwardView>(overlay());
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->superview(), screen->view());
    EXPECT_EQ(screen->view()->subviews().back(), cover);
    EXPECT_NE(cover->LoadingMessage.lock(), nullptr);

    clock.advance(0.999);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    clock.advance(0.001);
    EXPECT_NE(presentedAd(), nullptr);
    EXPECT_EQ(ads->lastAdsPresentation, dispatch::now());
    EXPECT_EQ(observer->reports, std::vector<std::string>{"willPresent"});
    EXPECT_EQ(dismissed + failed, 0) << "the screen leaves only when the ad closes";
    EXPECT_TRUE(printed("interstitial: Ad will present full screen content."));
}

// Closing runs onDismiss once and then loads id_1 again, which gives two id_1 fetches and a fresh
// interstitial ready for the next show.
TEST_F(InterstitialTest, ClosingTheAdLeavesTheScreenAndLoadsTheNextOne) {
    launch();
    showAndCloseAd();
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(observer->reports, (std::vector<std::string>{"willPresent", "willDismiss"}));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(source->unitsAsked(), (std::vector<std::string>{unit(Unit::id_1), unit(Unit::id_1)}));
    EXPECT_NE(ads->interstitial, nullptr);
    EXPECT_TRUE(printed("interstitial: Ad Will dismiss full screen content."));
}

// The title counts down from "3" to "2" after 1 s, and a tap during the count does nothing. At 3 s
// the title becomes the close glyph; a tap then runs onDismiss at once, before the dismiss
// transition has finished.
TEST_F(InterstitialTest, TheCloseControlWaitsForItsCountDown) {
    launch();
    leaveScreen();
    clock.advance(1.0 + ui::defaultTransitionDuration);
    ui::Driver driver(window);
    const auto close = std::dynamic_pointer_cast<ui::Button>(
        driver.viewWithAccessibilityIdentifier("adsdk.interstitial.close"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->currentTitle(), "3");
    driver.tap(*close);
    clock.advance(1);
    EXPECT_EQ(close->currentTitle(), "2");
    EXPECT_EQ(dismissed, 0);
    clock.advance(2);
    EXPECT_EQ(close->currentTitle(), "\u2715");
    driver.tap(*close);
    EXPECT_EQ(dismissed, 1);
    clock.advance(ui::defaultTransitionDuration);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

// The pacing counts whole seconds since the last ad began to present: 60 is too
// soon, 61 is not.
TEST_F(InterstitialTest, PacingRefusesAt60SecondsAndPresentsAt61) {
    launch();
    showAndCloseAd();
    // Pacing is measured from when the first ad began to present, not from when it closed.
    const double presented = *ads->lastAdsPresentation;
    // Both cases run on one timeline with the same loaded ad: the refused show at 60 keeps it, so
    // the 61 case can present it.
    for (const auto& [seconds, expectPresented] : {std::pair{60, false}, std::pair{61, true}}) {
        SCOPED_TRACE(seconds);
        dismissed = 0;
        // The delayed step runs one second after the show.
        clock.advance(presented + seconds - 1 - dispatch::now());
        leaveScreen();
        ASSERT_NE(overlay(), nullptr);
        clock.advance(1);
        // The step is checked at presented + seconds, because the show starts at presented +
        // seconds − 1 and the check comes 1 s later; for 60, the printed range is Optional(60).
        EXPECT_EQ(printed("** calculateTimeRangeFromLastAdsPresentationInSeconds(_:): Optional(" +
                          std::to_string(seconds) + ")"),
                  true);
        EXPECT_EQ(presentedAd() != nullptr, expectPresented);
        // A refused show still lets the screen leave through onDismiss, not onFailed.
        EXPECT_EQ(dismissed, expectPresented ? 0 : 1);
    }
}

// Turning the switch off keeps the loaded ad and still shows the overlay, but after 1 s the screen
// leaves through onDismiss with nothing presented and no new fetch, so the count stays at 1.
TEST_F(InterstitialTest, SwitchOffWithAnAdLoadedShowsTheOverlayThenLeaves) {
    launch();
    AdmodConfiguration::shared().setAllowShowAds(false);
    settle();
    ASSERT_NE(ads->interstitial, nullptr) << "switching off keeps the loaded ad";
    leaveScreen();
    EXPECT_NE(overlay(), nullptr);
    clock.advance(0.5);
    EXPECT_EQ(dismissed, 0);
    clock.advance(0.5);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_NE(ads->interstitial, nullptr);
    EXPECT_EQ(source->fetches.size(), 1u);
}

TEST_F(InterstitialTest, WithNoAdLoadedTheScreenLeavesAtOnceWithoutOverlay) {
    // Still loading: the switch is on, the answer has not come.
    AdmodConfiguration::shared().setAllowShowAds(true);
    // With no answer yet, onDismiss runs synchronously and no overlay appears; the later settle
    // lets the pending load finish.
    leaveScreen();
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(overlay(), nullptr);
    settle();
    EXPECT_NE(ads->interstitial, nullptr);
}

// Every unit returns no-fill, so three fetches end in a single noAd report with code 0. Neither
// closure runs, because leaveScreen has not stored any yet.
TEST_F(InterstitialTest, AllThreeUnitsFailingWithoutAScreenOnlyReports) {
    source->fallback = adsdk::noFillError();
    launch();
    EXPECT_EQ(source->fetches.size(), 3u);
    EXPECT_EQ(ads->interstitial, nullptr);
    EXPECT_EQ(dismissed + failed, 0);
    EXPECT_EQ(observer->reports, std::vector<std::string>{"noAd Request Error: No ad to show. 0"});
    EXPECT_TRUE(printed("interstitial: Failed to load interstitial ad with error: "
                        "Error Domain=com.velmora.ads Code=1 \"Request Error: No ad to show.\""));
    // A show with nothing loaded leaves at once and adds no overlay.
    leaveScreen();
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(overlay(), nullptr);
}

// The closures are stored before launch, as a screen that already left would leave them. Each
// round of three failed units runs onFailed once, and setting the switch again starts another
// round.
TEST_F(InterstitialTest, AllThreeUnitsFailingRunTheStoredClosureOfAScreenThatLeft) {
    ads->currentViewController = screen;
    ads->onDismiss = [this] {
        ++dismissed;
    };
    ads->onFailed = [this] {
        ++failed;
    };
    source->fallback = foundation::Error{foundation::ErrorKind::network, "offline"};
    launch();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(dismissed, 0);
    AdmodConfiguration::shared().setAllowShowAds(true);
    settle();
    EXPECT_EQ(failed, 2) << "each round of three failures runs it again";
}

// A sheet presented before the one-second step makes the present fail with code 2 and run
// onFailed. The ad is kept, and once the sheet is gone the next show presents that same ad.
TEST_F(InterstitialTest, RefusedCanPresentLeavesTheAdForTheNextShow) {
    launch();
    leaveScreen();
    // Something else covers the screen before the second is up.
    auto sheet = std::make_shared<ui::ViewController>();
    screen->present(sheet, false);
    clock.advance(1);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(dismissed, 0);
    ASSERT_EQ(observer->reports.size(), 1u);
    EXPECT_EQ(observer->reports.front(),
              "failedToPresent The root view controller is already presenting another view "
              "controller. 2");
    const auto sameAd = ads->interstitial;
    ASSERT_NE(sameAd, nullptr);

    sheet->dismiss(false);
    leaveScreen();
    clock.advance(1);
    EXPECT_NE(presentedAd(), nullptr);
    EXPECT_EQ(ads->interstitial, sameAd);
}

// A presentation failure reported through the delegate clears the interstitial, runs onFailed and
// starts no reload, even 90 s later. The next show leaves at once, and only setting the switch
// again loads a new ad.
TEST_F(InterstitialTest, FailedPresentationClearsTheAdAndLoadsNoOther) {
    launch();
    const auto ad = ads->interstitial;
    ASSERT_NE(ad, nullptr);
    leaveScreen();
    clock.advance(1);
    // The SDK reports that the presentation it began failed (a creative it could not show).
    ad->fullScreenContentDelegate()->adDidFailToPresentFullScreenContentWithError(
        *ad, foundation::Error{foundation::ErrorKind::invalidInput, "The ad has expired."});
    settle();
    EXPECT_EQ(ads->interstitial, nullptr);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(observer->reports,
              (std::vector<std::string>{"willPresent", "failedToPresent The ad has expired. 1"}));
    EXPECT_TRUE(printed("interstitial: Ad did fail to present full screen content: "
                        "The ad has expired."));
    clock.advance(90);
    EXPECT_EQ(source->fetches.size(), 1u) << "nothing loads until the switch is set again";
    leaveScreen();
    EXPECT_EQ(dismissed, 1);
    AdmodConfiguration::shared().setAllowShowAds(true);
    settle();
    EXPECT_NE(ads->interstitial, nullptr);
}

// With the interstitial cleared during the one-second wait, the delayed step reports noAd "Ad
// wasn't ready" with code 0, runs onFailed and starts a reload, which is the second fetch.
TEST_F(InterstitialTest, AScreenGoneDuringTheSecondReportsAndReloads) {
    launch();
    leaveScreen();
    ads->interstitial.reset();
    clock.advance(1);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(observer->reports, std::vector<std::string>{"noAd ** Ad wasn't ready! 0"});
    settle();
    EXPECT_EQ(source->fetches.size(), 2u);
    EXPECT_NE(ads->interstitial, nullptr);
}

// Runs a whole show with the configured source through ui::Driver, saving screenshots of the
// overlay, of the ad, and of the ad once it can be closed.
TEST_F(InterstitialTest, AWholeShowOfAHouseAdThroughTheDriver) {
    adsdk::MobileAds::shared().setAdSource(adsdk::makeConfiguredAdSource());
    ui::Driver driver(window);
    AdmodConfiguration::shared().setAllowShowAds(true);
    // The house ad's pictures decode on a worker: wait for them after the latency.
    clock.advance(1);
    ASSERT_TRUE(dispatch::RunLoop::main().runUntil([&] { return ads->interstitial != nullptr; }));
    EXPECT_EQ(ads->interstitial->creative().identifier, "sketch-camera");
    const auto folder = adstest::screenshotFolder();
    leaveScreen();
    // At 0.5 s the overlay with its "Loading ad…" label is on screen; the ad arrives after the
    // remaining 0.5 s plus one transition.
    driver.advance(0.5);
    const auto overlayShot = driver.screenshot();
    ASSERT_NE(overlayShot, nullptr);
    EXPECT_EQ(overlayShot->pixelSize().width, 780);
    ASSERT_TRUE(driver.saveScreenshot(folder / "interstitial-overlay.png"));
    EXPECT_NE(driver.viewWithTitle("Loading ad\u2026"), nullptr);

    driver.advance(0.5 + ui::defaultTransitionDuration);
    ASSERT_NE(driver.viewWithAccessibilityIdentifier("adsdk.interstitial"), nullptr);
    ASSERT_TRUE(driver.saveScreenshot(folder / "interstitial-ad.png"));
    driver.advance(adsdk::InterstitialAd::closeCountdownSeconds);
    ASSERT_TRUE(driver.saveScreenshot(folder / "interstitial-closable.png"));
    ASSERT_TRUE(driver.tap(*driver.viewWithAccessibilityIdentifier("adsdk.interstitial.close")));
    driver.advance(ui::defaultTransitionDuration);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(driver.viewWithAccessibilityIdentifier("adsdk.interstitial"), nullptr);
}

} // namespace
