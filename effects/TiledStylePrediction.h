//===- effects/TiledStylePrediction.h - A style model over a whole photo ---===//
//
// A style model takes pictures of one fixed pixel size (the provider's
// `pixelBufferSize`); MLModelProvider::predict squeezes any picture into it and
// stretches the answer back, which is right for the preview and blurry for a
// saved photo. Here the model runs instead on tiles of that size cut from the
// picture at its own resolution, each overlapping its neighbours by a quarter of
// a tile; across each overlap the tiles' answers are blended with weights
// falling linearly to zero at a tile's inner edge, so no seam shows. The
// picture's outer edges keep full weight. A picture no larger than one tile on
// either side runs whole, squeezed to the model's size as the preview runs.
//
// Only the provider's own prediction is called. Runs on the calling thread and
// blocks it (one prediction per tile); any thread but the main one.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "effects/MLModelProvider.h"
#include "platform/foundation/Result.h"
#include "platform/graphics/Image.h"

namespace effects {

// The styled picture at `picture`'s pixel size, upright at scale 1, or the first
// error of a tile's prediction or conversion.
foundation::Result<graphics::ImagePtr> predictInTiles(MLModelProvider& provider,
                                                      const graphics::Image& picture);

// The tiles' first pixels along a side of `length` pixels for tiles of `tile`
// pixels overlapping by `overlap`: from 0, the last one flush with the end.
std::vector<int> tileStarts(int length, int tile, int overlap);

} // namespace effects
