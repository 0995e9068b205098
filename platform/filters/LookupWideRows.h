//===- platform/filters/LookupWideRows.h - The lookup's row loops for wide vectors ===//
//
// Row loops for a prepared 512x512 lookup table (LookupKernel.h) that sample
// 8 pixels at once with AVX2 gathers, or 16 with AVX-512 ones. Every pixel
// finds the same coordinates and weights as the plain loop (by a route that
// rounds alike for every 8-bit value) and interpolates its eight texels with
// the same floating-point operations, in the same order (the module is built
// without contraction), so whichever loop a processor runs, the pixels come
// out the same, bit for bit.
//
// `texels` is the table's bytes, row after row, followed by `lookupTexelPadding`
// bytes: where a value falls on the last texel of a tile, its second texel's
// weight is zero, and the wide loops read the texel one past it (the next
// column or row, or that padding) rather than spend an instruction to stay
// inside the tile.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/Frame.h"

#include <cstddef>
#include <cstdint>

namespace filters::kernels {

constexpr std::size_t lookupTexelPadding = 512 * 4 + 64;

// Looks up every pixel of `row` through the table and mixes the result into it
// by `intensity`. Channels are read as the plain loop reads them: truncated to
// whole numbers for the table's coordinates.
using LookupRowLoop = void (*)(const std::uint8_t* texels, float intensity, PixelRow& row);

// Null where the processor lacks the instructions: AVX2 for the first, AVX-512
// with byte permutes (AVX512-VBMI) for the second.
LookupRowLoop avx2LookupRows();
LookupRowLoop avx512LookupRows();

} // namespace filters::kernels
