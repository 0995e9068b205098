//===- platform/graphics/PixelConversion.h - Straight and premultiplied alpha ===//
//
// Files store straight alpha; bitmaps store premultiplied alpha. These convert
// one BGRA row between the two, rounding to nearest.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <cstdint>

namespace graphics::detail {

void premultiplyRow(std::uint8_t* bgra, int width);
// Writes `width` straight-alpha RGBA pixels from premultiplied BGRA ones.
void unpremultiplyRowToRgba(const std::uint8_t* bgra, std::uint8_t* rgba, int width);
// Writes `width` RGB pixels from BGRA ones, dropping alpha (for opaque pictures).
void bgraRowToRgb(const std::uint8_t* bgra, std::uint8_t* rgb, int width);

} // namespace graphics::detail
