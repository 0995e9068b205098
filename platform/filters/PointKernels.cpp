//===- platform/filters/PointKernels.cpp - Per-pixel operations on rows ----===//

#include "platform/filters/PointKernels.h"

#include <algorithm>
#include <cmath>

namespace filters::kernels {

namespace {

constexpr float fullScale = 255.0f;

float luminance(float red, float green, float blue) {
    return redLuminance * red + greenLuminance * green + blueLuminance * blue;
}

// The second input's row y, unpacked into per-thread scratch.
PixelRow secondRow(const PointStage& stage, const PixelRow& row) {
    PixelRow second = scratchRow(1, row.width);
    unpackRow(stage.picture->row(row.y), second);
    return second;
}

void overlayChannel(const float* __restrict lum, float* __restrict channel, float colour,
                    float intensity, int width) {
    for (int x = 0; x < width; ++x) {
        const float l = lum[x];
        const float overlaid =
            l < 0.5f ? 2.0f * l * colour : 1.0f - 2.0f * (1.0f - l) * (1.0f - colour);
        channel[x] += (overlaid * fullScale - channel[x]) * intensity;
    }
}

void mixTowards(float* __restrict channel, const float* __restrict amount, float target,
                int width) {
    for (int x = 0; x < width; ++x)
        channel[x] += (target - channel[x]) * amount[x];
}

void hardLightChannel(float* __restrict backdrop, const float* __restrict source, int width) {
    for (int x = 0; x < width; ++x) {
        const float b = backdrop[x] / fullScale;
        const float s = source[x] / fullScale;
        const float blended = s <= 0.5f ? 2.0f * b * s : 1.0f - 2.0f * (1.0f - b) * (1.0f - s);
        backdrop[x] = blended * fullScale;
    }
}

} // namespace

void brightness(const PointStage& stage, PixelRow& row) {
    const float offset = stage.parameters[0] * fullScale;
    for (float* channel : {row.red, row.green, row.blue})
        for (int x = 0; x < row.width; ++x)
            channel[x] += offset;
}

void contrast(const PointStage& stage, PixelRow& row) {
    const float factor = stage.parameters[0];
    const float middle = fullScale / 2;
    for (float* channel : {row.red, row.green, row.blue})
        for (int x = 0; x < row.width; ++x)
            channel[x] = (channel[x] - middle) * factor + middle;
}

void saturation(const PointStage& stage, PixelRow& row) {
    const float s = stage.parameters[0];
    float* __restrict red = row.red;
    float* __restrict green = row.green;
    float* __restrict blue = row.blue;
    for (int x = 0; x < row.width; ++x) {
        const float l = luminance(red[x], green[x], blue[x]);
        red[x] = l + (red[x] - l) * s;
        green[x] = l + (green[x] - l) * s;
        blue[x] = l + (blue[x] - l) * s;
    }
}

void monochrome(const PointStage& stage, PixelRow& row) {
    float* lum = scratchFloats(1, static_cast<std::size_t>(row.width));
    for (int x = 0; x < row.width; ++x)
        lum[x] = luminance(row.red[x], row.green[x], row.blue[x]) / fullScale;
    const float intensity = stage.parameters[3];
    overlayChannel(lum, row.red, stage.parameters[0], intensity, row.width);
    overlayChannel(lum, row.green, stage.parameters[1], intensity, row.width);
    overlayChannel(lum, row.blue, stage.parameters[2], intensity, row.width);
}

void vignette(const PointStage& stage, PixelRow& row) {
    const float start = stage.parameters[3];
    const float end = stage.parameters[4];
    // smoothstep with equal edges is a step at the edge.
    const float inverseSpan = end != start ? 1.0f / (end - start) : 1e30f;
    const float dy =
        (static_cast<float>(row.y) + 0.5f) / static_cast<float>(row.frameHeight) - 0.5f;
    const float invWidth = 1.0f / static_cast<float>(row.width);
    float* amount = scratchFloats(1, static_cast<std::size_t>(row.width));
    for (int x = 0; x < row.width; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f) * invWidth - 0.5f;
        const float distance = std::sqrt(dx * dx + dy * dy);
        const float t = std::clamp((distance - start) * inverseSpan, 0.0f, 1.0f);
        amount[x] = t * t * (3.0f - 2.0f * t);
    }
    mixTowards(row.red, amount, stage.parameters[0] * fullScale, row.width);
    mixTowards(row.green, amount, stage.parameters[1] * fullScale, row.width);
    mixTowards(row.blue, amount, stage.parameters[2] * fullScale, row.width);
}

