/*
 * Drives the one interstitial. Loading walks the units from id_1 to id_3 until one succeeds.
 * showAds covers the screen and schedules presentIfAllowed one second later. The SDK's full-screen
 * callbacks clear the held ad, record when presenting began and start the next load. The screen
 * learns the outcome through onDismiss or onFailed: a path that ends early runs one at once, while
 * a presented ad runs one later from its will-dismiss or present-failure callback.
 */
#include "ads/AdsInterstitial.h"

#include "ads/AdForwardView.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Console.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/layout/EdgePinning.h"

#include <cmath>

namespace {

// How long the overlay is shown before presentIfAllowed runs.
constexpr double presentationDelaySeconds = 1.0;
// The minimum gap in whole seconds since an ad last began to present; a gap of exactly 60 still
// counts as too soon.
constexpr int pacingSeconds = 60;

} // namespace

const std::shared_ptr<AdsInterstitial>& AdsInterstitial::shared() {
    // A function-local static keeps the controller for the whole run, so shared_from_this and
    // weak_from_this work on it.
    static const std::shared_ptr<AdsInterstitial> controller = std::make_shared<AdsInterstitial>();
    return controller;
}

// The closure runs from a copy: it may well store new closures while it runs.
void AdsInterstitial::runOnDismiss() const {
    if (const auto run = onDismiss)
        run();
}

void AdsInterstitial::runOnFailed() const {
    if (const auto run = onFailed)
        run();
}

void AdsInterstitial::loadFromFirstUnitIfAllowed() {
    // Loads from the first unit only when no ad is held, so a loaded ad is never replaced.
    if (AdmodConfiguration::shared().allowShowAds() && !interstitial) {
        selectedAdsID = Unit::id_1;
        loadAds();
    }
}

void AdsInterstitial::loadAds() {
    // When no unit is selected, the first unit is used.
    const auto unit =
        std::string(AdmodProductionConfiguration::rawValue(selectedAdsID.value_or(Unit::id_1)));
    foundation::consolePrint("Ads id: " + unit);
    adsdk::InterstitialAd::load(
        unit, adsdk::Request{},
        [self = shared_from_this()](std::shared_ptr<adsdk::InterstitialAd> ad,
                                    std::optional<adsdk::AdError> error) {
            self->handleLoadCompletion(std::move(ad), std::move(error));
        });
}

void AdsInterstitial::handleLoadCompletion(std::shared_ptr<adsdk::InterstitialAd> ad,
                                           std::optional<adsdk::AdError> error) {
    // A failure moves on to the next unit and stores nothing.
    if (error) {
        loadNextAdUnit(*error);
        return;
    }
    // A success replaces any held ad; the ad's link back to the controller is weak, while the
    // controller owns the ad.
    interstitial = std::move(ad);
    if (interstitial)
        interstitial->setFullScreenContentDelegate(weak_from_this());
}

void AdsInterstitial::loadNextAdUnit(const adsdk::AdError& error) {
    // Each failure advances one unit. If all three fail there are three loads, then one code-0
    // report and one onFailed, and selectedAdsID stays on id_3 until the next load from the first
    // unit.
    switch (selectedAdsID.value_or(Unit::id_1)) {
    case Unit::id_1:
        selectedAdsID = Unit::id_2;
        loadAds();
        return;
    case Unit::id_2:
        selectedAdsID = Unit::id_3;
        loadAds();
        return;
    case Unit::id_3:
        foundation::consolePrint("interstitial: Failed to load interstitial ad with error: " +
                                 adsdk::adErrorDescription(error));
        if (observer)
            observer->adsInterstitialNoAdAvailable(adsdk::localizedDescription(error), 0);
        runOnFailed();
        return;
    }
}

