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

// How hard PNG compression works. Large pictures (a megapixel and more) are
// compressed on every core either way: the rows are cut into bands deflated
// independently and joined into one zlib stream, as parallel gzip tools do.
enum class PngCompression {
    // zlib level 3 with each row's filter chosen adaptively: for pictures that
    // are kept (on photographs about 2% larger than level 6, three times faster).
    balanced,
    // zlib level 1 with the Up filter on every row: for intermediates read back
    // soon (captures, thumbnails, working copies); about 12% larger, more than
    // twice as fast.
    fast,
};

foundation::Result<foundation::Data>
encodePng(const Image& image, PngCompression compression = PngCompression::balanced);

// `quality` runs from 0 (smallest) to 1 (best); values outside are clamped. From
// 0.9 up, colour is kept at full resolution (no chroma subsampling).
foundation::Result<foundation::Data> encodeJpeg(const Image& image, double quality);

} // namespace graphics