void dissolveBlend(const PointStage& stage, PixelRow& row) {
    const PixelRow second = secondRow(stage, row);
    const float mix = stage.parameters[0];
    const std::pair<float*, const float*> channels[] = {{row.red, second.red},
                                                        {row.green, second.green},
                                                        {row.blue, second.blue},
                                                        {row.alpha, second.alpha}};
    for (const auto& [first, other] : channels) {
        float* __restrict a = first;
        const float* __restrict b = other;
        for (int x = 0; x < row.width; ++x)
            a[x] += (b[x] - a[x]) * mix;
    }
}

void hardLightBlend(const PointStage& stage, PixelRow& row) {
    const PixelRow source = secondRow(stage, row);
    hardLightChannel(row.red, source.red, row.width);
    hardLightChannel(row.green, source.green, row.width);
    hardLightChannel(row.blue, source.blue, row.width);
    std::fill(row.alpha, row.alpha + row.width, fullScale);
}

namespace {

struct LookupSample {
    float red;
    float green;
    float blue;
};

// Bilinear sample of the table at pixel coordinates (x, y), edges clamped.
LookupSample sampleTable(const Framebuffer& table, float x, float y) {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const float wx = x - fx;
    const float wy = y - fy;
    const int maxX = table.width() - 1;
    const int maxY = table.height() - 1;
    const int x0 = std::clamp(static_cast<int>(fx), 0, maxX);
    const int x1 = std::clamp(static_cast<int>(fx) + 1, 0, maxX);
    const int y0 = std::clamp(static_cast<int>(fy), 0, maxY);
    const int y1 = std::clamp(static_cast<int>(fy) + 1, 0, maxY);
    const std::uint8_t* top = table.row(y0);
    const std::uint8_t* bottom = table.row(y1);
    auto channel = [&](int offset) {
        const float upper =
            top[4 * x0 + offset] + (top[4 * x1 + offset] - top[4 * x0 + offset]) * wx;
        const float lower =
            bottom[4 * x0 + offset] + (bottom[4 * x1 + offset] - bottom[4 * x0 + offset]) * wx;
        return upper + (lower - upper) * wy;
    };
    return {channel(2), channel(1), channel(0)};
}

} // namespace

namespace {

constexpr int lookupTableSize = 512;
constexpr int lookupTileSize = 64;

// The table's texel position, along one axis within a tile, for value v: the
// tile is inset by half a texel so bilinear sampling never leaves it.
float tileTexel(int value) {
    return static_cast<float>(value) / fullScale * (lookupTileSize - 1);
}

// Bilinear sample of three channels around the four byte offsets of a 512x512 table.
LookupSample sampleTexels(const std::uint8_t* table, int x0, int x1, float wx, int y0, int y1,
                          float wy) {
    auto channel = [&](int offset) {
        const float upper =
            table[y0 + x0 + offset] + (table[y0 + x1 + offset] - table[y0 + x0 + offset]) * wx;
        const float lower =
            table[y1 + x0 + offset] + (table[y1 + x1 + offset] - table[y1 + x0 + offset]) * wx;
        return upper + (lower - upper) * wy;
    };
    return {channel(2), channel(1), channel(0)};
}

void lookupAnySize(const PointStage& stage, PixelRow& row) {
    const Framebuffer& table = *stage.picture;
    const float intensity = stage.parameters[0];
    const float width = static_cast<float>(table.width());
    const float height = static_cast<float>(table.height());
    // The table is laid out for 512x512: tiles are inset by half of one of its
    // texels so bilinear sampling never reaches into the neighbouring tile.
    constexpr float tile = 0.125f;
    constexpr float inset = 0.5f / 512.0f;
    constexpr float span = tile - 1.0f / 512.0f;
    for (int x = 0; x < row.width; ++x) {
        const float r = row.red[x] / fullScale;
        const float g = row.green[x] / fullScale;
        const float blueIndex = row.blue[x] / fullScale * 63.0f;
        const float lowIndex = std::floor(blueIndex);
        const float highIndex = std::ceil(blueIndex);
        auto sampleTile = [&](float index) {
            const float tileRow = std::floor(index / 8.0f);
            const float tileColumn = index - tileRow * 8.0f;
            const float u = tileColumn * tile + inset + span * r;
            const float v = tileRow * tile + inset + span * g;
            return sampleTable(table, u * width - 0.5f, v * height - 0.5f);
        };
        const LookupSample low = sampleTile(lowIndex);
        const LookupSample high = sampleTile(highIndex);
        const float fraction = blueIndex - lowIndex;
        const float red = low.red + (high.red - low.red) * fraction;
        const float green = low.green + (high.green - low.green) * fraction;
        const float blue = low.blue + (high.blue - low.blue) * fraction;
        row.red[x] += (red - row.red[x]) * intensity;
        row.green[x] += (green - row.green[x]) * intensity;
        row.blue[x] += (blue - row.blue[x]) * intensity;
    }
}

} // namespace

