//===- platform/filters/PointKernels.cpp - Per-pixel operations as stages --===//

#include "platform/filters/PointKernels.h"

#include "platform/dispatch/WorkerPool.h"
#include "platform/filters/PointFormulas.h"
#include "platform/filters/RowLoops.h"

#include <algorithm>
#include <cmath>

namespace filters::kernels {

namespace {

// A colour formula over a span's float planes.
template <typename Formula>
VELMORA_ROW_LOOP void applyToPlanes(const Formula formula, PixelRow& row) {
    // Plane pointers go into __restrict locals and the width into a local, so the compiler may
    // assume no aliasing and vectorise.
    float* __restrict red = row.red;
    float* __restrict green = row.green;
    float* __restrict blue = row.blue;
    const int width = row.width;
    for (int x = 0; x < width; ++x) {
        float r = red[x], g = green[x], b = blue[x];
        // The formula gets copies of the three colour channels and the pixel's index in the span.
        // Alpha is not passed, so colour formulas leave it as it is.
        formula(r, g, b, x);
        red[x] = r;
        green[x] = g;
        blue[x] = b;
    }
}

// The same formula on opaque stored pixels, which are their own straight
// colour: whole pixels as 32-bit words, each channel rounded as storing does,
// alpha kept.
template <typename Formula>
VELMORA_ROW_LOOP void applyToStoredPixels(const Formula formula,
                                          const std::uint8_t* __restrict bgra,
                                          std::uint8_t* __restrict out, int count) {
    for (int x = 0; x < count; ++x) {
        const std::uint32_t pixel = storedPixel(bgra, x);
        float b = storedChannel(pixel, 0), g = storedChannel(pixel, 8),
              r = storedChannel(pixel, 16);
        formula(r, g, b, x);
        // The input's alpha byte is masked in unchanged beside the three rounded channels.
        storePixel(out, x,
                   roundedChannel(b, 0) | roundedChannel(g, 8) | roundedChannel(r, 16) |
                       (pixel & 0xff000000u));
    }
}

SpanPosition positionOf(const PixelRow& row) {
    // Gives the formula makers the span's row, first column, width and frame size without the
    // planes.
    return {row.y, row.x, row.width, row.frameWidth, row.frameHeight};
}

// A stage of straight colour whose formula `Made::formula(stage, span)` gives
// for a span: its float kernel and its kernel for stored pixels.
template <typename Made> struct ColourStage {
    static void onPlanes(const PointStage& stage, PixelRow& row) {
        // The formula is made anew for each span, since the vignette's depends on the span's
        // position.
        applyToPlanes(Made::formula(stage, positionOf(row)), row);
    }
    static bool onStoredPixels(const PointStage& stage, const std::uint8_t* bgra, std::uint8_t* out,
                               const SpanPosition& span) {
        // A span with any alpha below 255 returns false and writes nothing to out.
        if (!opaquePixels(bgra, span.count))
            return false;
        applyToStoredPixels(Made::formula(stage, span), bgra, out, span.count);
        return true;
    }
    static PointStage make(kernels::KernelParameters parameters) {
        // Both kernels build their formula through Made::formula, which keeps the two paths equal.
        PointStage stage{onPlanes, parameters};
        stage.storedPixelKernel = onStoredPixels;
        return stage;
    }
};

struct MadeBrightness {
    static formulas::Brightness formula(const PointStage& stage, const SpanPosition&) {
        // Brightness on a 0...1 scale times 255 is the offset added to each channel, so 0.1 adds
        // 25.5.
        return {std::get<BrightnessParameters>(stage.parameters).brightness * fullScale};
    }
};

struct MadeContrast {
    static formulas::Contrast formula(const PointStage& stage, const SpanPosition&) {
        return {std::get<ContrastParameters>(stage.parameters).contrast};
    }
};

struct MadeSaturation {
    static formulas::Saturation formula(const PointStage& stage, const SpanPosition&) {
        return {std::get<SaturationParameters>(stage.parameters).saturation};
    }
};

struct MadeMonochrome {
    static formulas::Monochrome formula(const PointStage& stage, const SpanPosition&) {
        const auto& parameters = std::get<MonochromeParameters>(stage.parameters);
        // The colour stays on the 0...1 scale the overlay works in. Only the luminance is divided
        // by 255 there.
        return {parameters.color.red, parameters.color.green, parameters.color.blue,
                parameters.intensity};
    }
};

VELMORA_ROW_LOOP void vignetteAmounts(const VignetteParameters& parameters, int frameWidth,
                                      int frameHeight, int y, int firstColumn, int count,
                                      float* __restrict amount) {
    const float start = parameters.start;
    const float end = parameters.end;
    // smoothstep with equal edges is a step at the edge.
    const float inverseSpan = end != start ? 1.0f / (end - start) : 1e30f;
    // Pixel centres are measured from the frame's middle on a −0.5...0.5 scale: for height 100,
    // row 0 gives 0.5 / 100 − 0.5 = −0.495.
    const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(frameHeight) - 0.5f;
    const float invWidth = 1.0f / static_cast<float>(frameWidth);
    for (int x = 0; x < count; ++x) {
        // firstColumn + x is the column within the frame, so a span that starts mid-row gets the
        // same amounts as a whole row.
        const float dx = (static_cast<float>(firstColumn + x) + 0.5f) * invWidth - 0.5f;
        const float distance = std::sqrt(dx * dx + dy * dy);
        const float t = std::clamp((distance - start) * inverseSpan, 0.0f, 1.0f);
        // This is smoothstep. With start 0.3, end 0.7 and distance 0.5, t is 0.5 and the amount is
        // 0.25 · 2 = 0.5.
        amount[x] = t * t * (3.0f - 2.0f * t);
    }
}

// The vignette's amounts for a span: kept ones when the stage has them, else
// worked out into per-thread scratch.
const float* vignetteAmountsFor(const PointStage& stage, const SpanPosition& span) {
    if (stage.prepared) {
        // Prepared weights cover the whole frame row by row, so this span's amounts start at y ·
        // frameWidth + x. That holds only while the weights match the frame's size.
        const auto& weights = *static_cast<const VignetteWeights*>(stage.prepared.get());
        return weights.amounts.data() + static_cast<std::ptrdiff_t>(span.y) * span.frameWidth +
               span.x;
    }
    // Amounts computed per span live in scratch slot 1, and MixTowards reads them through this
    // pointer.
    float* computed = scratchFloats(1, static_cast<std::size_t>(span.count));
    vignetteAmounts(std::get<VignetteParameters>(stage.parameters), span.frameWidth,
                    span.frameHeight, span.y, span.x, span.count, computed);
    return computed;
}

struct MadeVignette {
    static formulas::MixTowards formula(const PointStage& stage, const SpanPosition& span) {
        const auto& colour = std::get<VignetteParameters>(stage.parameters).color;
        // The vignette colour arrives on a 0...1 scale and is scaled to 0...255 to match the
        // channels.
        return {vignetteAmountsFor(stage, span), colour.red * fullScale, colour.green * fullScale,
                colour.blue * fullScale};
    }
};

// The second input's span, unpacked into per-thread scratch.
PixelRow secondRow(const PointStage& stage, const PixelRow& row) {
    PixelRow second = scratchRow(1, row.width);
    // The second input is read at the span's own row and columns, four bytes per pixel. unpackRow
    // also sets second.opaque.
    unpackRow(stage.picture->row(row.y) + 4 * static_cast<std::ptrdiff_t>(row.x), second);
    return second;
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
            a[x] = formulas::dissolved(a[x], b[x], mix);
    }
    // The result counts as opaque only if both inputs were, since mixing two alphas of 255 gives
    // 255.
    row.opaque = row.opaque && second.opaque;
}

// The dissolve of two stored values rounded as stored. With a mix in 0...1
// (and so not NaN) it lies between the two, which are in 0...255: the product
// (b − a)·mix rounds to no more than |b − a|, and the sum rounds to no more
// than the larger value, so clamping would change nothing and is left out.
struct DissolveWithin {
    float mix;
    std::uint32_t operator()(float first, float second) const {
        // Adding 0.5 and truncating rounds to the nearest integer for non-negative values: 10 and
        // 20 at mix 0.25 give 12.5, stored as 13.
        return static_cast<std::uint32_t>(
            static_cast<int>(formulas::dissolved(first, second, mix) + 0.5f));
    }
};

// Any other mix, clamped.
struct DissolveClamped {
    float mix;
    std::uint32_t operator()(float first, float second) const {
        // storedLevel is the same clamping rounding that roundChannel applies.
        return static_cast<std::uint32_t>(storedLevel(formulas::dissolved(first, second, mix)));
    }
};

bool mixWithin(float mix) {
    // NaN fails both comparisons, so a NaN mix takes the clamped path.
    return mix >= 0.0f && mix <= 1.0f;
}

template <typename Dissolve>
VELMORA_ROW_LOOP void dissolveStoredBytes(const Dissolve dissolve,
                                          const std::uint8_t* __restrict first,
                                          const std::uint8_t* __restrict second,
                                          std::uint8_t* __restrict out, int count) {
    // The loop runs byte by byte over 4 · count bytes, so blue, green, red and alpha all get the
    // same dissolve with no unpacking.
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<std::uint8_t>(dissolve(first[i], second[i]));
}

const std::uint8_t* secondPixels(const PointStage& stage, const SpanPosition& span) {
    return stage.picture->row(span.y) + 4 * static_cast<std::ptrdiff_t>(span.x);
}

bool dissolveStoredPixels(const PointStage& stage, const std::uint8_t* bgra, std::uint8_t* out,
                          const SpanPosition& span) {
    const float mix = std::get<DissolveParameters>(stage.parameters).mix;
    const std::uint8_t* second = secondPixels(stage, span);
    // Premultiplied bytes dissolve correctly whatever their alpha, so this kernel takes every span
    // and returns true.
    if (mixWithin(mix))
        dissolveStoredBytes(DissolveWithin{mix}, bgra, second, out, 4 * span.count);
    else
        dissolveStoredBytes(DissolveClamped{mix}, bgra, second, out, 4 * span.count);
    return true;
}

// The dissolve of opaque grey pixels (level, level, level, 255), given as
// their levels: the stored-byte dissolve's values, one unpacked channel
// instead of four.
template <typename Dissolve>
VELMORA_ROW_LOOP void
dissolveGreyLevels(const Dissolve dissolve, const std::uint8_t* __restrict levels,
                   const std::uint8_t* __restrict second, std::uint8_t* __restrict out, int count) {
    for (int x = 0; x < count; ++x) {
        // One level byte stands for all three colour channels of a grey pixel. Its alpha is 255,
        // so fullScale is dissolved against the second input's alpha.
        const float level = levels[x];
        const std::uint32_t other = storedPixel(second, x);
        storePixel(out, x,
                   dissolve(level, storedChannel(other, 0)) |
                       dissolve(level, storedChannel(other, 8)) << 8 |
                       dissolve(level, storedChannel(other, 16)) << 16 |
                       dissolve(fullScale, storedChannel(other, 24)) << 24);
    }
}

void dissolveGreyPixels(const PointStage& stage, const std::uint8_t* levels, std::uint8_t* out,
                        const SpanPosition& span) {
    const float mix = std::get<DissolveParameters>(stage.parameters).mix;
    const std::uint8_t* second = secondPixels(stage, span);
    if (mixWithin(mix))
        dissolveGreyLevels(DissolveWithin{mix}, levels, second, out, span.count);
    else
        dissolveGreyLevels(DissolveClamped{mix}, levels, second, out, span.count);
}

VELMORA_ROW_LOOP void hardLightChannel(float* __restrict backdrop, const float* __restrict source,
                                       int width) {
    for (int x = 0; x < width; ++x) {
        const float b = backdrop[x] / fullScale;
        const float s = source[x] / fullScale;
        // Hard light works on 0...1 values: a source at or below half multiplies and one above
        // half screens. Backdrop 0.5 with source 0.25 gives 0.25, stored back as 63.75.
        const float blended = s <= 0.5f ? 2.0f * b * s : 1.0f - 2.0f * (1.0f - b) * (1.0f - s);
        backdrop[x] = blended * fullScale;
    }
}

} // namespace

