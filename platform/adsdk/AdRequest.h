//===- platform/adsdk/AdRequest.h - What an ad request carries -------------===//
//
// A `Request` is the plain request the program sends: no targeting, no extras.
// An `AdSize` is a banner's size in points; the full-width portrait size has
// no width of its own and takes the main screen's width when drawn.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <optional>
#include <string_view>

namespace adsdk {

struct Request {};

enum class AdFormat { banner, interstitial, native };

// "banner", "interstitial", "native": the names the ad inventory and the ad server use.
std::string_view adFormatName(AdFormat format);
std::optional<AdFormat> adFormatNamed(std::string_view name);

struct AdSize {
    // Absent for a full-width size: the banner is as wide as the screen.
    std::optional<double> width;
    double height = 0;
};

// The full-width size of `height` points for a phone held upright.
AdSize portraitAnchoredAdaptiveBannerAdSize(double height);
// The width and height the size gives on the main screen.
double adSizeWidth(const AdSize& size);

} // namespace adsdk
