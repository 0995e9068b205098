//===- ads/AdsNibs.h - The interface files of the ads -----------------------===//
//
// Registers the nibs the ads use: "AdForwardView" (the loading overlay) and
// the three native-ad templates "NativeAdViewSmallTemplate",
// "NativeAdViewMediumTemplate" and "NativeAdViewFullScreenTemplate", laid out
// for a 390-point-wide screen. Each template's first top-level view is the
// SDK's native ad view with its asset outlets connected (also by name, for
// the test driver: "headlineView", "mediaView", "bodyView",
// "callToActionView", "iconView", "starRatingView", "storeView",
// "priceView", "advertiserView"). The program calls this once at start-up.
//
//===----------------------------------------------------------------------===//
#pragma once

namespace ads {

void registerAdsNibs();

} // namespace ads
