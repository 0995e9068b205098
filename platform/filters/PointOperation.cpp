//===- platform/filters/PointOperation.cpp - Operations that work pixel by pixel ===//

#include "platform/filters/PointOperation.h"

namespace filters {

Frame PointOperation::render(std::span<const Frame> inputs) {
    PointStage next = stage(inputs);
    if (!next.kernel)
        return inputs[0];
    if (inputs[0].canAppendStage())
        return inputs[0].appending(std::move(next));
    // Too many stages pending: finish them here and start a new run.
    auto pixels = inputs[0].materialized(outputPool());
    if (!pixels)
        return {};
    return Frame(std::move(pixels)).appending(std::move(next));
}

} // namespace filters
