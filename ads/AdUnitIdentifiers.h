//===- ads/AdUnitIdentifiers.h - The application's ad units -----------------===//
//
// The ad unit identifiers of the application's account with the ad network:
// the native unit of the home and result screens and the banner unit of the
// album grid. (The three interstitial units are the raw values of
// AdmodProductionConfiguration::admodId_Interstitial.) The house ads of the
// bundle serve every unit; an ad server sees the identifier in each request.
//
//===----------------------------------------------------------------------===//
#pragma once

inline constexpr const char* nativeAdUnitIdentifier = "velmora-house/native/1";
inline constexpr const char* bannerAdUnitIdentifier = "velmora-house/banner/1";
