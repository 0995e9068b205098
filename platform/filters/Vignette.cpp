//===- platform/filters/Vignette.cpp - Darkening towards the corners -------===//

#include "platform/filters/Vignette.h"

#include "platform/filters/PointKernels.h"

namespace filters {

Color Vignette::color() const {
    std::lock_guard lock(parametersMutex());
    return m_color;
}

void Vignette::setColor(Color color) {
    std::lock_guard lock(parametersMutex());
    m_color = color;
}

float Vignette::start() const {
    std::lock_guard lock(parametersMutex());
    return m_start;
}

void Vignette::setStart(float start) {
    std::lock_guard lock(parametersMutex());
    m_start = start;
}

float Vignette::end() const {
    std::lock_guard lock(parametersMutex());
    return m_end;
}

void Vignette::setEnd(float end) {
    std::lock_guard lock(parametersMutex());
    m_end = end;
}

PointStage Vignette::stage(std::span<const Frame>) {
    return {kernels::vignette, {m_color.red, m_color.green, m_color.blue, m_start, m_end}, nullptr};
}

} // namespace filters
