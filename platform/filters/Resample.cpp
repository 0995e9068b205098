//===- platform/filters/Resample.cpp - Stretching a picture over another size ===//

#include "platform/filters/Resample.h"

#include "platform/filters/BitmapKeyedCache.h"
#include "platform/graphics/Resample.h"

namespace filters {

namespace {

graphics::PixelRows rowsOf(const Framebuffer& pixels) {
    return {pixels.row(0), pixels.width(), pixels.height(), pixels.stride()};
}

graphics::MutablePixelRows rowsOf(Framebuffer& pixels) {
    return {pixels.mutableRow(0), pixels.width(), pixels.height(), pixels.stride()};
}

void stretchInto(const Framebuffer& source, Framebuffer& output) {
    const bool shrinks = output.width() <= source.width() && output.height() <= source.height();
    if (source.smoothlyScaled() && shrinks)
        graphics::averageOverAreas(rowsOf(source), rowsOf(output));
    else
        graphics::sampleBilinear(rowsOf(source), rowsOf(output));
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
