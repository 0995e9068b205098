//===- platform/graphics/Resample.h - Pictures redrawn at another size -----===//
//
// The one family of resamplers every layer calls: the filter framework's
// stretched inputs, the components' screen-sized copies and the program's
// redraws. All work on premultiplied BGRA rows (the layout of `Bitmap`), write
// every destination pixel, keep no state and run in row bands on the worker
// pool (platform/dispatch/WorkerPool.h).
//
//  - `averageOverAreas` (shrink): each destination pixel is the rounded mean of
//    the whole source pixels its span covers, the span of index i along an axis
//    being [i*S/D, (i+1)*S/D) (at least one pixel). At a whole factor k the
//    spans are k x k blocks. Cheap and exact in integers; meant for shrinking.
//  - `sampleBilinear` (stretch): destination pixel centres map to the same
//    normalised coordinates in the source, sampled bilinearly with edges
//    clamped, in one pass and without allocating once the calling thread is
//    warm: for stretches made every frame.
//  - `resampleSmoothly` (reduce): along each axis on its own, a box filter
//    weighted by overlap when shrinking (every source pixel counts, even at
//    thousands to one) and bilinear between pixel centres, as above, when
//    enlarging; weights in fixed point that add up to exactly one, so a flat
//    colour stays exact. For redraws that must not alias.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Bitmap.h"

#include <cstddef>
#include <cstdint>

namespace graphics {

// Rows of BGRA pixels held elsewhere, `stride` bytes apart.
struct PixelRows {
    const std::uint8_t* pixels;
    int width;
    int height;
    std::ptrdiff_t stride;

    static PixelRows of(const Bitmap& bitmap) {
        return {bitmap.pixels(), bitmap.width(), bitmap.height(), bitmap.stride()};
    }
    const std::uint8_t* row(int y) const { return pixels + y * stride; }
};

struct MutablePixelRows {
    std::uint8_t* pixels;
    int width;
    int height;
    std::ptrdiff_t stride;

    static MutablePixelRows of(Bitmap& bitmap) {
        return {bitmap.pixels(), bitmap.width(), bitmap.height(), bitmap.stride()};
    }
    std::uint8_t* row(int y) const { return pixels + y * stride; }
};

void averageOverAreas(PixelRows source, MutablePixelRows destination);

void sampleBilinear(PixelRows source, MutablePixelRows destination);

// With `opaque`, every destination alpha byte is 255.
void resampleSmoothly(PixelRows source, MutablePixelRows destination, bool opaque);

} // namespace graphics
