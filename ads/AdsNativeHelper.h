//===- ads/AdsNativeHelper.h - Building a native-ad template ----------------===//
//
// The template view of a type, from its nib, framed at the origin with the
// screen's width and the type's height. The templates are part of the bundle:
// a nib that is missing or whose first view is not a native ad view stops the
// program with "failed to load nib " and the type's name.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "ads/AdViewType.h"
#include "platform/adsdk/NativeAdView.h"

#include <memory>

class AdsNativeHelper {
public:
    static std::shared_ptr<adsdk::NativeAdView> makeNativeAdView(AdViewType type);
};
