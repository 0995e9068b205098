//===- platform/filters/RowWarming.h - Rows fetched while others are worked -===//
//
// A large picture's rows come from the shared last-level cache or from memory,
// and a core keeps only so many of their lines on the way at once. A pass that
// works a row in phases (the luminance from the photo's row, the gradient from
// rows already in the cache, the blend that reads a texture row and writes the
// result) streams one or two rows in each phase and none in the gradient, so
// the core's memory traffic comes in bursts it cannot overlap. Warming evens
// that out: while a loop works through its own row, it asks for the lines of
// rows another phase will soon read or write, a step at a time in pace with its
// own progress, so every stream of the pass is on its way together.
//
// Warming only asks for lines early (a prefetch never faults and changes no
// value), so it never changes a pixel.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <array>
#include <cstdint>

namespace filters {

// Pixels a row loop works between two warmings: four 64-byte lines of a row of
// stored pixels, few enough that the requests of one step find the core's
// line-fill buffers free.
inline constexpr int warmingStepPixels = 64;

// Up to two rows of stored pixels (4 bytes a pixel) that a later phase will
// read or write; an absent row is null.
struct RowsToWarm {
    std::array<const std::uint8_t*, 2> rows{};

    // Asks for the lines holding pixels [first, first + count) of each row.
    void warm(int first, int count) const {
        constexpr int lineBytes = 64;
        for (const std::uint8_t* row : rows)
            if (row)
                for (int offset = 4 * first; offset < 4 * (first + count); offset += lineBytes)
                    __builtin_prefetch(row + offset, 0, 2);
    }
};

} // namespace filters