std::shared_ptr<const LookupCoordinates> makeLookupCoordinates(const Framebuffer& table) {
    if (table.width() != lookupTableSize || table.height() != lookupTableSize)
        return nullptr;
    auto coordinates = std::make_shared<LookupCoordinates>();
    const int stride = table.stride();
    for (int value = 0; value < 256; ++value) {
        const auto i = static_cast<std::size_t>(value);
        const float texel = tileTexel(value);
        const int first = static_cast<int>(texel);
        const int second = std::min(first + 1, lookupTileSize - 1);
        coordinates->redOffset0[i] = first * 4;
        coordinates->redOffset1[i] = second * 4;
        coordinates->redWeight[i] = texel - static_cast<float>(first);
        coordinates->greenOffset0[i] = first * stride;
        coordinates->greenOffset1[i] = second * stride;
        coordinates->greenWeight[i] = texel - static_cast<float>(first);
        const float blueIndex = static_cast<float>(value) / fullScale * 63.0f;
        const int low = static_cast<int>(std::floor(blueIndex));
        const int high = static_cast<int>(std::ceil(blueIndex));
        auto tileStart = [&](int index) {
            return (index / 8) * lookupTileSize * stride + (index % 8) * lookupTileSize * 4;
        };
        coordinates->lowTile[i] = tileStart(low);
        coordinates->highTile[i] = tileStart(high);
        coordinates->blueFraction[i] = blueIndex - static_cast<float>(low);
    }
    return coordinates;
}

void lookup(const PointStage& stage, PixelRow& row) {
    if (!stage.prepared) {
        lookupAnySize(stage, row);
        return;
    }
    const auto& c = *static_cast<const LookupCoordinates*>(stage.prepared.get());
    const std::uint8_t* table = stage.picture->row(0);
    const float intensity = stage.parameters[0];
    for (int x = 0; x < row.width; ++x) {
        // Rounded to 8 bits by the stage before, so these are exact indices.
        const auto r = static_cast<std::size_t>(row.red[x]);
        const auto g = static_cast<std::size_t>(row.green[x]);
        const auto b = static_cast<std::size_t>(row.blue[x]);
        const LookupSample low =
            sampleTexels(table + c.lowTile[b], c.redOffset0[r], c.redOffset1[r], c.redWeight[r],
                         c.greenOffset0[g], c.greenOffset1[g], c.greenWeight[g]);
        const LookupSample high =
            sampleTexels(table + c.highTile[b], c.redOffset0[r], c.redOffset1[r], c.redWeight[r],
                         c.greenOffset0[g], c.greenOffset1[g], c.greenWeight[g]);
        const float fraction = c.blueFraction[b];
        const float red = low.red + (high.red - low.red) * fraction;
        const float green = low.green + (high.green - low.green) * fraction;
        const float blue = low.blue + (high.blue - low.blue) * fraction;
        row.red[x] += (red - row.red[x]) * intensity;
        row.green[x] += (green - row.green[x]) * intensity;
        row.blue[x] += (blue - row.blue[x]) * intensity;
    }
}

} // namespace filters::kernels
