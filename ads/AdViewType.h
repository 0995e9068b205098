//===- ads/AdViewType.h - The three native-ad templates ---------------------===//
//
// Each type names a template nib of the bundle and the template's height;
// every template is as wide as the main screen:
//
//   Small       "NativeAdViewSmallTemplate"        100 points
//   Medium      "NativeAdViewMediumTemplate"       the screen's width
//   FullScreen  "NativeAdViewFullScreenTemplate"   the screen's height
//
//===----------------------------------------------------------------------===//
#pragma once

#include <string_view>

enum class AdViewType { Small, Medium, FullScreen };

namespace ads {

std::string_view nibName(AdViewType type);
// "Small", "Medium", "FullScreen".
std::string_view caseName(AdViewType type);
// In points, on the main screen.
double templateHeight(AdViewType type);

} // namespace ads
