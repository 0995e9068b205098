//===- common/ImageHelpers.h - Redrawing pictures ---------------------------===//
//
// The redraws every screen uses. None keeps state; all may run on any thread.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Image.h"

namespace common {

// Redraws the whole picture stretched into `size` points at the main screen's scale:
// another aspect ratio distorts the picture rather than cropping it.
graphics::ImagePtr resized(const graphics::Image& image, graphics::Size size);

// Redraws the stored bitmap, orientation not applied, into exactly
// trunc(width) x trunc(height) pixels at scale 1, orientation up, keeping the bitmap's
// alpha info. Shrinking averages every source pixel a destination pixel covers (a
// box filter); enlarging is bilinear between pixel centres. Absent for an image
// without a bitmap, or for a size that makes no bitmap (zero, negative, not finite
// or more than 32767 pixels a side). The pixels are graphics::resampleSmoothly's.
graphics::ImagePtr resizedToPixels(const graphics::Image& image, double width, double height);

// The image itself when it is upright; otherwise an upright copy with the same size
// in points and the same scale, drawn opaque when `isOpaque`.
graphics::ImagePtr normalizedOrientation(const graphics::ImagePtr& image, bool isOpaque);

// The picture laid on white, as an opaque picture of the same size, scale and
// orientation: what every step that cannot keep transparency (JPEG, the opaque
// buffers of the style models, the editors' opaque canvases) must be given, so
// transparent parts come out white rather than black. An opaque picture, or one
// without a bitmap, comes back as it is.
graphics::ImagePtr flattenedOntoWhite(const graphics::ImagePtr& image);

// A photo as the editors take it: upright, laid on white, at scale 1 (one point a
// pixel). Always a new image, even when nothing else had to change.
graphics::ImagePtr editablePhoto(const graphics::ImagePtr& image);

} // namespace common
