//===- platform/filters/PointKernels.h - Per-pixel operations on rows ------===//
//
// The row kernels behind the per-pixel operations. Each works in place on a
// `PixelRow` (values 0...255) with the parameters its operation packed into the
// stage, in the order listed here. Luminance uses the weights 0.2125, 0.7154,
// 0.0721.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/Frame.h"

#include <array>
#include <memory>

namespace filters::kernels {

constexpr float redLuminance = 0.2125f;
constexpr float greenLuminance = 0.7154f;
constexpr float blueLuminance = 0.0721f;

// [0] brightness (0...1 scale): rgb + b.
void brightness(const PointStage& stage, PixelRow& row);
// [0] contrast: (rgb - 0.5)·c + 0.5.
void contrast(const PointStage& stage, PixelRow& row);
// [0] saturation: mix(luminance, rgb, s).
void saturation(const PointStage& stage, PixelRow& row);
// [0..2] colour red, green, blue (0...1), [3] intensity: the luminance overlaid
// with the colour, mixed with the original by the intensity.
void monochrome(const PointStage& stage, PixelRow& row);
// [0..2] colour red, green, blue (0...1), [3] start, [4] end: mix(pixel, colour,
// smoothstep(start, end, distance from the centre in normalised coordinates)).
void vignette(const PointStage& stage, PixelRow& row);
// [0] mix; picture = second input: mix(first, second, mix) on all four channels.
void dissolveBlend(const PointStage& stage, PixelRow& row);
// picture = second input (the source); the row is the backdrop. Alpha becomes 1.
void hardLightBlend(const PointStage& stage, PixelRow& row);
// Where the lookup samples a 512x512 table for each 8-bit value, as byte
// offsets into the table: prepared once per table, so the kernel does no
// floating-point rounding per pixel.
struct LookupCoordinates {
    std::array<int, 256> redOffset0, redOffset1;     // column within a tile, times 4
    std::array<float, 256> redWeight;                // of redOffset1
    std::array<int, 256> greenOffset0, greenOffset1; // row within a tile, times the stride
    std::array<float, 256> greenWeight;              // of greenOffset1
    std::array<int, 256> lowTile, highTile;          // tiles ⌊b·63⌋ and ⌈b·63⌉
    std::array<float, 256> blueFraction;             // of highTile
};

// Null unless the table is 512x512, the size the coordinates are made for.
std::shared_ptr<const LookupCoordinates> makeLookupCoordinates(const Framebuffer& table);

// [0] intensity; picture = the 8x8 grid of 64x64 tiles lookup table; prepared =
// its LookupCoordinates when it has them.
void lookup(const PointStage& stage, PixelRow& row);

} // namespace filters::kernels
