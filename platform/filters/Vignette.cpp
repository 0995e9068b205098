//===- platform/filters/Vignette.cpp - Darkening towards the corners -------===//

#include "platform/filters/Vignette.h"

#include "platform/filters/PointKernels.h"

namespace filters {

PointStage Vignette::stage(std::span<const Frame> inputs) {
    const auto& parameters = m_parameters.whileLocked();
    const Frame& input = inputs[0];
    // The amounts depend only on the frame size, start and end, so a change of colour reuses them.
    // A change to any of those three recomputes them before the stage is built.
    const bool kept = m_weights && m_weights->width == input.width() &&
                      m_weights->height == input.height() &&
                      m_weights->parameters.start == parameters.start &&
                      m_weights->parameters.end == parameters.end;
    if (!kept)
        m_weights = kernels::vignetteWeights(parameters, input.width(), input.height());
    return kernels::vignetteStage(parameters, m_weights);
}

} // namespace filters
