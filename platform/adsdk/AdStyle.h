//===- platform/adsdk/AdStyle.h - The look of the SDK's own views -----------===//
//
// The colours and type the SDK draws its own chrome in (the "Ad" badge, the
// interstitial's close control, the destination page), matched to the house
// style of the program the SDK lives in: near-black text on white, a grey for
// secondary text, DejaVu Sans, CabinSketch for headings when it is installed.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"

#include <memory>
#include <string>

namespace ui {
class Label;
}

namespace adsdk::style {

inline graphics::Color ink() {
    return {0x1C / 255.0, 0x1C / 255.0, 0x1E / 255.0, 1};
}
inline graphics::Color secondaryInk() {
    return {0x7B / 255.0, 0x7A / 255.0, 0x7B / 255.0, 1};
}
inline graphics::Color badgeYellow() {
    return {0xF5 / 255.0, 0xC4 / 255.0, 0x3B / 255.0, 1};
}

// "CabinSketch-Bold" at `size`, or the bold system face when it is not installed.
graphics::Font headingFont(double size);
graphics::Font bodyFont(double size, graphics::FontWeight weight = graphics::FontWeight::regular);

// The small "Ad" badge every ad wears, 22 x 14 points.
std::shared_ptr<ui::Label> makeAdBadge();

} // namespace adsdk::style
