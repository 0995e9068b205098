//===- platform/filters/ColorAdjustments.cpp - Brightness, contrast, saturation, monochrome ===//

#include "platform/filters/ColorAdjustments.h"

#include "platform/filters/PointKernels.h"

namespace filters {

float BrightnessAdjustment::brightness() const {
    std::lock_guard lock(parametersMutex());
    return m_brightness;
}

void BrightnessAdjustment::setBrightness(float brightness) {
    std::lock_guard lock(parametersMutex());
    m_brightness = brightness;
}

PointStage BrightnessAdjustment::stage(std::span<const Frame>) {
    return {kernels::brightness, {m_brightness}, nullptr};
}

float ContrastAdjustment::contrast() const {
    std::lock_guard lock(parametersMutex());
    return m_contrast;
}

void ContrastAdjustment::setContrast(float contrast) {
    std::lock_guard lock(parametersMutex());
    m_contrast = contrast;
}

PointStage ContrastAdjustment::stage(std::span<const Frame>) {
    return {kernels::contrast, {m_contrast}, nullptr};
}

float SaturationAdjustment::saturation() const {
    std::lock_guard lock(parametersMutex());
    return m_saturation;
}

void SaturationAdjustment::setSaturation(float saturation) {
    std::lock_guard lock(parametersMutex());
    m_saturation = saturation;
}

PointStage SaturationAdjustment::stage(std::span<const Frame>) {
    return {kernels::saturation, {m_saturation}, nullptr};
}

Color MonochromeFilter::color() const {
    std::lock_guard lock(parametersMutex());
    return m_color;
}

void MonochromeFilter::setColor(Color color) {
    std::lock_guard lock(parametersMutex());
    m_color = color;
}

float MonochromeFilter::intensity() const {
    std::lock_guard lock(parametersMutex());
    return m_intensity;
}

void MonochromeFilter::setIntensity(float intensity) {
    std::lock_guard lock(parametersMutex());
    m_intensity = intensity;
}

PointStage MonochromeFilter::stage(std::span<const Frame>) {
    return {kernels::monochrome, {m_color.red, m_color.green, m_color.blue, m_intensity}, nullptr};
}

} // namespace filters
