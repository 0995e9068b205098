//===- platform/filters/Vignette.cpp - Darkening towards the corners -------===//

#include "platform/filters/Vignette.h"

#include "platform/filters/PointKernels.h"

namespace filters {

PointStage Vignette::stage(std::span<const Frame>) {
    return {kernels::vignette, m_parameters.whileLocked()};
}

} // namespace filters
