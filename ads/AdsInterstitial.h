//===- ads/AdsInterstitial.h - The one interstitial controller --------------===//
//
// Keeps one full-screen ad loaded, trying the three interstitial units in
// turn, and shows it when a screen is left. The screen sets
// `currentViewController` to itself, `onDismiss` and `onFailed` to one closure
// that leaves it, and calls `showAds`: with an ad loaded the loading overlay
// (AdForwardView) covers the screen and one second later the ad is presented,
// when the ads switch is on and no ad has begun to present in the last 60
// seconds of the dispatch clock; every other path runs the closure. After an
// ad closes the next one loads.
//
// The controller is the delegate of every ad it loads and relies on the SDK
// calling it on the main queue; its only hop is the one-second delay. The
// overlay is never removed here: it leaves with the screen.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "ads/AdmodConfiguration.h"
#include "ads/AdsInterstitialObserver.h"
#include "platform/adsdk/InterstitialAd.h"

#include <functional>
#include <memory>
#include <optional>

namespace ui {
class ViewController;
}

class AdsInterstitial final : public adsdk::FullScreenContentDelegate,
                              public std::enable_shared_from_this<AdsInterstitial> {
public:
    using Unit = AdmodProductionConfiguration::admodId_Interstitial;

    static constexpr int LOADING_ADS_POPUP_TAG = 145;

    // Made on first use, for the whole run.
    static const std::shared_ptr<AdsInterstitial>& shared();

    std::shared_ptr<adsdk::InterstitialAd> interstitial;
    std::shared_ptr<ui::ViewController> currentViewController;
    std::shared_ptr<AdsInterstitialObserver> observer;
    std::optional<Unit> selectedAdsID;
    std::function<void()> onDismiss;
    std::function<void()> onFailed;
    // When the last ad began to present, on the dispatch clock.
    std::optional<double> lastAdsPresentation;

    void showAds();
    // Starts loading the unit `selectedAdsID` names.
    void loadAds();
    // Whole seconds from `date` to now, rounded towards zero.
    std::optional<int> calculateTimeRangeFromLastAdsPresentationInSeconds(double date) const;

    void handleLoadCompletion(std::shared_ptr<adsdk::InterstitialAd> ad,
                              std::optional<adsdk::AdError> error);
    void loadNextAdUnit(const adsdk::AdError& error);
    void presentIfAllowed();

    // FullScreenContentDelegate
    void adWillPresentFullScreenContent(adsdk::InterstitialAd& ad) override;
    void adDidFailToPresentFullScreenContentWithError(adsdk::InterstitialAd& ad,
                                                      const adsdk::AdError& error) override;
    void adWillDismissFullScreenContent(adsdk::InterstitialAd& ad) override;
    void adDidDismissFullScreenContent(adsdk::InterstitialAd& ad) override;

private:
    void runOnDismiss() const;
    void runOnFailed() const;
    void loadFromFirstUnitIfAllowed();
};
