//===- platform/filters/EdgeDetection.cpp - Sketch, threshold sketch, Prewitt, toon ===//

#include "platform/filters/EdgeDetection.h"

namespace filters {

EdgeOperation::EdgeOperation(kernels::EdgeKind kind, kernels::EdgeParameters defaults)
    : ImageProcessingOperation(1), m_kind(kind), m_parameters(parametersMutex(), defaults) {
}

Frame EdgeOperation::render(std::span<const Frame> inputs) {
    const Frame& input = inputs[0];
    auto output = outputPool().acquire(input.width(), input.height());
    if (!output)
        return {};
    kernels::renderEdges(input, m_kind, m_parameters.whileLocked(), *output);
    return Frame(std::move(output));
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
