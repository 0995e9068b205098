//===- platform/graphics/ImageEncoder.h - Pictures to PNG and JPEG bytes ----===//
//
// Both encoders write the bitmap as stored and never turn its pixels:
//  - PNG keeps alpha (straight alpha in the file, un-premultiplied here) and
//    records no orientation, so a turned image should be drawn upright first.
//  - JPEG has no alpha: a translucent bitmap is written as if composited over
//    black. It records a turned image's orientation in an EXIF Orientation tag,
//    so decoding the result gives the same picture with the same flag.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Data.h"
#include "platform/foundation/Result.h"
#include "platform/graphics/Image.h"

namespace graphics {

foundation::Result<foundation::Data> encodePng(const Image& image);

// `quality` runs from 0 (smallest) to 1 (best); values outside are clamped. From
// 0.9 up, colour is kept at full resolution (no chroma subsampling).
foundation::Result<foundation::Data> encodeJpeg(const Image& image, double quality);

} // namespace graphics
