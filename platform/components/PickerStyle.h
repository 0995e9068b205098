//===- platform/components/PickerStyle.h - The picker's colours and icons --===//
//
// The few colours and drawn icons the picker's screens share: the house text
// colours, and 24-point line icons (folder, picture, camera) drawn in code in
// one colour, as the bundle's SVG icons are.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

namespace components::pickerstyle {

inline const graphics::Color ink{0x1C / 255.0, 0x1C / 255.0, 0x1E / 255.0, 1};
inline const graphics::Color secondaryInk{0x7B / 255.0, 0x7A / 255.0, 0x7B / 255.0, 1};
inline const graphics::Color ground{0xF2 / 255.0, 0xF2 / 255.0, 0xF2 / 255.0, 1};

graphics::ImagePtr folderIcon(graphics::Color color);
graphics::ImagePtr pictureIcon(graphics::Color color);
graphics::ImagePtr enclosingFolderIcon(graphics::Color color);

} // namespace components::pickerstyle
