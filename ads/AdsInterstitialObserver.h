//===- ads/AdsInterstitialObserver.h - Listening to the interstitial --------===//
//
// What the interstitial controller reports, in this order: the ad will cover
// the screen; presenting failed (code 1: the SDK reported it, code 2: the
// can-present check refused); the ad will close; no ad was available (code 0:
// the delayed step found no ad or no screen, or the third unit failed to load).
//
//===----------------------------------------------------------------------===//
#pragma once

#include <string>

class AdsInterstitialObserver {
public:
    virtual ~AdsInterstitialObserver() = default;
    virtual void adsInterstitialWillPresent() = 0;
    virtual void adsInterstitialDidFailToPresent(const std::string& message, int code) = 0;
    virtual void adsInterstitialWillDismiss() = 0;
    virtual void adsInterstitialNoAdAvailable(const std::string& message, int code) = 0;
};
