//===- platform/filters/PointKernels.h - Per-pixel operations on rows ------===//
//
// The row kernels behind the per-pixel operations (the lookup's is in
// LookupKernel.h). Each works in place on a `PixelRow` (values 0...255, straight
// colour unless the stage is marked premultiplied; see Frame.h) with the
// parameter block its operation put in the stage (KernelParameters.h).
// Luminance uses the weights 0.2125, 0.7154, 0.0721.
//
// The cheap ones also have a stored-pixel kernel (`StoredPixelKernel`, Frame.h)
// that works on the bytes directly with the same expressions and rounding;
// those of straight-colour formulas take only opaque spans, where stored
// colour is straight colour. For these stages turning bytes into float planes
// and back cost more than the formula.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/Frame.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace filters::kernels {

constexpr float redLuminance = 0.2125f;
constexpr float greenLuminance = 0.7154f;
constexpr float blueLuminance = 0.0721f;

// BrightnessParameters: rgb + brightness.
void brightness(const PointStage& stage, PixelRow& row);
// ContrastParameters: (rgb - 0.5)·contrast + 0.5.
void contrast(const PointStage& stage, PixelRow& row);
// SaturationParameters: mix(luminance, rgb, saturation).
void saturation(const PointStage& stage, PixelRow& row);
// MonochromeParameters: the luminance overlaid with the colour, mixed with the
// original by the intensity.
void monochrome(const PointStage& stage, PixelRow& row);
// VignetteParameters: mix(pixel, colour, smoothstep(start, end, distance from
// the centre in normalised coordinates)); prepared = its VignetteWeights for
// the frame's size when it has them.
void vignette(const PointStage& stage, PixelRow& row);

// The vignette's amount for every pixel of one frame size, worked out once
// for a running chain instead of a square root and a smoothstep per pixel per
// frame. Exactly the values the kernel computes otherwise.
struct VignetteWeights {
    // Larger frames compute their amounts as they go: 16 MB of weights would
    // cost more to read than to compute.
    static constexpr std::int64_t maximumPixelCount = std::int64_t{1} << 22;
    VignetteParameters parameters;
    int width = 0;
    int height = 0;
    std::vector<float> amounts;
};

// Null when the size is empty or above VignetteWeights::maximumPixelCount.
std::shared_ptr<const VignetteWeights> vignetteWeights(const VignetteParameters& parameters,
                                                       int width, int height);
// DissolveParameters; picture = second input: mix(first, second, mix) on all
// four stored (premultiplied) channels; its stage is marked premultiplied.
void dissolveBlend(const PointStage& stage, PixelRow& row);
// The dissolve on stored pixels: the same values, rounded, byte by byte.
bool dissolveStoredPixels(const PointStage& stage, const std::uint8_t* bgra, std::uint8_t* out,
                          const SpanPosition& span);
// Brightness, contrast, saturation and the vignette on stored pixels, for
// opaque spans.
bool vignetteStoredPixels(const PointStage& stage, const std::uint8_t* bgra, std::uint8_t* out,
                          const SpanPosition& span);
bool brightnessStoredPixels(const PointStage& stage, const std::uint8_t* bgra, std::uint8_t* out,
                            const SpanPosition& span);
bool contrastStoredPixels(const PointStage& stage, const std::uint8_t* bgra, std::uint8_t* out,
                          const SpanPosition& span);
bool saturationStoredPixels(const PointStage& stage, const std::uint8_t* bgra, std::uint8_t* out,
                            const SpanPosition& span);
// picture = second input (the source); the row is the backdrop, both in
// straight colour. Alpha becomes 1.
void hardLightBlend(const PointStage& stage, PixelRow& row);

} // namespace filters::kernels
