//===- tools/LookFigures.h - Numbers that say how a look treats a photo ----===//
//
// What a person sees at a glance, measured: how far apart two pictures are,
// and how much of a picture has gone near black. The grid tool prints them
// beside the pictures and the catalogue tests hold the looks to them.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Image.h"

namespace assets {

// At or below this luminance (0...1) a pixel reads as black on a phone screen.
constexpr double nearBlackLuminance = 0.125;

// Mean absolute difference per colour channel, in 8-bit steps, of two pictures
// of the same pixel size; pictures of different sizes are 255 apart.
double meanDifference(const graphics::Image& first, const graphics::Image& second);

// The share (0...1) of the picture's pixels whose luminance is at most
// `nearBlackLuminance`.
double nearBlackShare(const graphics::Image& picture);

} // namespace assets
