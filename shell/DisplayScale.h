//===- shell/DisplayScale.h - How many pixels a point takes on the desktop --===//
//
// The window shows the phone's 390 x 844 points at 2 pixels a point on a HiDPI
// display and at 1 elsewhere. The desktop says which it is by its scaling
// variables (GDK_SCALE, then QT_SCALE_FACTOR: 2 or more means HiDPI) or, when
// it sets none, by the display's density (144 dpi or more). A scale the
// display cannot hold (844 points taller than the usable height) falls back
// to 1.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <optional>
#include <string_view>

struct DisplayFacts {
    std::optional<std::string_view> gdkScale;
    std::optional<std::string_view> qtScaleFactor;
    std::optional<double> dotsPerInch;
    std::optional<int> usableHeightPixels;
};

namespace shell {

int displayScale(const DisplayFacts& facts);

} // namespace shell
