//===- platform/components/picker/PickerStyle.h - The picker's colours and icons --===//
//
// The few colours and drawn icons the picker's screens share: the house text
// colours, and 24-point line icons (folder, picture, camera) drawn in code in
// one colour, as the bundle's SVG icons are.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/controls/BarButtonItem.h"

#include <memory>
#include <string>

namespace components {
class ImagePickerController;
}

namespace components::pickerstyle {

inline const graphics::Color ink{0x1C / 255.0, 0x1C / 255.0, 0x1E / 255.0, 1};
inline const graphics::Color secondaryInk{0x7B / 255.0, 0x7A / 255.0, 0x7B / 255.0, 1};
inline const graphics::Color ground{0xF2 / 255.0, 0xF2 / 255.0, 0xF2 / 255.0, 1};

graphics::ImagePtr folderIcon(graphics::Color color);
graphics::ImagePtr pictureIcon(graphics::Color color);
graphics::ImagePtr enclosingFolderIcon(graphics::Color color);

// A bar button of the picker's screens in the house ink that calls `action` on
// the picker while the picker is still there.
std::shared_ptr<ui::BarButtonItem> pickerButton(const std::string& title,
                                                const std::string& accessibilityIdentifier,
                                                std::weak_ptr<ImagePickerController> picker,
                                                void (ImagePickerController::*action)());

} // namespace components::pickerstyle
