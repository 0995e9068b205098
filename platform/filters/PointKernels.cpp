//===- platform/filters/PointKernels.cpp - Per-pixel operations on rows ----===//

#include "platform/filters/PointKernels.h"

#include "platform/dispatch/WorkerPool.h"
#include "platform/filters/RowLoops.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace filters::kernels {

namespace {

constexpr float fullScale = 255.0f;

float luminance(float red, float green, float blue) {
    return redLuminance * red + greenLuminance * green + blueLuminance * blue;
}

// The second input's row y, unpacked into per-thread scratch.
PixelRow secondRow(const PointStage& stage, const PixelRow& row) {
    PixelRow second = scratchRow(1, row.width);
    unpackRow(stage.picture->row(row.y) + 4 * static_cast<std::ptrdiff_t>(row.x), second);
    return second;
}

// The second input's row y in straight colour.
PixelRow straightSecondRow(const PointStage& stage, const PixelRow& row) {
    PixelRow second = secondRow(stage, row);
    if (!second.opaque)
        unpremultiply(second);
    return second;
}

VELMORA_ROW_LOOP void overlayChannel(const float* __restrict lum, float* __restrict channel,
                                     float colour, float intensity, int width) {
    for (int x = 0; x < width; ++x) {
        const float l = lum[x];
        const float overlaid =
            l < 0.5f ? 2.0f * l * colour : 1.0f - 2.0f * (1.0f - l) * (1.0f - colour);
        channel[x] += (overlaid * fullScale - channel[x]) * intensity;
    }
}

VELMORA_ROW_LOOP void mixTowards(float* __restrict channel, const float* __restrict amount,
                                 float target, int width) {
    for (int x = 0; x < width; ++x)
        channel[x] += (target - channel[x]) * amount[x];
}

VELMORA_ROW_LOOP void hardLightChannel(float* __restrict backdrop, const float* __restrict source,
                                       int width) {
    for (int x = 0; x < width; ++x) {
        const float b = backdrop[x] / fullScale;
        const float s = source[x] / fullScale;
        const float blended = s <= 0.5f ? 2.0f * b * s : 1.0f - 2.0f * (1.0f - b) * (1.0f - s);
        backdrop[x] = blended * fullScale;
    }
}

// Opaque stored pixels are their own straight colour, so a straight-colour
// formula can work on them as they are. These loops take whole pixels as
// 32-bit words, apply the formula with the float kernel's expressions, round
// each channel as storing does and keep alpha.

float storedChannel(std::uint32_t pixel, int shift) {
    return static_cast<float>((pixel >> shift) & 0xff);
}

std::uint32_t roundedChannel(float value, int shift) {
    value = value > 0.0f ? value : 0.0f; // NaN fails the test and becomes 0
    value = value < fullScale ? value : fullScale;
    return static_cast<std::uint32_t>(static_cast<int>(value + 0.5f)) << shift;
}

std::uint32_t storedPixel(const std::uint8_t* bgra, int x) {
    std::uint32_t pixel;
    std::memcpy(&pixel, bgra + 4 * x, 4);
    return pixel;
}

void storePixel(std::uint8_t* bgra, int x, std::uint32_t pixel) {
    std::memcpy(bgra + 4 * x, &pixel, 4);
}

VELMORA_ROW_LOOP bool opaqueSpan(const std::uint8_t* __restrict bgra, int count) {
    std::uint32_t lowestAlpha = 255;
    for (int x = 0; x < count; ++x)
        lowestAlpha = std::min(lowestAlpha, storedPixel(bgra, x) >> 24);
    return lowestAlpha == 255;
}

VELMORA_ROW_LOOP void offsetStoredColour(const std::uint8_t* __restrict bgra, float offset,
                                         std::uint8_t* __restrict out, int count) {
    for (int x = 0; x < count; ++x) {
        const std::uint32_t pixel = storedPixel(bgra, x);
        storePixel(out, x,
                   roundedChannel(storedChannel(pixel, 0) + offset, 0) |
                       roundedChannel(storedChannel(pixel, 8) + offset, 8) |
                       roundedChannel(storedChannel(pixel, 16) + offset, 16) |
                       (pixel & 0xff000000u));
    }
}

VELMORA_ROW_LOOP void scaleStoredColour(const std::uint8_t* __restrict bgra, float factor,
                                        std::uint8_t* __restrict out, int count) {
    const float middle = fullScale / 2;
    for (int x = 0; x < count; ++x) {
        const std::uint32_t pixel = storedPixel(bgra, x);
        storePixel(out, x,
                   roundedChannel((storedChannel(pixel, 0) - middle) * factor + middle, 0) |
                       roundedChannel((storedChannel(pixel, 8) - middle) * factor + middle, 8) |
                       roundedChannel((storedChannel(pixel, 16) - middle) * factor + middle, 16) |
                       (pixel & 0xff000000u));
    }
}

VELMORA_ROW_LOOP void saturateStoredColour(const std::uint8_t* __restrict bgra, float s,
                                           std::uint8_t* __restrict out, int count) {
    for (int x = 0; x < count; ++x) {
        const std::uint32_t pixel = storedPixel(bgra, x);
        const float blue = storedChannel(pixel, 0);
        const float green = storedChannel(pixel, 8);
        const float red = storedChannel(pixel, 16);
        const float l = luminance(red, green, blue);
        storePixel(out, x,
                   roundedChannel(l + (blue - l) * s, 0) | roundedChannel(l + (green - l) * s, 8) |
                       roundedChannel(l + (red - l) * s, 16) | (pixel & 0xff000000u));
    }
}

} // namespace

