//===- platform/graphics/SvgImage.h - Vector pictures as bitmaps ------------===//
//
// Renders an SVG document through librsvg at a scale: the picture measures the
// document's intrinsic size in points (its width and height, or its view box).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"
#include "platform/graphics/Image.h"

#include <filesystem>

namespace graphics {

foundation::Result<ImagePtr> renderSvgFile(const std::filesystem::path& path, double scale);

} // namespace graphics
