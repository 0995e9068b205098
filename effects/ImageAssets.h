//===- effects/ImageAssets.h - Pictures the catalogue names -----------------===//
//
// Textures, lookup tables and thumbnails are image assets of the main bundle,
// found by their exact name. A texture or table enters a chain as a still
// picture source that is never smoothed and never turned (upright).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/PictureInput.h"
#include "platform/graphics/Image.h"

#include <memory>
#include <string_view>

namespace effects {

// The asset of that name at the main screen's scale; null when the bundle has none.
graphics::ImagePtr imageAsset(std::string_view name);

// A picture source as every chain of the program makes one: smoothly-scale-output
// off, upright orientation.
std::shared_ptr<filters::PictureInput> makeStillPicture(const graphics::ImagePtr& image);

} // namespace effects
