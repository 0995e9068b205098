//===- platform/photos/ImageScaling.h - Pictures at the size asked for -----===//
//
// The image manager's sizing rule. Aspect fit answers the largest picture that
// fits inside the target size; aspect fill the smallest that covers it, keeping
// the picture's proportions and cropping nothing. Pictures are never enlarged:
// a target larger than the picture (or imageManagerMaximumSize) gives the picture
// at its own size.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Image.h"

namespace photos {

// Numbered as the phone platform numbers them.
enum class ImageContentMode { aspectFit = 0, aspectFill = 1 };

// A target size asking for the whole picture; any size without area does too.
inline constexpr graphics::Size imageManagerMaximumSize{-1, -1};

namespace detail {

// The upright pixel size delivered for a picture of `original` upright pixels.
graphics::Size deliveredPixelSize(graphics::Size original, graphics::Size target,
                                  ImageContentMode mode);

// The picture drawn upright at exactly `pixelSize`, at scale 1; the picture itself
// when it already is. Null when it cannot be drawn.
graphics::ImagePtr drawnUpright(const graphics::ImagePtr& image, graphics::Size pixelSize);

} // namespace detail

} // namespace photos
