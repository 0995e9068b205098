//===- platform/filters/ColorAdjustments.cpp - Brightness, contrast, saturation, monochrome ===//

#include "platform/filters/ColorAdjustments.h"

#include "platform/filters/PointKernels.h"

namespace filters {

PointStage BrightnessAdjustment::stage(std::span<const Frame>) {
    return {kernels::brightness, m_parameters.whileLocked()};
}

PointStage ContrastAdjustment::stage(std::span<const Frame>) {
    return {kernels::contrast, m_parameters.whileLocked()};
}

PointStage SaturationAdjustment::stage(std::span<const Frame>) {
    return {kernels::saturation, m_parameters.whileLocked()};
}

PointStage MonochromeFilter::stage(std::span<const Frame>) {
    return {kernels::monochrome, m_parameters.whileLocked()};
}

} // namespace filters
