//===- effects/FullResolutionLook.h - The editor's look on the photo itself ===//
//
// The sketch editor previews its look on the working copy (effects/WorkingCopy.h)
// and saves it on the photo. Run plainly on the photo, the look would change with
// the size: the edge filters read neighbours one pixel apart, so their lines
// would come out thinner and fainter the larger the photo, and the textures,
// stretched over the whole picture, would keep their size only by luck.
//
// So the photo is redrawn at the smallest whole multiple s of the working copy's
// pixel size that is not smaller than the photo
// and split into s x s interleaved pictures, each the working copy's size (the
// pixels at (i, j) of every s x s block); the look runs on each, the results are
// interleaved back and redrawn at the photo's size. Every pixel of the result
// then sees its neighbours s pixels apart, one working-copy pixel, as on screen,
// and the textures cover each interleaved picture as they cover the working copy,
// while every pixel keeps its own value: the preview's look with the photo's
// detail.
//
// Runs on the calling thread and blocks it; any thread will do.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "effects/FilterLook.h"
#include "platform/graphics/Image.h"

namespace effects {

// The look on `photo`, at the photo's pixel size and scale 1, upright; null when
// the look delivers nothing or the photo has no pixels.
graphics::ImagePtr fullResolutionLook(const FilterLook& look, const graphics::ImagePtr& photo);

} // namespace effects
