//===- platform/filters/Vignette.h - Darkening towards the corners ---------===//
//
// With d the distance of a pixel's centre, in normalised coordinates, from the
// middle of the picture (0.5, 0.5), and p = smoothstep(start, end, d), the
// vignette makes rgb = mix(pixel, colour, p); alpha passes through, and only
// the colour's red, green and blue are used. Defaults: colour black, start 0.3,
// end 0.75. A running chain works out the amount of each pixel once per frame
// size, start and end, not per frame.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/Color.h"
#include "platform/filters/KernelParameters.h"
#include "platform/filters/LockedParameters.h"
#include "platform/filters/PointKernels.h"
#include "platform/filters/PointOperation.h"

namespace filters {

class Vignette final : public PointOperation {
    using Parameters = kernels::VignetteParameters;

public:
    Vignette() : PointOperation(1) {}
    Color color() const { return m_parameters.get(&Parameters::color); }
    void setColor(Color value) { m_parameters.set(&Parameters::color, value); }
    float start() const { return m_parameters.get(&Parameters::start); }
    void setStart(float value) { m_parameters.set(&Parameters::start, value); }
    float end() const { return m_parameters.get(&Parameters::end); }
    void setEnd(float value) { m_parameters.set(&Parameters::end, value); }

private:
    PointStage stage(std::span<const Frame> inputs) override;
    LockedParameters<Parameters> m_parameters{parametersMutex(), {}};
    // The amounts for the last frame size, start and end (under the lock).
    std::shared_ptr<const kernels::VignetteWeights> m_weights;
};

} // namespace filters
