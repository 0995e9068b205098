//===- platform/filters/PointKernels.h - Per-pixel operations on rows ------===//
//
// The row kernels behind the per-pixel operations (the lookup's is in
// LookupKernel.h). Each works in place on a `PixelRow` (values 0...255, straight
// colour unless the stage is marked premultiplied; see Frame.h) with the
// parameter block its operation put in the stage (KernelParameters.h).
// Luminance uses the weights 0.2125, 0.7154, 0.0721.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/Frame.h"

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
// the centre in normalised coordinates)).
void vignette(const PointStage& stage, PixelRow& row);
// DissolveParameters; picture = second input: mix(first, second, mix) on all
// four stored (premultiplied) channels; its stage is marked premultiplied.
void dissolveBlend(const PointStage& stage, PixelRow& row);
// picture = second input (the source); the row is the backdrop, both in
// straight colour. Alpha becomes 1.
void hardLightBlend(const PointStage& stage, PixelRow& row);

} // namespace filters::kernels