PointStage brightnessStage(const BrightnessParameters& parameters) {
    return ColourStage<MadeBrightness>::make(parameters);
}

PointStage contrastStage(const ContrastParameters& parameters) {
    return ColourStage<MadeContrast>::make(parameters);
}

PointStage saturationStage(const SaturationParameters& parameters) {
    return ColourStage<MadeSaturation>::make(parameters);
}

PointStage monochromeStage(const MonochromeParameters& parameters) {
    // Float planes only, the one cheap stage kept so: a stage without a
    // stored-pixel kernel sends the rest of a span down the float path, which
    // is how that path is held to the stored-pixel one.
    return {ColourStage<MadeMonochrome>::onPlanes, parameters};
}

std::shared_ptr<const VignetteWeights> vignetteWeights(const VignetteParameters& parameters,
                                                       int width, int height) {
    // Width times height is computed in 64 bits so it cannot overflow before the check. 4096 ×
    // 1024 is exactly 2^22 and is still accepted.
    const std::int64_t pixels = std::int64_t{width} * height;
    if (pixels <= 0 || pixels > VignetteWeights::maximumPixelCount)
        return nullptr;
    auto weights = std::make_shared<VignetteWeights>();
    weights->parameters = parameters;
    weights->width = width;
    weights->height = height;
    weights->amounts.resize(static_cast<std::size_t>(pixels));
    // Each row is filled from column 0 across the full width by the same vignetteAmounts the
    // per-span path calls, so both paths give equal values.
    dispatch::parallelForRows(height, 16, [&](int first, int end) {
        for (int y = first; y < end; ++y)
            vignetteAmounts(parameters, width, height, y, 0, width,
                            weights->amounts.data() + static_cast<std::ptrdiff_t>(y) * width);
    });
    return weights;
}