VELMORA_ROW_LOOP void brightness(const PointStage& stage, PixelRow& row) {
    const float offset = std::get<BrightnessParameters>(stage.parameters).brightness * fullScale;
    for (float* channel : {row.red, row.green, row.blue})
        for (int x = 0; x < row.width; ++x)
            channel[x] += offset;
}

VELMORA_ROW_LOOP void contrast(const PointStage& stage, PixelRow& row) {
    const float factor = std::get<ContrastParameters>(stage.parameters).contrast;
    const float middle = fullScale / 2;
    for (float* channel : {row.red, row.green, row.blue})
        for (int x = 0; x < row.width; ++x)
            channel[x] = (channel[x] - middle) * factor + middle;
}

VELMORA_ROW_LOOP void saturation(const PointStage& stage, PixelRow& row) {
    const float s = std::get<SaturationParameters>(stage.parameters).saturation;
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

VELMORA_ROW_LOOP void monochrome(const PointStage& stage, PixelRow& row) {
    float* lum = scratchFloats(1, static_cast<std::size_t>(row.width));
    for (int x = 0; x < row.width; ++x)
        lum[x] = luminance(row.red[x], row.green[x], row.blue[x]) / fullScale;
    const auto& parameters = std::get<MonochromeParameters>(stage.parameters);
    const float intensity = parameters.intensity;
    overlayChannel(lum, row.red, parameters.color.red, intensity, row.width);
    overlayChannel(lum, row.green, parameters.color.green, intensity, row.width);
    overlayChannel(lum, row.blue, parameters.color.blue, intensity, row.width);
}

VELMORA_ROW_LOOP void vignetteAmounts(const VignetteParameters& parameters, int frameWidth,
                                      int frameHeight, int y, int firstColumn, int count,
                                      float* __restrict amount) {
    const float start = parameters.start;
    const float end = parameters.end;
    // smoothstep with equal edges is a step at the edge.
    const float inverseSpan = end != start ? 1.0f / (end - start) : 1e30f;
    const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(frameHeight) - 0.5f;
    const float invWidth = 1.0f / static_cast<float>(frameWidth);
    for (int x = 0; x < count; ++x) {
        const float dx = (static_cast<float>(firstColumn + x) + 0.5f) * invWidth - 0.5f;
        const float distance = std::sqrt(dx * dx + dy * dy);
        const float t = std::clamp((distance - start) * inverseSpan, 0.0f, 1.0f);
        amount[x] = t * t * (3.0f - 2.0f * t);
    }
}

std::shared_ptr<const VignetteWeights> vignetteWeights(const VignetteParameters& parameters,
                                                       int width, int height) {
    const std::int64_t pixels = std::int64_t{width} * height;
    if (pixels <= 0 || pixels > VignetteWeights::maximumPixelCount)
        return nullptr;
    auto weights = std::make_shared<VignetteWeights>();
    weights->parameters = parameters;
    weights->width = width;
    weights->height = height;
    weights->amounts.resize(static_cast<std::size_t>(pixels));
    dispatch::parallelForRows(height, 16, [&](int first, int end) {
        for (int y = first; y < end; ++y)
            vignetteAmounts(parameters, width, height, y, 0, width,
                            weights->amounts.data() + static_cast<std::ptrdiff_t>(y) * width);
    });
    return weights;
}

namespace {

// The vignette's amounts for `count` pixels of row y from column x: kept ones
// when the stage has them, else worked out into per-thread scratch.
const float* vignetteAmountsFor(const PointStage& stage, int frameWidth, int frameHeight, int y,
                                int x, int count) {
    if (stage.prepared) {
        const auto& weights = *static_cast<const VignetteWeights*>(stage.prepared.get());
        return weights.amounts.data() + static_cast<std::ptrdiff_t>(y) * frameWidth + x;
    }
    float* computed = scratchFloats(1, static_cast<std::size_t>(count));
    vignetteAmounts(std::get<VignetteParameters>(stage.parameters), frameWidth, frameHeight, y, x,
                    count, computed);
    return computed;
}

VELMORA_ROW_LOOP void mixStoredColourTowards(const std::uint8_t* __restrict bgra,
                                             const float* __restrict amount, float red, float green,
                                             float blue, std::uint8_t* __restrict out, int count) {
    for (int x = 0; x < count; ++x) {
        const std::uint32_t pixel = storedPixel(bgra, x);
        const float b = storedChannel(pixel, 0);
        const float g = storedChannel(pixel, 8);
        const float r = storedChannel(pixel, 16);
        storePixel(out, x,
                   roundedChannel(b + (blue - b) * amount[x], 0) |
                       roundedChannel(g + (green - g) * amount[x], 8) |
                       roundedChannel(r + (red - r) * amount[x], 16) | (pixel & 0xff000000u));
    }
}

} // namespace

void vignette(const PointStage& stage, PixelRow& row) {
    const auto& parameters = std::get<VignetteParameters>(stage.parameters);
    const float* amount =
        vignetteAmountsFor(stage, row.frameWidth, row.frameHeight, row.y, row.x, row.width);
    mixTowards(row.red, amount, parameters.color.red * fullScale, row.width);
    mixTowards(row.green, amount, parameters.color.green * fullScale, row.width);
    mixTowards(row.blue, amount, parameters.color.blue * fullScale, row.width);
}

VELMORA_ROW_LOOP void dissolveBlend(const PointStage& stage, PixelRow& row) {
    const PixelRow second = secondRow(stage, row);
    const float mix = std::get<DissolveParameters>(stage.parameters).mix;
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
    row.opaque = row.opaque && second.opaque;
}

VELMORA_ROW_LOOP void dissolveStoredBytes(const std::uint8_t* __restrict first,
                                          const std::uint8_t* __restrict second, float mix,
                                          std::uint8_t* __restrict out, int count) {
    for (int i = 0; i < count; ++i) {
        const float a = first[i];
        const float b = second[i];
        float value = a + (b - a) * mix;
        value = value > 0.0f ? value : 0.0f; // NaN fails the test and becomes 0
        value = value < fullScale ? value : fullScale;
        out[i] = static_cast<std::uint8_t>(static_cast<int>(value + 0.5f));
    }
}

bool dissolveStoredPixels(const PointStage& stage, const std::uint8_t* bgra, std::uint8_t* out,
                          const SpanPosition& span) {
    const std::uint8_t* second =
        stage.picture->row(span.y) + 4 * static_cast<std::ptrdiff_t>(span.x);
    dissolveStoredBytes(bgra, second, std::get<DissolveParameters>(stage.parameters).mix, out,
                        4 * span.count);
    return true;
}

bool vignetteStoredPixels(const PointStage& stage, const std::uint8_t* bgra, std::uint8_t* out,
                          const SpanPosition& span) {
    if (!opaqueSpan(bgra, span.count))
        return false;
    const auto& colour = std::get<VignetteParameters>(stage.parameters).color;
    const float* amount =
        vignetteAmountsFor(stage, span.frameWidth, span.frameHeight, span.y, span.x, span.count);
    mixStoredColourTowards(bgra, amount, colour.red * fullScale, colour.green * fullScale,
                           colour.blue * fullScale, out, span.count);
    return true;
}

bool brightnessStoredPixels(const PointStage& stage, const std::uint8_t* bgra, std::uint8_t* out,
                            const SpanPosition& span) {
    const int count = span.count;
    if (!opaqueSpan(bgra, count))
        return false;
    const float offset = std::get<BrightnessParameters>(stage.parameters).brightness * fullScale;
    offsetStoredColour(bgra, offset, out, count);
    return true;
}

bool contrastStoredPixels(const PointStage& stage, const std::uint8_t* bgra, std::uint8_t* out,
                          const SpanPosition& span) {
    const int count = span.count;
    if (!opaqueSpan(bgra, count))
        return false;
    scaleStoredColour(bgra, std::get<ContrastParameters>(stage.parameters).contrast, out, count);
    return true;
}

bool saturationStoredPixels(const PointStage& stage, const std::uint8_t* bgra, std::uint8_t* out,
                            const SpanPosition& span) {
    const int count = span.count;
    if (!opaqueSpan(bgra, count))
        return false;
    saturateStoredColour(bgra, std::get<SaturationParameters>(stage.parameters).saturation, out,
                         count);
    return true;
}

void hardLightBlend(const PointStage& stage, PixelRow& row) {
    const PixelRow source = straightSecondRow(stage, row);
    hardLightChannel(row.red, source.red, row.width);
    hardLightChannel(row.green, source.green, row.width);
    hardLightChannel(row.blue, source.blue, row.width);
    std::fill(row.alpha, row.alpha + row.width, fullScale);
    row.opaque = true;
}

} // namespace filters::kernels
