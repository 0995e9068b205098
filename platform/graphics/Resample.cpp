//===- platform/graphics/Resample.cpp - Pictures redrawn at another size ---===//

#include "platform/graphics/Resample.h"

#include "platform/dispatch/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace graphics {

namespace {

// Where a destination pixel centre falls in the source along one axis: the two
// source pixels around it and how far it lies from the first.
struct BilinearTap {
    int first;
    int second;
    double fraction; // the weight of `second`
};

// Maps destination index i to the source by matching pixel centres: position = (i + 0.5) * S / D -
// 0.5. For S = 4, D = 8, index 3 gives 1.25, so pixels 1 and 2 with fraction 0.25. Index 0 gives
// -0.25, which is clamped to 0.
BilinearTap bilinearTap(int index, int sourceSize, int destinationSize) {
    const double ratio = static_cast<double>(sourceSize) / destinationSize;
    const double position = std::clamp((index + 0.5) * ratio - 0.5, 0.0, sourceSize - 1.0);
    const int first = static_cast<int>(position);
    // Only at the last source pixel are both taps the same pixel. For S = 4, D = 8, index 7 clamps
    // 3.25 to 3 and reads pixel 3 alone.
    return {first, std::min(first + 1, sourceSize - 1), position - first};
}

// ----- averageOverAreas -----------------------------------------------------

// The source span [begin, end) a destination coordinate covers along one axis.
std::pair<int, int> areaSpan(int index, int sourceSize, int destinationSize) {
    // The product is taken in 64 bits so index * sourceSize cannot overflow int; the division
    // rounds down.
    const int begin =
        static_cast<int>(static_cast<long long>(index) * sourceSize / destinationSize);
    const int end =
        static_cast<int>((static_cast<long long>(index) + 1) * sourceSize / destinationSize);
    // For S = 10, D = 4 the spans are [0,2), [2,5), [5,7), [7,10). When enlarging, end can equal
    // begin (S = 2, D = 5, index 1 gives 0 and 0), so the span is widened to one pixel and the
    // caller never divides by zero.
    return {begin, std::max(end, begin + 1)};
}

// ----- sampleBilinear -------------------------------------------------------

struct FloatTap {
    int first;
    int second;
    float weight; // of `second`
};

// Where each destination coordinate samples the source along one axis. The
// storage is the calling thread's and is reused, so stretching every frame
// allocates nothing once warm.
const std::vector<FloatTap>& floatTaps(int slot, int sourceSize, int destinationSize) {
    // Slot 0 holds columns and slot 1 holds rows, so both tables exist at once. A later call on
    // the same thread with the same slot overwrites the table that an earlier returned reference
    // points to.
    thread_local std::vector<FloatTap> storage[2];
    std::vector<FloatTap>& taps = storage[slot];
    taps.resize(static_cast<std::size_t>(destinationSize));
    for (int i = 0; i < destinationSize; ++i) {
        const BilinearTap tap = bilinearTap(i, sourceSize, destinationSize);
        taps[static_cast<std::size_t>(i)] = {tap.first, tap.second,
                                             static_cast<float>(tap.fraction)};
    }
    return taps;
}

// ----- resampleSmoothly -----------------------------------------------------

// Weights are fixed point: each destination pixel's weights add up to `unit`.
constexpr int weightBits = 14;
// unit is 16384. Each pixel's weights are zero or more and add up to unit, so a weighted sum of
// bytes is at most 255 * 16384 = 4177920, well inside int32.
constexpr std::int32_t unit = 1 << weightBits;

// About this many multiply-adds make a band worth handing to another thread.
constexpr std::size_t workPerBand = std::size_t{1} << 18;

// Rows per band is workPerBand divided by one row's work, held between 1 and 2^20. A row 1024
// pixels wide with 2 taps is 2048 multiply-adds, giving 128 rows a band. The max with 1 avoids
// dividing by zero for an empty row.
int bandRowsFor(std::size_t workPerRow) {
    return static_cast<int>(
        std::clamp<std::size_t>(workPerBand / std::max<std::size_t>(workPerRow, 1), 1, 1 << 20));
}

// Which source pixels make each destination pixel along one axis, and how much.
struct AxisWeights {
    // Indexed by destination pixel: the first source pixel it reads and how many consecutive
    // source pixels it reads.
    std::vector<int> first;
    std::vector<int> count;
    int taps = 0; // the largest count: weights are stored `taps` per pixel
    // Row-major, with taps entries per destination pixel. Entries beyond that pixel's count stay
    // zero and are never read.
    std::vector<std::int32_t> weights;
};

// The exact (real) weights of destination pixel i: a box weighted by overlap
// when shrinking, so no source pixel is skipped; bilinear when enlarging.
// Returns the first source pixel and the number of weights written.
std::pair<int, int> exactWeights(int i, int source, int destination, std::vector<double>& exact) {
    // The scratch vector is shared across calls, so weights left by the previous pixel are cleared
    // first.
    std::fill(exact.begin(), exact.end(), 0.0);
    // Equal sizes take the bilinear branch, where each pixel lands exactly on its source pixel and
    // gets weights 1 and 0.
    if (destination < source) {
        const double scale = static_cast<double>(source) / destination;
        const double low = i * scale;
        const double high = std::min((i + 1) * scale, static_cast<double>(source));
        const int first = static_cast<int>(low);
        // For S = 10, D = 4 and i = 1: low is 2.5, high is 5, first is 2 and last is ceil(5) - 1 =
        // 4. That gives three pixels with overlaps 0.5, 1 and 1, divided by 2.5 into 0.2, 0.4 and
        // 0.4.
        const int last = std::min(static_cast<int>(std::ceil(high)) - 1, source - 1);
        const int count = last - first + 1;
        for (int k = 0; k < count; ++k) {
            const double from = std::max(low, static_cast<double>(first + k));
            const double to = std::min(high, static_cast<double>(first + k + 1));
            // Each weight is the part of pixel first + k inside [low, high), divided by the span's
            // length, so the weights add up to one.
            exact[static_cast<std::size_t>(k)] = std::max(0.0, to - from) / (high - low);
        }
        return {first, count};
    }
    const BilinearTap tap = bilinearTap(i, source, destination);
    // Only at the far edge does bilinearTap give the same pixel twice; that pixel then gets the
    // whole weight.
    if (tap.second == tap.first) {
        exact[0] = 1;
        return {tap.first, 1};
    }
    exact[0] = 1 - tap.fraction;
    exact[1] = tap.fraction;
    return {tap.first, 2};
}

AxisWeights axisWeights(int source, int destination) {
    AxisWeights axis;
    axis.first.resize(static_cast<std::size_t>(destination));
    axis.count.resize(static_cast<std::size_t>(destination));
    const double scale = static_cast<double>(source) / destination;
    // A span of scale pixels, starting anywhere, touches at most ceil(scale) + 1 source pixels, so
    // that many slots hold every shrinking count. Enlarging needs two.
    axis.taps = destination < source ? static_cast<int>(std::ceil(scale)) + 1 : 2;
    axis.weights.assign(static_cast<std::size_t>(destination) * axis.taps, 0);
    std::vector<double> exact(static_cast<std::size_t>(axis.taps));
    for (int i = 0; i < destination; ++i) {
        const auto [first, count] = exactWeights(i, source, destination, exact);
        // Rounding the running total, not each weight, keeps every weight at zero or
        // more and makes them add up to exactly one: no tint, however many taps.
        std::int32_t* weights = &axis.weights[static_cast<std::size_t>(i) * axis.taps];
        double total = 0;
        std::int32_t rounded = 0;
        for (int k = 0; k < count; ++k) {
            total += exact[static_cast<std::size_t>(k)];
            // Tracing 0.2, 0.4 and 0.4 with unit 16384: the running totals round to 3277 and 9830,
            // and the last is forced to 16384. The weights are therefore 3277, 6553 and 6554.
            const auto next =
                k + 1 == count
                    ? unit
                    : std::min(unit, static_cast<std::int32_t>(std::lround(total * unit)));
            weights[k] = next - rounded;
            rounded = next;
        }
        axis.first[static_cast<std::size_t>(i)] = first;
        axis.count[static_cast<std::size_t>(i)] = count;
    }
    return axis;
}

std::uint8_t settle(std::int32_t sum) {
    // Adds half a unit before shifting out the 14 fraction bits, so 255 * 16384 gives back 255 and
    // 8192 rounds up to 1.
    return static_cast<std::uint8_t>(std::clamp((sum + unit / 2) >> weightBits, 0, 255));
}

// Across each source row, into rows as wide as the destination.
void resampleAcross(PixelRows source, const AxisWeights& across, int width,
                    std::vector<std::uint8_t>& between) {
    // The intermediate rows are packed, width * 4 bytes apart, unlike the strides of the source
    // and destination.
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    const int bandRows = bandRowsFor(static_cast<std::size_t>(width) * across.taps);
    // Each band writes only its own rows of between, so the bands need no locking.
    dispatch::parallelForRows(source.height, bandRows, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* in = source.row(y);
            std::uint8_t* out = &between[static_cast<std::size_t>(y) * rowBytes];
            for (int x = 0; x < width; ++x) {
                const std::int32_t* weights =
                    &across.weights[static_cast<std::size_t>(x) * across.taps];
                const std::uint8_t* pixel = in + 4 * across.first[static_cast<std::size_t>(x)];
                std::int32_t b = 0, g = 0, r = 0, a = 0;
                for (int k = 0; k < across.count[static_cast<std::size_t>(x)]; ++k, pixel += 4) {
                    b += weights[k] * pixel[0];
                    g += weights[k] * pixel[1];
                    r += weights[k] * pixel[2];
                    a += weights[k] * pixel[3];
                }
                out[4 * x] = settle(b);
                out[4 * x + 1] = settle(g);
                out[4 * x + 2] = settle(r);
                out[4 * x + 3] = settle(a);
            }
        }
    });
}

