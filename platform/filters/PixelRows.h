//===- platform/filters/PixelRows.h - Rows of pixels as float planes -------===//
//
// A `PixelRow` is one row, or a span of one, unpacked for the float kernels:
// each channel in its own array, values 0...255. Between stages the colour is
// premultiplied, as stored; while a straight-colour kernel runs it is straight
// (see StageList.h). Kernels loop over plain float spans so the compiler can
// vectorise them.
//
// Here too are the conversions between stored pixels (B, G, R, A bytes,
// premultiplied) and such rows, with the rounding storing a result as 8 bits
// does, and the per-thread scratch the rows live in.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <cstddef>
#include <cstdint>

namespace filters {

struct PixelRow {
    float* red;
    float* green;
    float* blue;
    float* alpha;
    int width; // of the span
    int y;
    int frameHeight;
    // Every alpha is 255; a kernel that changes alpha keeps this true to it.
    bool opaque = true;
    int x = 0; // the span's first column
    int frameWidth = 0;
};

// Per-thread float storage for rows, grown on first use and then reused.
// `slot` tells apart buffers a kernel needs at the same time (0...5). Slots 0
// and 1 belong to rendering and the point stages, 2...5 to row producers,
// whose rows are rendered while the producer is midway through its band.
float* scratchFloats(int slot, std::size_t count);
// A row of `width` pixels in per-thread scratch `slot`.
PixelRow scratchRow(int slot, int width);

// Unpacks one stored row into a pixel row (setting `opaque`), and packs it
// back (values must be integers in 0...255, as after roundToStoredPrecision).
void unpackRow(const std::uint8_t* bgra, PixelRow& row);
void packRow(const PixelRow& row, std::uint8_t* bgra);
// Clamps every channel to 0...255 and rounds it to the nearest integer: what
// storing a pass's result as 8 bits does. NaN becomes 0. Alpha is left alone
// unless the stage changed it (it is whole numbers already).
void roundToStoredPrecision(PixelRow& row, bool alphaChanged);
// Premultiplied colour to straight colour; colour of alpha 0 becomes 0.
void unpremultiply(PixelRow& row);
// Straight colour back to what is stored: alpha rounded as above, colour
// clamped to 0...255, multiplied by alpha / 255 and rounded, never above alpha.
void premultiplyToStoredPrecision(PixelRow& row);

// Whether every pixel of `count` stored pixels has alpha 255.
bool opaquePixels(const std::uint8_t* bgra, int count);

} // namespace filters
