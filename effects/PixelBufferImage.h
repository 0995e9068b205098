//===- effects/PixelBufferImage.h - Pictures to pixel buffers and back ----===//
//
// The two conversions a style model needs around it. pixelBuffer() draws the
// picture upright into a new opaque ARGB buffer of its size in points (each side
// truncated to whole pixels), so a translucent picture comes out as if laid on
// white; imageFromPixelBuffer() makes an upright picture at scale 1 from a buffer.
// Both answer null when there is nothing to convert (an empty size, no pixels, a
// buffer that cannot be made).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Image.h"
#include "platform/ml/PixelBuffer.h"

namespace effects {

ml::PixelBufferPtr pixelBuffer(const graphics::Image& image);

graphics::ImagePtr imageFromPixelBuffer(ml::PixelBuffer& buffer);

} // namespace effects
