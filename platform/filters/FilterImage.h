//===- platform/filters/FilterImage.h - One picture through one operation --===//
//
// `filterImage(image, operation)` runs a still picture through one operation
// (or operation group) synchronously and answers the result: the picture goes
// to the operation's first free input, the result comes back as a new image
// (scale 1, upright). The temporary connections are removed afterwards; the
// operation's other connections stay. Null when nothing came out: no pixels,
// or an operation still waiting for another input.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/Pipeline.h"
#include "platform/graphics/Image.h"

#include <memory>

namespace filters {

graphics::ImagePtr filterImage(const graphics::ImagePtr& image,
                               const std::shared_ptr<ImageConsumer>& entry,
                               const std::shared_ptr<ImageSource>& exit);

template <typename Operation>
graphics::ImagePtr filterImage(const graphics::ImagePtr& image,
                               const std::shared_ptr<Operation>& operation) {
    return filterImage(image, std::shared_ptr<ImageConsumer>(operation),
                       std::shared_ptr<ImageSource>(operation));
}

} // namespace filters
