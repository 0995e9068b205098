//===- platform/filters/ColorAdjustments.cpp - Brightness, contrast, saturation, monochrome ===//

#include "platform/filters/ColorAdjustments.h"

#include "platform/filters/PointKernels.h"

namespace filters {

PointStage BrightnessAdjustment::stage(std::span<const Frame>) {
    PointStage result{kernels::brightness, m_parameters.whileLocked()};
    result.storedPixelKernel = kernels::brightnessStoredPixels;
    return result;
}

PointStage ContrastAdjustment::stage(std::span<const Frame>) {
    PointStage result{kernels::contrast, m_parameters.whileLocked()};
    result.storedPixelKernel = kernels::contrastStoredPixels;
    return result;
}

PointStage SaturationAdjustment::stage(std::span<const Frame>) {
    PointStage result{kernels::saturation, m_parameters.whileLocked()};
    result.storedPixelKernel = kernels::saturationStoredPixels;
    return result;
}

PointStage MonochromeFilter::stage(std::span<const Frame>) {
    return {kernels::monochrome, m_parameters.whileLocked()};
}

} // namespace filters
