//===- platform/components/ScreenSizedCopy.h - A picture small enough to show ===//
//
// Views that show a photo of many megapixels draw a copy reduced to about the
// pixels they cover, never the photo itself: `screenSizedCopy` averages whole
// blocks of k x k stored pixels (k the largest whole factor that keeps the copy
// at least `pixels` in each upright direction), one pass over the photo, spread
// over the cores (graphics::averageOverAreas). The copy keeps the photo's orientation flag; a photo
// already small enough is answered as it is.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Image.h"

namespace components {

graphics::ImagePtr screenSizedCopy(const graphics::ImagePtr& image, graphics::Size pixels);

} // namespace components
