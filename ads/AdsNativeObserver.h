//===- ads/AdsNativeObserver.h - Listening to a native ad -------------------===//
//
// Only the failure report is ever made (code 0, the native ad could not be
// loaded or had no screen); the other three are there for a listener that
// wants to know more, and nothing calls them.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <string>

class AdsNativeObserver {
public:
    virtual ~AdsNativeObserver() = default;
    virtual void adsNativeDidReceiveAd() {}
    virtual void adsNativeDidRecordImpression() {}
    virtual void adsNativeDidRecordClick() {}
    virtual void adsNativeDidFail(const std::string& message, int code) = 0;
};
