//===- platform/adsdk/MobileAds.h - The SDK's shared state -----------------===//
//
// The ad source every ad of the process asks, made from the bundle's ads
// configuration on first use (AdSourceConfiguration.h); tests and scripted
// runs install their own. `fetchCreative` is the one way the SDK's ad objects
// ask for an ad: it fills in the size and, while tracking is authorized, the
// advertising identifier, and answers on the main queue in a later turn.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/adsdk/AdSource.h"

#include <memory>
#include <mutex>

namespace adsdk {

class MobileAds {
public:
    static MobileAds& shared();

    std::shared_ptr<AdSource> adSource();
    // Replaces the source; nullptr brings back the configured one.
    void setAdSource(std::shared_ptr<AdSource> source);

private:
    MobileAds() = default;
    std::mutex m_mutex;
    std::shared_ptr<AdSource> m_source;
};

void fetchCreative(AdFormat format, const std::string& adUnitID, double width, double height,
                   AdFetchCompletion completion);

} // namespace adsdk