// Down each column of those rows, into the destination.
void resampleDown(const std::vector<std::uint8_t>& between, const AxisWeights& down,
                  MutablePixelRows destination, bool opaque) {
    const int width = destination.width;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    // rowBytes * taps / 4 equals width * taps, the same measure of work per row that
    // resampleAcross uses.
    const int bandRows = bandRowsFor(rowBytes * down.taps / 4);
    dispatch::parallelForRows(destination.height, bandRows, [&](int begin, int end) {
        std::vector<std::int32_t> sums(rowBytes);
        for (int y = begin; y < end; ++y) {
            std::fill(sums.begin(), sums.end(), 0);
            const std::int32_t* weights = &down.weights[static_cast<std::size_t>(y) * down.taps];
            const int first = down.first[static_cast<std::size_t>(y)];
            for (int k = 0; k < down.count[static_cast<std::size_t>(y)]; ++k) {
                const std::uint8_t* in = &between[static_cast<std::size_t>(first + k) * rowBytes];
                const std::int32_t weight = weights[k];
                // Every byte of a source row gets the same weight, so the four channels are summed
                // as one flat array of bytes.
                for (std::size_t i = 0; i < rowBytes; ++i)
                    sums[i] += weight * in[i];
            }
            std::uint8_t* out = destination.row(y);
            for (std::size_t i = 0; i < rowBytes; ++i)
                out[i] = settle(sums[i]);
            // Byte 3 of each BGRA pixel is alpha. It is overwritten after rounding, whatever the
            // weights produced.
            if (opaque)
                for (int x = 0; x < width; ++x)
                    out[4 * x + 3] = 255;
        }
    });
}

} // namespace

