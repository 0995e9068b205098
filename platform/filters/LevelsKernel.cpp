//===- platform/filters/LevelsKernel.cpp - The levels' histogram and curve -===//

#include "platform/dispatch/WorkerPool.h"
#include "platform/filters/PaintingKernels.h"
#include "platform/filters/PointKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace filters::kernels {

namespace {

constexpr int wantedSamples = 1 << 16;
// 1 / alpha of an opaque pixel, the same value the division gives.
constexpr float opaqueScale = 1.0f / 255;
// The histogram is counted in parts of at least this many sampled rows, at
// most this many parts.
constexpr int minimumRowsPerPart = 16;
constexpr int maximumParts = 16;

// A stored byte of straight colour as the operations read it: value / alpha.
float straight(std::uint8_t value, float scale) {
    return std::min(1.0f, value * scale);
}

// lround of a value ≥ 0 without a library call: the fraction of a float below
// 2^23 is exact, so comparing it with one half rounds as lround does.
std::size_t roundedNonNegative(float value) {
    const auto whole = static_cast<std::size_t>(value);
    return whole + (value - static_cast<float>(whole) >= 0.5f ? 1 : 0);
}

// The luminance below which `share` of the histogram lies.
float percentile(const LuminanceHistogram& histogram, double share) {
    double seen = 0;
    for (int level = 0; level < 256; ++level) {
        seen += histogram.weights[static_cast<std::size_t>(level)];
        if (seen >= share * histogram.total)
            return level / 255.0f;
    }
    return 1;
}

float level(const LevelsCurve& curve, float value) {
    const float stretched =
        std::pow(std::clamp((value - curve.low) * curve.gain, 0.0f, 1.0f), curve.gamma);
    return value + (stretched - value) * curve.amount;
}

// Straight colour 0...1 stored at full coverage, as lround(value·255) gives it.
std::uint8_t storedOpaque(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

const LevelsCurve& curveOf(const PointStage& stage) {
    return *static_cast<const LevelsCurve*>(stage.prepared.get());
}

// The float path, for rows that have been through a float stage or hold
// translucent pixels (their colour straight, not whole numbers).
void levelsRow(const PointStage& stage, PixelRow& row) {
    const LevelsCurve& curve = curveOf(stage);
    for (float* channel : {row.red, row.green, row.blue}) {
        if (row.opaque) {
            for (int x = 0; x < row.width; ++x)
                channel[x] = curve.opaqueTable[static_cast<std::size_t>(channel[x])];
        } else {
            for (int x = 0; x < row.width; ++x)
                channel[x] = level(curve, std::min(1.0f, channel[x] / 255.0f)) * 255.0f;
        }
    }
}

bool levelsStoredPixels(const PointStage& stage, const std::uint8_t* bgra, std::uint8_t* out,
                        const SpanPosition& span) {
    const auto& table = curveOf(stage).opaqueTable;
    // Every alpha is 255 exactly when the alphas' bits all are.
    std::uint32_t allBits = 0xffffffffu;
    for (int x = 0; x < span.count; ++x) {
        std::uint32_t pixel;
        std::memcpy(&pixel, bgra + 4 * x, 4);
        allBits &= pixel;
        const std::uint32_t levelled = table[pixel & 0xff] | table[(pixel >> 8) & 0xff] << 8 |
                                       table[(pixel >> 16) & 0xff] << 16 | 0xff000000u;
        std::memcpy(out + 4 * x, &levelled, 4);
    }
    return allBits >> 24 == 0xff;
}

} // namespace

LuminanceHistogram luminanceHistogram(const Framebuffer& pixels, int step) {
    step = std::max(1, step);
    const int sampledRows = (pixels.height() + step - 1) / step;
    // Each part of the picture counts alpha per level in whole numbers on its
    // own thread; weights are alpha / 255 once at the end.
    const int parts = std::clamp(sampledRows / minimumRowsPerPart, 1, maximumParts);
    std::array<std::array<std::uint64_t, 256>, maximumParts> coverage{};
    dispatch::WorkerPool::shared().run(parts, [&](int part) {
        auto& counts = coverage[static_cast<std::size_t>(part)];
        const int firstRow = sampledRows * part / parts, endRow = sampledRows * (part + 1) / parts;
        for (int sampledRow = firstRow; sampledRow < endRow; ++sampledRow) {
            const std::uint8_t* row = pixels.row(sampledRow * step);
            for (int x = sampledRow % step; x < pixels.width(); x += step) {
                const std::uint8_t* p = row + 4 * x;
                const float scale = p[3] == 255 ? opaqueScale : p[3] == 0 ? 0.0f : 1.0f / p[3];
                const float luminance = redLuminance * straight(p[2], scale) +
                                        greenLuminance * straight(p[1], scale) +
                                        blueLuminance * straight(p[0], scale);
                counts[std::min<std::size_t>(255, roundedNonNegative(luminance * 255))] += p[3];
            }
        }
    });
    LuminanceHistogram histogram;
    for (std::size_t level = 0; level < 256; ++level) {
        std::uint64_t alpha = 0;
        for (int part = 0; part < parts; ++part)
            alpha += coverage[static_cast<std::size_t>(part)][level];
        histogram.weights[level] = static_cast<double>(alpha) / 255;
        histogram.total += histogram.weights[level];
    }
    return histogram;
}

int histogramStep(int width, int height) {
    const double pixels = static_cast<double>(width) * height;
    return std::max(1, static_cast<int>(std::sqrt(pixels / wantedSamples)));
}

std::shared_ptr<const LevelsCurve> levelsCurve(const LuminanceHistogram& histogram,
                                               const PaintingParameters& parameters) {
    if (histogram.total <= 0)
        return nullptr;
    float low = percentile(histogram, 0.005);
    float high = percentile(histogram, 0.995);
    const float gainLimit = std::max(1.0f, parameters.maximumGain);
    if (high - low < 1 / gainLimit) {
        const float middle = (low + high) / 2;
        low = std::clamp(middle - 0.5f / gainLimit, 0.0f, 1 - 1 / gainLimit);
        high = low + 1 / gainLimit;
    }
    auto curve = std::make_shared<LevelsCurve>();
    curve->low = low;
    curve->gain = 1 / std::max(high - low, 1e-3f);
    // Where the median lands after the stretch decides how far a dark
    // picture's mid-tones are lifted.
    const float median = std::clamp((percentile(histogram, 0.5) - low) * curve->gain, 0.02f, 1.0f);
    curve->gamma =
        median < 0.42f ? std::clamp(std::log(0.42f) / std::log(median), 0.55f, 1.0f) : 1.0f;
    curve->amount = std::clamp(parameters.intensity, 0.0f, 1.0f);
    for (int value = 0; value < 256; ++value)
        curve->opaqueTable[static_cast<std::size_t>(value)] =
            storedOpaque(level(*curve, straight(static_cast<std::uint8_t>(value), opaqueScale)));
    return curve;
}

PointStage levelsStage(std::shared_ptr<const LevelsCurve> curve) {
    PointStage stage;
    stage.kernel = levelsRow;
    stage.prepared = std::move(curve);
    stage.storedPixelKernel = levelsStoredPixels;
    return stage;
}

} // namespace filters::kernels
