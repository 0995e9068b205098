//===- effects/WorkingCopy.h - The picture the filters run on --------------===//
//
// Filters never run on a whole photo: the sketch editor, the demo run and the
// contact sheet all filter the same working copy, at most 500 points on its
// longer side. This is the one place that rule lives.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Image.h"

constexpr double workingCopyLongestSide = 500;

namespace effects {

// The image itself when its longer side is at most 500 points; otherwise the image
// redrawn (upright) with that side at 500 points and the same aspect ratio, each
// pixel the average of the photo's pixels it covers, at the main screen's scale
// or, for a photo with fewer pixels than that needs, at the scale that keeps the
// photo's own pixel size: a photo is never enlarged.
graphics::ImagePtr workingCopy(const graphics::ImagePtr& image);

// The pixel size workingCopy() gives `image`, without drawing it.
graphics::Size workingCopyPixelSize(const graphics::Image& image);

} // namespace effects