void averageOverAreas(PixelRows source, MutablePixelRows destination) {
    // Works in bands of 4 destination rows. The horizontal span is recomputed for each pixel of
    // each row.
    dispatch::parallelForRows(destination.height, 4, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y) {
            const auto [top, bottom] = areaSpan(y, source.height, destination.height);
            std::uint8_t* out = destination.row(y);
            for (int x = 0; x < destination.width; ++x) {
                const auto [left, right] = areaSpan(x, source.width, destination.width);
                unsigned sums[4] = {0, 0, 0, 0};
                for (int sy = top; sy < bottom; ++sy) {
                    const std::uint8_t* in = source.row(sy);
                    for (int sx = left; sx < right; ++sx)
                        for (int c = 0; c < 4; ++c)
                            sums[c] += in[4 * sx + c];
                }
                const unsigned count = static_cast<unsigned>((bottom - top) * (right - left));
                for (int c = 0; c < 4; ++c)
                    out[4 * x + c] = static_cast<std::uint8_t>((sums[c] + count / 2) / count);
            }
        }
    });
}

void sampleBilinear(PixelRows source, MutablePixelRows destination) {
    // Both tables are filled on the calling thread before any band runs, and their different slots
    // keep the row table from overwriting the column table.
    const auto& columns = floatTaps(0, source.width, destination.width);
    const auto& rows = floatTaps(1, source.height, destination.height);
    dispatch::parallelForRows(destination.height, 8, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y) {
            const FloatTap& vertical = rows[static_cast<std::size_t>(y)];
            const std::uint8_t* top = source.row(vertical.first);
            const std::uint8_t* bottom = source.row(vertical.second);
            std::uint8_t* out = destination.row(y);
            for (int x = 0; x < destination.width; ++x) {
                const FloatTap& horizontal = columns[static_cast<std::size_t>(x)];
                for (int c = 0; c < 4; ++c) {
                    const float upper =
                        top[4 * horizontal.first + c] +
                        (top[4 * horizontal.second + c] - top[4 * horizontal.first + c]) *
                            horizontal.weight;
                    const float lower =
                        bottom[4 * horizontal.first + c] +
                        (bottom[4 * horizontal.second + c] - bottom[4 * horizontal.first + c]) *
                            horizontal.weight;
                    // Both rows are interpolated across first, then blended down. Adding 0.5
                    // before the cast rounds to nearest, since the value lies in [0, 255]. Top
                    // bytes 100 and 200 at weight 0.25 give 125.
                    out[4 * x + c] =
                        static_cast<std::uint8_t>(upper + (lower - upper) * vertical.weight + 0.5f);
                }
            }
        }
    });
}

void resampleSmoothly(PixelRows source, MutablePixelRows destination, bool opaque) {
    const auto across = axisWeights(source.width, destination.width);
    const auto down = axisWeights(source.height, destination.height);
    std::vector<std::uint8_t> between(static_cast<std::size_t>(source.height) * destination.width *
                                      4);
    // Works across first, into between (source.height rows of destination.width pixels), then down
    // into the destination. The intermediate is rounded to bytes between the two passes.
    resampleAcross(source, across, destination.width, between);
    resampleDown(between, down, destination, opaque);
}

} // namespace graphics
