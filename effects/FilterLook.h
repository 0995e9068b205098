//===- effects/FilterLook.h - The sketch editor's look as a value ----------===//
//
// What the sketch editor shows, as a value that can be applied to any picture on
// any thread: the selected catalogue filter's still-picture chain, then the
// person's adjustments by operation name (a textured "DissolveBlend" first,
// then brightness, contrast and saturation). FilterImageViewModel runs the same
// two stages on its working copy, through `connectAdjustments`; a save runs
// them on the photo itself (effects/FullResolutionLook.h).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "effects/FilterDataModel.h"
#include "platform/filters/PictureInput.h"
#include "platform/graphics/Image.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The adjustments' operations connected from a still picture of `source` to
// `sink`. `sources` are the pictures to process, in order; empty when nothing
// runs: then `showsSource` tells whether the source itself is the result (a
// blend whose texture is missing) or there is nothing to adjust at all.
struct AdjustmentGraph {
    std::vector<std::shared_ptr<filters::PictureInput>> sources;
    bool showsSource = false;
};
namespace effects {

AdjustmentGraph connectAdjustments(std::map<std::string, FilterData> adjustments,
                                   const graphics::ImagePtr& source,
                                   const std::shared_ptr<filters::ImageConsumer>& sink);

} // namespace effects

struct FilterLook {
    // Null: the picture as it is, before the adjustments.
    FilterDataModelPtr filter;
    std::map<std::string, FilterData> adjustments;

    // The look on `picture`, synchronously on the calling thread; null when the
    // filter's chain delivers nothing.
    graphics::ImagePtr apply(const graphics::ImagePtr& picture) const;
};
