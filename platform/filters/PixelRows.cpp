//===- platform/filters/PixelRows.cpp - Rows of pixels as float planes -----===//

#include "platform/filters/PixelRows.h"

#include "platform/filters/RowLoops.h"
#include "platform/filters/StoredPrecision.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace filters {

namespace {

// One buffer per slot, so the slot numbers 0...5 index straight into each thread's array.
constexpr int scratchSlots = 6;

// Each value becomes storedLevel's result as a float, so the plane holds the whole numbers that
// packRow truncates without loss.
VELMORA_ROW_LOOP void roundChannel(float* __restrict channel, int width) {
    for (int x = 0; x < width; ++x)
        channel[x] = static_cast<float>(storedLevel(channel[x]));
}

} // namespace

float* scratchFloats(int slot, std::size_t count) {
    thread_local std::array<std::vector<float>, scratchSlots> storage;
    auto& buffer = storage[static_cast<std::size_t>(slot)];
    // Buffers only grow. A larger request may reallocate, which drops earlier pointers into this
    // slot. The contents are whatever the last user wrote, so callers write before they read.
    if (buffer.size() < count)
        buffer.resize(count);
    return buffer.data();
}

PixelRow scratchRow(int slot, int width) {
    const auto w = static_cast<std::size_t>(width);
    float* base = scratchFloats(slot, w * 4);
    // The four planes lie back to back in one buffer: for width 100, red is floats 0...99, green
    // 100...199, blue 200...299 and alpha 300...399.
    return PixelRow{base, base + w, base + 2 * w, base + 3 * w, width, 0, 0};
}

VELMORA_ROW_LOOP void unpackRow(const std::uint8_t* bgra, PixelRow& row) {
    float* __restrict red = row.red;
    float* __restrict green = row.green;
    float* __restrict blue = row.blue;
    float* __restrict alpha = row.alpha;
    const int width = row.width;
    // Whole pixels as 32-bit words: shifts and masks vectorise better than
    // byte gathers.
    std::uint32_t lowestAlpha = 255;
    // Byte 0 of each word is blue, 8 green, 16 red and 24 alpha. opaque ends true only when every
    // alpha is 255, and also for width 0.
    for (int x = 0; x < width; ++x) {
        const std::uint32_t pixel = storedPixel(bgra, x);
        blue[x] = storedChannel(pixel, 0);
        green[x] = storedChannel(pixel, 8);
        red[x] = storedChannel(pixel, 16);
        alpha[x] = static_cast<float>(pixel >> 24);
        lowestAlpha = std::min(lowestAlpha, pixel >> 24);
    }
    row.opaque = lowestAlpha == 255;
}

VELMORA_ROW_LOOP void packRow(const PixelRow& row, std::uint8_t* bgra) {
    const float* __restrict red = row.red;
    const float* __restrict green = row.green;
    const float* __restrict blue = row.blue;
    const float* __restrict alpha = row.alpha;
    // A local count: stores through the byte pointer could otherwise change
    // row.width, which keeps the loop from vectorising.
    const int width = row.width;
    for (int x = 0; x < width; ++x) {
        // Casting to int truncates, so 254.7 would store 254. A value above 255 would reach into
        // the next byte.
        const auto pixel = static_cast<std::uint32_t>(static_cast<int>(blue[x])) |
                           static_cast<std::uint32_t>(static_cast<int>(green[x])) << 8 |
                           static_cast<std::uint32_t>(static_cast<int>(red[x])) << 16 |
                           static_cast<std::uint32_t>(static_cast<int>(alpha[x])) << 24;
        storePixel(bgra, x, pixel);
    }
}

void roundToStoredPrecision(PixelRow& row, bool alphaChanged) {
    roundChannel(row.red, row.width);
    roundChannel(row.green, row.width);
    roundChannel(row.blue, row.width);
    if (alphaChanged)
        roundChannel(row.alpha, row.width);
}

VELMORA_ROW_LOOP void unpremultiply(PixelRow& row) {
    float* __restrict red = row.red;
    float* __restrict green = row.green;
    float* __restrict blue = row.blue;
    const float* __restrict alpha = row.alpha;
    const int width = row.width;
    for (int x = 0; x < width; ++x) {
        // For alpha 128 and red 64 the scale is 255 / 128, which gives 127.5, left unrounded.
        // Alpha 0 or below gives scale 0.
        const float scale = alpha[x] > 0.0f ? fullScale / alpha[x] : 0.0f;
        red[x] *= scale;
        green[x] *= scale;
        blue[x] *= scale;
    }
}

VELMORA_ROW_LOOP void premultiplyToStoredPrecision(PixelRow& row) {
    // Alpha is rounded first so the colour is scaled by the alpha that gets stored: red 200 at
    // alpha 128 gives about 100.4, which rounds to 100.
    roundChannel(row.alpha, row.width);
    float* __restrict alpha = row.alpha;
    const int width = row.width;
    for (float* channel : {row.red, row.green, row.blue}) {
        float* __restrict c = channel;
        // alpha / 255 is exactly 1 for an opaque pixel, so it keeps its colour.
        for (int x = 0; x < width; ++x)
            c[x] = clampToByteRange(c[x]) * (alpha[x] / fullScale);
        roundChannel(c, width);
    }
}

VELMORA_ROW_LOOP bool opaquePixels(const std::uint8_t* bgra, int count) {
    std::uint32_t lowestAlpha = 255;
    for (int x = 0; x < count; ++x)
        lowestAlpha = std::min(lowestAlpha, storedPixel(bgra, x) >> 24);
    // With count 0 the loop does not run and the pixels count as opaque.
    return lowestAlpha == 255;
}

} // namespace filters
