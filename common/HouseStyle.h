//===- common/HouseStyle.h - The colours, type and measures of every screen -===//
//
// One look for the whole program, so every screen reads as made by one hand.
//
// Colours are named by their role; each is the asset catalogue's colour for it,
// black when the catalogue lacks it:
//  - `ink`: "App.Black", text, icons and their tint, filled buttons;
//  - `secondaryInk`: "App.Grey", secondary text, captions, quiet borders;
//  - `inkOnFill`: "App.White", text on an ink-filled button.
// Pictures being edited lie on a light grey ground.
//
// Headings are set in "CabinSketch-Bold"; the bar items built on these are in
// BarItems.h.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"

#include <optional>

namespace housestyle {

graphics::Color ink();
graphics::Color secondaryInk();
graphics::Color inkOnFill();
inline const graphics::Color pictureGround{0xF2 / 255.0, 0xF2 / 255.0, 0xF2 / 255.0, 1};

// "CabinSketch-Bold" at `size`; absent when the font is not installed.
std::optional<graphics::Font> installedHeadingFont(double size);
// "CabinSketch-Bold" at `size`, or the bold system face when it is not installed.
graphics::Font headingFont(double size);

// The distance of content from the screen's edges.
inline constexpr double margin = 16;
// The side of a thumbnail in the editors' strips.
inline constexpr double thumbnailSide = 70;

} // namespace housestyle
