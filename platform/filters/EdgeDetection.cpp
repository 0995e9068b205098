//===- platform/filters/EdgeDetection.cpp - Sketch, threshold sketch, Prewitt, toon ===//

#include "platform/filters/EdgeDetection.h"

namespace filters {

EdgeOperation::EdgeOperation(kernels::EdgeKind kind, kernels::EdgeParameters defaults)
    : ImageProcessingOperation(1), m_kind(kind), m_parameters(parametersMutex(), defaults) {
}

Frame EdgeOperation::render(std::span<const Frame> inputs) {
    Frame input = inputs[0];
    // An edge picture of an edge picture needs its input's neighbours, so the
    // input is made whole first.
    if (input.isDeferred()) {
        auto pixels = input.materialized(outputPool());
        if (!pixels)
            return {};
        input = Frame(std::move(pixels));
    }
    if (std::int64_t{input.width()} * input.height() > Framebuffer::maximumPixelCount)
        return {};
    return Frame(kernels::edgeRows(std::move(input), m_kind, m_parameters.whileLocked()));
}

SketchFilter::SketchFilter() : EdgeOperation(kernels::EdgeKind::sketch, {.edgeStrength = 1}) {
}

ThresholdSketchFilter::ThresholdSketchFilter()
    : EdgeOperation(kernels::EdgeKind::thresholdSketch, {.edgeStrength = 1, .threshold = 0.25f}) {
}

PrewittEdgeDetection::PrewittEdgeDetection()
    : EdgeOperation(kernels::EdgeKind::prewitt, {.edgeStrength = 1}) {
}

ToonFilter::ToonFilter()
    : EdgeOperation(kernels::EdgeKind::toon, {.threshold = 0.2f, .quantizationLevels = 10}) {
}

} // namespace filters