PointStage vignetteStage(const VignetteParameters& parameters,
                         std::shared_ptr<const VignetteWeights> weights) {
    PointStage stage = ColourStage<MadeVignette>::make(parameters);
    // weights may be null, and vignetteAmountsFor then computes the amounts span by span.
    stage.prepared = std::move(weights);
    return stage;
}

PointStage dissolveStage(const DissolveParameters& parameters,
                         std::shared_ptr<const Framebuffer> second) {
    PointStage stage{dissolveBlend, parameters, std::move(second)};
    // The dissolve mixes stored premultiplied values, alpha included, so the stage is marked
    // premultiplied and as changing alpha.
    stage.premultiplied = true;
    stage.changesAlpha = true;
    stage.storedPixelKernel = dissolveStoredPixels;
    stage.greyLevelKernel = dissolveGreyPixels;
    return stage;
}

void hardLightBlend(const PointStage& stage, PixelRow& row) {
    PixelRow source = secondRow(stage, row);
    // Opaque source bytes are already straight colour, so only a translucent span needs
    // unpremultiplying.
    if (!source.opaque)
        unpremultiply(source);
    hardLightChannel(row.red, source.red, row.width);
    hardLightChannel(row.green, source.green, row.width);
    hardLightChannel(row.blue, source.blue, row.width);
    // Every output alpha becomes 255, so the row is marked opaque to match.
    std::fill(row.alpha, row.alpha + row.width, fullScale);
    row.opaque = true;
}

} // namespace filters::kernels
