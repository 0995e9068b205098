//===- platform/graphics/ExifBlock.h - The orientation in a JPEG's APP1 -----===//
//
// Reads and writes the one EXIF field the platform uses, Orientation, through
// libexif. A block is the APP1 payload: "Exif\0\0" followed by TIFF data.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Image.h"

#include <cstdint>
#include <span>
#include <vector>

namespace graphics::detail {

// Whether an APP1 payload is EXIF (other APP1 blocks hold XMP and the like).
bool isExifBlock(std::span<const std::uint8_t> block);

// `up` when the block is not EXIF, has no Orientation tag, or holds a value outside 1...8.
Orientation orientationFromExifBlock(std::span<const std::uint8_t> block);

// A block recording only `orientation`; empty when libexif cannot make one.
std::vector<std::uint8_t> exifBlockWithOrientation(Orientation orientation);

} // namespace graphics::detail
