//===- effects/FilteredPicture.h - A filter's look on one picture, at once ===//
//
// Runs a catalogue filter's still-picture chain on a picture and answers the
// result synchronously: what the asset generator, the contact sheet and the
// benchmarks need. Null when the chain delivers nothing (a blend of an unknown
// name, or a picture without pixels).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "effects/FilterDataModel.h"
#include "platform/graphics/Image.h"

namespace effects {

graphics::ImagePtr filteredPicture(FilterDataModel& filter, const graphics::ImagePtr& picture);

} // namespace effects
