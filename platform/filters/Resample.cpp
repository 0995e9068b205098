//===- platform/filters/Resample.cpp - Stretching a picture over another size ===//

#include "platform/filters/Resample.h"

#include "platform/filters/BitmapKeyedCache.h"
#include "platform/filters/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace filters {

namespace {

struct Tap {
    int first;
    int second;
    float weight; // of `second`
};

// Where each output coordinate samples the source along one axis. The storage
// is the calling thread's and is reused, so stretching every frame allocates
// nothing once warm.
const std::vector<Tap>& bilinearTaps(int slot, int sourceSize, int outputSize) {
    thread_local std::vector<Tap> storage[2];
    std::vector<Tap>& taps = storage[slot];
    taps.resize(static_cast<std::size_t>(outputSize));
    const double ratio = static_cast<double>(sourceSize) / outputSize;
    for (int i = 0; i < outputSize; ++i) {
        const double position = std::clamp((i + 0.5) * ratio - 0.5, 0.0, sourceSize - 1.0);
        const int first = static_cast<int>(position);
        taps[static_cast<std::size_t>(i)] = {first, std::min(first + 1, sourceSize - 1),
                                             static_cast<float>(position - first)};
    }
    return taps;
}

void stretchBilinear(const Framebuffer& source, Framebuffer& output) {
    const auto& columns = bilinearTaps(0, source.width(), output.width());
    const auto& rows = bilinearTaps(1, source.height(), output.height());
    parallelForRows(output.height(), 8, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y) {
            const Tap& vertical = rows[static_cast<std::size_t>(y)];
            const std::uint8_t* top = source.row(vertical.first);
            const std::uint8_t* bottom = source.row(vertical.second);
            std::uint8_t* out = output.mutableRow(y);
            for (int x = 0; x < output.width(); ++x) {
                const Tap& horizontal = columns[static_cast<std::size_t>(x)];
                for (int c = 0; c < 4; ++c) {
                    const float upper =
                        top[4 * horizontal.first + c] +
                        (top[4 * horizontal.second + c] - top[4 * horizontal.first + c]) *
                            horizontal.weight;
                    const float lower =
                        bottom[4 * horizontal.first + c] +
                        (bottom[4 * horizontal.second + c] - bottom[4 * horizontal.first + c]) *
                            horizontal.weight;
                    out[4 * x + c] =
                        static_cast<std::uint8_t>(upper + (lower - upper) * vertical.weight + 0.5f);
                }
            }
        }
    });
}

// The source span [begin, end) an output coordinate covers along one axis.
std::pair<int, int> areaSpan(int index, int sourceSize, int outputSize) {
    const int begin = static_cast<int>(static_cast<long long>(index) * sourceSize / outputSize);
    const int end = static_cast<int>((static_cast<long long>(index) + 1) * sourceSize / outputSize);
    return {begin, std::max(end, begin + 1)};
}

void shrinkByArea(const Framebuffer& source, Framebuffer& output) {
    parallelForRows(output.height(), 4, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y) {
            const auto [top, bottom] = areaSpan(y, source.height(), output.height());
            std::uint8_t* out = output.mutableRow(y);
            for (int x = 0; x < output.width(); ++x) {
                const auto [left, right] = areaSpan(x, source.width(), output.width());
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

void stretchInto(const Framebuffer& source, Framebuffer& output) {
    const bool shrinks = output.width() <= source.width() && output.height() <= source.height();
    if (source.smoothlyScaled() && shrinks)
        shrinkByArea(source, output);
    else
        stretchBilinear(source, output);
}

// A stretched picture as its source bitmap's cache knows it.
struct StretchKey {
    int width;
    int height;
    bool smoothly;
    bool operator==(const StretchKey&) const = default;
};

// Enough for a handful of textures at a working copy's or a camera frame's
// size; a texture stretched over a full-size photograph is not kept.
constexpr std::size_t keptStretchesBytes = 32u << 20;

BitmapKeyedCache<Framebuffer, StretchKey>& keptStretches() {
    static BitmapKeyedCache<Framebuffer, StretchKey> cache(keptStretchesBytes);
    return cache;
}

} // namespace

std::shared_ptr<const Framebuffer> stretched(const std::shared_ptr<const Framebuffer>& source,
                                             int width, int height, FramebufferPool& pool) {
    if (!source || (source->width() == width && source->height() == height))
        return source;
    const auto& bitmap = source->sharedBitmap();
    const auto bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (bitmap && bytes <= keptStretchesBytes) {
        const StretchKey key{width, height, source->smoothlyScaled()};
        if (auto kept = keptStretches().find(bitmap, key))
            return kept;
        // A buffer of its own, not the pool's: the cache shares it for as long
        // as it keeps it, and a pool would write over it.
        auto output = Framebuffer::make(width, height);
        if (!output)
            return nullptr;
        stretchInto(*source, *output);
        keptStretches().insert(bitmap, key, output, bytes);
        return output;
    }
    auto output = pool.acquire(width, height);
    if (!output)
        return nullptr;
    stretchInto(*source, *output);
    return output;
}

} // namespace filters
