//===- ads/AdsBannerObserver.h - Listening to a banner ----------------------===//
//
// What a banner reports, in this order: a banner was received and placed; it
// failed (code 1, the SDK's message); its full-screen destination will close;
// it has closed; the banner view was missing at a load (code 0).
//
//===----------------------------------------------------------------------===//
#pragma once

#include <string>

class AdsBannerObserver {
public:
    virtual ~AdsBannerObserver() = default;
    virtual void adsBannerDidReceiveAd() = 0;
    virtual void adsBannerDidFail(const std::string& message, int code) = 0;
    virtual void adsBannerWillDismissScreen() = 0;
    virtual void adsBannerDidDismissScreen() = 0;
    virtual void adsBannerNotInitialised(const std::string& message, int code) = 0;
};