void AdsInterstitial::showAds() {
    // Without an ad or a screen, no overlay is added and the screen is left at once.
    if (!interstitial || !currentViewController) {
        runOnDismiss();
        return;
    }
    auto overlay = AdForwardView::make();
    overlay->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The overlay is tagged so it can be found among the screen's subviews, and it is pinned to
    // all four edges.
    overlay->setTag(LOADING_ADS_POPUP_TAG);
    const auto& screenView = currentViewController->view();
    screenView->addSubview(overlay);
    ui::pinToSuperview(*overlay, 0, 0, 0, 0);
    // All checks run after the delay, so a switch change or a presentation during that second is
    // taken into account.
    dispatch::mainQueue().asyncAfter(presentationDelaySeconds,
                                     [self = shared_from_this()] { self->presentIfAllowed(); });
}

void AdsInterstitial::presentIfAllowed() {
    if (!AdmodConfiguration::shared().allowShowAds()) {
        runOnDismiss();
        return;
    }
    if (lastAdsPresentation) {
        const auto seconds =
            calculateTimeRangeFromLastAdsPresentationInSeconds(*lastAdsPresentation);
        // With the last start at 100.0 and now at 160.4 the gap is 60, which is too soon, so the
        // screen is left; at 161.0 the gap is 61 and the ad may present. A gap that cannot be
        // measured also counts as too soon.
        if (!seconds || *seconds <= pacingSeconds) {
            runOnDismiss();
            return;
        }
    }
    if (interstitial && currentViewController) {
        // This is the SDK's own check: a refusal is reported as code 2 and the screen is left
        // through onFailed.
        if (auto allowed = interstitial->canPresent(currentViewController); !allowed) {
            if (observer)
                observer->adsInterstitialDidFailToPresent(
                    adsdk::localizedDescription(allowed.error()), 2);
            runOnFailed();
            return;
        }
        // The ad may let go of the controller's closures while presenting: keep it.
        const auto ad = interstitial;
        ad->present(currentViewController);
        return;
    }
    // Reached when the ad or the screen is gone after the delay; after the report, a fresh load
    // starts for the next time.
    if (observer)
        observer->adsInterstitialNoAdAvailable("** Ad wasn't ready!", 0);
    runOnFailed();
    loadFromFirstUnitIfAllowed();
}

std::optional<int>
AdsInterstitial::calculateTimeRangeFromLastAdsPresentationInSeconds(double date) const {
    // Clock readings are sums of fractions: compare them to the microsecond, as a
    // calendar compares dates, before cutting to whole seconds.
    const double elapsed = std::round((dispatch::now() - date) * 1e6) / 1e6;
    const std::optional<int> seconds =
        std::isfinite(elapsed) ? std::optional<int>(static_cast<int>(std::trunc(elapsed)))
                               : std::nullopt;
    foundation::consolePrint(
        "** calculateTimeRangeFromLastAdsPresentationInSeconds(_:): " +
        (seconds ? "Optional(" + std::to_string(*seconds) + ")" : std::string("nil")));
    return seconds;
}

void AdsInterstitial::adWillPresentFullScreenContent(adsdk::InterstitialAd&) {
    foundation::consolePrint("interstitial: Ad will present full screen content.");
    // The pacing clock starts when presenting begins, not when the ad closes.
    lastAdsPresentation = dispatch::now();
    if (observer)
        observer->adsInterstitialWillPresent();
}

void AdsInterstitial::adDidFailToPresentFullScreenContentWithError(adsdk::InterstitialAd&,
                                                                   const adsdk::AdError& error) {
    foundation::consolePrint("interstitial: Ad did fail to present full screen content: " +
                             adsdk::localizedDescription(error));
    // The failed ad is dropped, and the screen is left through onFailed.
    interstitial.reset();
    if (observer)
        observer->adsInterstitialDidFailToPresent(adsdk::localizedDescription(error), 1);
    runOnFailed();
}

void AdsInterstitial::adWillDismissFullScreenContent(adsdk::InterstitialAd&) {
    foundation::consolePrint("interstitial: Ad Will dismiss full screen content.");
    // Cleared before the did-dismiss callback, so the reload there finds no ad held.
    interstitial.reset();
    if (observer)
        observer->adsInterstitialWillDismiss();
    runOnDismiss();
}

void AdsInterstitial::adDidDismissFullScreenContent(adsdk::InterstitialAd&) {
    // Once the ad has closed, the next ad loads from the first unit.
    loadFromFirstUnitIfAllowed();
}
