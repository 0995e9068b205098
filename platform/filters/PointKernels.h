//===- platform/filters/PointKernels.h - Per-pixel operations as stages ----===//
//
// The stages behind the per-pixel operations (the lookup's is in
// LookupKernel.h), each made from its operation's parameter block
// (KernelParameters.h). The cheap ones take their formula from
// PointFormulas.h and run it two ways: over float planes (straight colour
// unless the stage is marked premultiplied; see StageList.h), and, while a span
// has been through no float stage, straight on the stored bytes. The bytes way
// takes only opaque spans for straight-colour formulas, where stored colour is
// straight colour; for these stages turning bytes into float planes and back
// cost more than the formula.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/StageList.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace filters::kernels {

constexpr float redLuminance = 0.2125f;
constexpr float greenLuminance = 0.7154f;
constexpr float blueLuminance = 0.0721f;

// rgb + brightness.
PointStage brightnessStage(const BrightnessParameters& parameters);
// (rgb - 0.5)·contrast + 0.5.
PointStage contrastStage(const ContrastParameters& parameters);
// mix(luminance, rgb, saturation).
PointStage saturationStage(const SaturationParameters& parameters);
// The luminance overlaid with the colour, mixed with the original by the
// intensity.
PointStage monochromeStage(const MonochromeParameters& parameters);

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
// mix(pixel, colour, smoothstep(start, end, distance from the centre in
// normalised coordinates)), with `weights` for the frame's size when there are
// some.
PointStage vignetteStage(const VignetteParameters& parameters,
                         std::shared_ptr<const VignetteWeights> weights);

// mix(first, second, mix) on all four stored (premultiplied) channels, with
// `second` the second input at the frame's size.
PointStage dissolveStage(const DissolveParameters& parameters,
                         std::shared_ptr<const Framebuffer> second);

// picture = second input (the source); the row is the backdrop, both in
// straight colour. Alpha becomes 1.
void hardLightBlend(const PointStage& stage, PixelRow& row);

} // namespace filters::kernels
