//===- platform/filters/ColorAdjustments.cpp - Brightness, contrast, saturation, monochrome ===//

#include "platform/filters/ColorAdjustments.h"

#include "platform/filters/PointKernels.h"

namespace filters {

PointStage BrightnessAdjustment::stage(std::span<const Frame>) {
    // These stages ignore the input frames: each one is built only from the parameters read
    // through whileLocked.
    return kernels::brightnessStage(m_parameters.whileLocked());
}

PointStage ContrastAdjustment::stage(std::span<const Frame>) {
    return kernels::contrastStage(m_parameters.whileLocked());
}

PointStage SaturationAdjustment::stage(std::span<const Frame>) {
    return kernels::saturationStage(m_parameters.whileLocked());
}

PointStage MonochromeFilter::stage(std::span<const Frame>) {
    return kernels::monochromeStage(m_parameters.whileLocked());
}

} // namespace filters
