//===- platform/filters/PaintingRows.h - Rows the painting kernels share ---===//
//
// The painting operations read their input as straight colour, 0...1 per
// channel, the way they always have: each stored channel divided by alpha
// (min(1, value / alpha), 0 where alpha is 0), after the stages pending on the
// input. They store straight colour back as min(alpha, lround(clamp(c)·alpha)).
// Both are plain loops over a row, compiled for the machine (RowLoops.h).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/Frame.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace filters::kernels {

// One row of straight colour and its alpha (0...255), `width` values each.
struct StraightRow {
    float* red;
    float* green;
    float* blue;
    float* alpha;
    int width;
    bool opaque;
};

// Row y of `input` (stored pixels, stages may be pending) into `row`, whose
// arrays hold its width.
void loadStraightRow(const Frame& input, int y, StraightRow& row);
// `row` as stored pixels.
void storeStraightRow(const StraightRow& row, std::uint8_t* bgra);

// Per-thread storage a kernel keeps from band to band, grown on first use;
// `Owner` tells apart the buffers a kernel needs at the same time.
template <typename Owner, typename T> T* bandStorage(std::size_t count) {
    thread_local std::vector<T> storage;
    if (storage.size() < count)
        storage.resize(count);
    return storage.data();
}

} // namespace filters::kernels
