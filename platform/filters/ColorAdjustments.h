//===- platform/filters/ColorAdjustments.h - Brightness, contrast, saturation, monochrome ===//
//
// Per-pixel colour operations with one input. Colours are straight 0...1 (see
// ImageProcessingOperation.h); alpha passes through unchanged. Luminance is 0.2125·r + 0.7154·g +
// 0.0721·b.
//
//   BrightnessAdjustment  rgb + brightness                       (default 0)
//   ContrastAdjustment    (rgb − 0.5)·contrast + 0.5             (default 1)
//   SaturationAdjustment  mix(luminance, rgb, saturation)        (default 1)
//   MonochromeFilter      each channel of the colour overlaid on the luminance L:
//                         L < 0.5 ? 2·L·c : 1 − 2(1 − L)(1 − c), then
//                         mix(original, that, intensity)
//                         (defaults: colour 0.6, 0.45, 0.3; intensity 1)
//
// Parameters are taken as given, without clamping; results are clamped to 0...1.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/Color.h"
#include "platform/filters/KernelParameters.h"
#include "platform/filters/LockedParameters.h"
#include "platform/filters/PointOperation.h"

namespace filters {

class BrightnessAdjustment final : public PointOperation {
    using Parameters = kernels::BrightnessParameters;

public:
    BrightnessAdjustment() : PointOperation(1) {}
    float brightness() const { return m_parameters.get(&Parameters::brightness); }
    void setBrightness(float value) { m_parameters.set(&Parameters::brightness, value); }

private:
    PointStage stage(std::span<const Frame> inputs) override;
    LockedParameters<Parameters> m_parameters{parametersMutex(), {}};
};

class ContrastAdjustment final : public PointOperation {
    using Parameters = kernels::ContrastParameters;

public:
    ContrastAdjustment() : PointOperation(1) {}
    float contrast() const { return m_parameters.get(&Parameters::contrast); }
    void setContrast(float value) { m_parameters.set(&Parameters::contrast, value); }

private:
    PointStage stage(std::span<const Frame> inputs) override;
    LockedParameters<Parameters> m_parameters{parametersMutex(), {}};
};

class SaturationAdjustment final : public PointOperation {
    using Parameters = kernels::SaturationParameters;

public:
    SaturationAdjustment() : PointOperation(1) {}
    float saturation() const { return m_parameters.get(&Parameters::saturation); }
    void setSaturation(float value) { m_parameters.set(&Parameters::saturation, value); }

private:
    PointStage stage(std::span<const Frame> inputs) override;
    LockedParameters<Parameters> m_parameters{parametersMutex(), {}};
};

class MonochromeFilter final : public PointOperation {
    using Parameters = kernels::MonochromeParameters;

public:
    MonochromeFilter() : PointOperation(1) {}
    Color color() const { return m_parameters.get(&Parameters::color); }
    void setColor(Color value) { m_parameters.set(&Parameters::color, value); }
    float intensity() const { return m_parameters.get(&Parameters::intensity); }
    void setIntensity(float value) { m_parameters.set(&Parameters::intensity, value); }

private:
    PointStage stage(std::span<const Frame> inputs) override;
    LockedParameters<Parameters> m_parameters{parametersMutex(), {}};
};

} // namespace filters
