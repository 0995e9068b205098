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
#include "platform/filters/PointOperation.h"

namespace filters {

class BrightnessAdjustment final : public PointOperation {
public:
    BrightnessAdjustment() : PointOperation(1) {}
    float brightness() const;
    void setBrightness(float brightness);

private:
    PointStage stage(std::span<const Frame> inputs) override;
    float m_brightness = 0;
};

class ContrastAdjustment final : public PointOperation {
public:
    ContrastAdjustment() : PointOperation(1) {}
    float contrast() const;
    void setContrast(float contrast);

private:
    PointStage stage(std::span<const Frame> inputs) override;
    float m_contrast = 1;
};

class SaturationAdjustment final : public PointOperation {
public:
    SaturationAdjustment() : PointOperation(1) {}
    float saturation() const;
    void setSaturation(float saturation);

private:
    PointStage stage(std::span<const Frame> inputs) override;
    float m_saturation = 1;
};

class MonochromeFilter final : public PointOperation {
public:
    MonochromeFilter() : PointOperation(1) {}
    Color color() const;
    void setColor(Color color);
    float intensity() const;
    void setIntensity(float intensity);

private:
    PointStage stage(std::span<const Frame> inputs) override;
    Color m_color{0.6f, 0.45f, 0.3f, 1.0f};
    float m_intensity = 1;
};

} // namespace filters
