//===- platform/filters/PaintingFilters.cpp - Levels, paint smoothing, tone sketch ===//

#include "platform/filters/PaintingFilters.h"

#include "platform/dispatch/WorkerPool.h"
#include "platform/filters/Framebuffer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace filters {
namespace {

using kernels::PaintingParameters;

// Rows per band: every stage here is the same work per pixel, so bands of this
// size keep all cores busy on a camera frame without scheduling costs showing.
constexpr int bandRows = 16;

// Runs body(first, last) over the pixel indices [first, last) of whole rows,
// in bands on the shared pool. Each pixel's result depends only on the input
// planes, so the bands never share a written value.
void forEachPixelBand(int width, int height,
                      dispatch::FunctionRef<void(std::size_t, std::size_t)> body) {
    dispatch::parallelForRows(height, bandRows, [&](int first, int end) {
        body(static_cast<std::size_t>(first) * width, static_cast<std::size_t>(end) * width);
    });
}

constexpr float redWeight = 0.2125f, greenWeight = 0.7154f, blueWeight = 0.0721f;

// A picture as straight-colour planes 0...1, and its alpha bytes.
struct Planes {
    int width = 0, height = 0;
    std::vector<float> r, g, b;
    std::vector<std::uint8_t> alpha;

    std::size_t at(int x, int y) const { return static_cast<std::size_t>(y) * width + x; }
    float luminance(std::size_t i) const {
        return redWeight * r[i] + greenWeight * g[i] + blueWeight * b[i];
    }
};

Planes unpack(const Framebuffer& pixels) {
    Planes planes{pixels.width(), pixels.height(), {}, {}, {}, {}};
    const std::size_t count = static_cast<std::size_t>(planes.width) * planes.height;
    planes.r.resize(count), planes.g.resize(count), planes.b.resize(count);
    planes.alpha.resize(count);
    dispatch::parallelForRows(planes.height, bandRows, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const std::uint8_t* p = pixels.row(y);
            for (int x = 0; x < planes.width; ++x, p += 4) {
                const std::size_t i = planes.at(x, y);
                const float scale = p[3] == 0 ? 0.0f : 1.0f / p[3];
                planes.b[i] = std::min(1.0f, p[0] * scale);
                planes.g[i] = std::min(1.0f, p[1] * scale);
                planes.r[i] = std::min(1.0f, p[2] * scale);
                planes.alpha[i] = p[3];
            }
        }
    });
    return planes;
}

std::uint8_t stored(float straight, std::uint8_t alpha) {
    const float value = std::clamp(straight, 0.0f, 1.0f) * alpha;
    return static_cast<std::uint8_t>(std::min<float>(alpha, std::lround(value)));
}

void pack(const Planes& planes, Framebuffer& out) {
    dispatch::parallelForRows(planes.height, bandRows, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            std::uint8_t* p = out.mutableRow(y);
            for (int x = 0; x < planes.width; ++x, p += 4) {
                const std::size_t i = planes.at(x, y);
                const std::uint8_t a = planes.alpha[i];
                p[0] = stored(planes.b[i], a);
                p[1] = stored(planes.g[i], a);
                p[2] = stored(planes.r[i], a);
                p[3] = a;
            }
        }
    });
}

// The luminance below which `share` of the visible pixels lie.
float percentile(const std::array<double, 256>& histogram, double total, double share) {
    double seen = 0;
    for (int level = 0; level < 256; ++level) {
        seen += histogram[level];
        if (seen >= share * total)
            return level / 255.0f;
    }
    return 1;
}

void autoLevels(Planes& planes, const PaintingParameters& parameters) {
    std::array<double, 256> histogram{};
    double total = 0;
    for (std::size_t i = 0; i < planes.r.size(); ++i) {
        const double weight = planes.alpha[i] / 255.0;
        histogram[static_cast<std::size_t>(std::lround(planes.luminance(i) * 255))] += weight;
        total += weight;
    }
    if (total <= 0)
        return;
    float low = percentile(histogram, total, 0.005);
    float high = percentile(histogram, total, 0.995);
    const float gainLimit = std::max(1.0f, parameters.maximumGain);
    if (high - low < 1 / gainLimit) {
        const float middle = (low + high) / 2;
        low = std::clamp(middle - 0.5f / gainLimit, 0.0f, 1 - 1 / gainLimit);
        high = low + 1 / gainLimit;
    }
    const float gain = 1 / std::max(high - low, 1e-3f);
    // Where the median lands after the stretch decides how far a dark
    // picture's mid-tones are lifted.
    const float median = std::clamp((percentile(histogram, total, 0.5) - low) * gain, 0.02f, 1.0f);
    const float gamma =
        median < 0.42f ? std::clamp(std::log(0.42f) / std::log(median), 0.55f, 1.0f) : 1.0f;
    const float amount = std::clamp(parameters.intensity, 0.0f, 1.0f);
    const auto level = [&](float& channel) {
        const float stretched = std::pow(std::clamp((channel - low) * gain, 0.0f, 1.0f), gamma);
        channel += (stretched - channel) * amount;
    };
    forEachPixelBand(planes.width, planes.height, [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) {
            level(planes.r[i]);
            level(planes.g[i]);
            level(planes.b[i]);
        }
    });
}

// Sums over rectangles in constant time: the table holds, at (x, y), the sum
// of every value above and left of it.
class SummedArea {
public:
    SummedArea(int width, int height, const std::vector<float>& values)
        : m_width(width + 1), m_sums(static_cast<std::size_t>(width + 1) * (height + 1)) {
        for (int y = 0; y < height; ++y) {
            double row = 0;
            for (int x = 0; x < width; ++x) {
                row += values[static_cast<std::size_t>(y) * width + x];
                m_sums[index(x + 1, y + 1)] = m_sums[index(x + 1, y)] + row;
            }
        }
    }

    // The sum over columns [left, right) and rows [top, bottom).
    double sum(int left, int top, int right, int bottom) const {
        return m_sums[index(right, bottom)] - m_sums[index(left, bottom)] -
               m_sums[index(right, top)] + m_sums[index(left, top)];
    }

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * m_width + x; }
    int m_width;
    std::vector<double> m_sums;
};

void kuwahara(Planes& planes, const PaintingParameters& parameters) {
    const int radius = std::clamp(static_cast<int>(std::lround(parameters.radius)), 1, 16);
    const int width = planes.width, height = planes.height;
    std::vector<float> luminance(planes.r.size()), squares(planes.r.size());
    forEachPixelBand(width, height, [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) {
            luminance[i] = planes.luminance(i);
            squares[i] = luminance[i] * luminance[i];
        }
    });
    // Each table is a running sum, one row after another; the five are built
    // side by side instead.
    const std::array<const std::vector<float>*, 5> sources{&planes.r, &planes.g, &planes.b,
                                                           &luminance, &squares};
    std::array<std::optional<SummedArea>, 5> tables;
    dispatch::WorkerPool::shared().run(static_cast<int>(tables.size()), [&](int k) {
        tables[static_cast<std::size_t>(k)].emplace(width, height,
                                                    *sources[static_cast<std::size_t>(k)]);
    });
    const SummedArea &red = *tables[0], &green = *tables[1], &blue = *tables[2],
                     &light = *tables[3], &lightSquared = *tables[4];
    Planes out = planes;
    dispatch::parallelForRows(height, bandRows, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y) {
            for (int x = 0; x < width; ++x) {
                double weights = 0, r = 0, g = 0, b = 0;
                for (const int dy : {-1, 1}) {
                    for (const int dx : {-1, 1}) {
                        const int left = std::clamp(dx < 0 ? x - radius : x, 0, width - 1);
                        const int right = std::clamp(dx < 0 ? x : x + radius, 0, width - 1) + 1;
                        const int top = std::clamp(dy < 0 ? y - radius : y, 0, height - 1);
                        const int bottom = std::clamp(dy < 0 ? y : y + radius, 0, height - 1) + 1;
                        const double count = static_cast<double>(right - left) * (bottom - top);
                        const double mean = light.sum(left, top, right, bottom) / count;
                        const double variance = std::max(
                            0.0, lightSquared.sum(left, top, right, bottom) / count - mean * mean);
                        const double weight = 1 / std::pow(variance + 1e-4, 2);
                        weights += weight;
                        r += weight * red.sum(left, top, right, bottom) / count;
                        g += weight * green.sum(left, top, right, bottom) / count;
                        b += weight * blue.sum(left, top, right, bottom) / count;
                    }
                }
                const std::size_t i = planes.at(x, y);
                out.r[i] = static_cast<float>(r / weights);
                out.g[i] = static_cast<float>(g / weights);
                out.b[i] = static_cast<float>(b / weights);
            }
        }
    });
    planes = std::move(out);
}

// The Sobel magnitude of the luminance at every pixel (edges clamped).
std::vector<float> sobelMagnitudes(const Planes& planes) {
    const int width = planes.width, height = planes.height;
    std::vector<float> luminance(planes.r.size()), magnitudes(planes.r.size());
    forEachPixelBand(width, height, [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i)
            luminance[i] = planes.luminance(i);
    });
    const auto at = [&](int x, int y) {
        return luminance[planes.at(std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1))];
    };
    dispatch::parallelForRows(height, bandRows, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y) {
            for (int x = 0; x < width; ++x) {
                const float h = -at(x - 1, y - 1) - 2 * at(x - 1, y) - at(x - 1, y + 1) +
                                at(x + 1, y - 1) + 2 * at(x + 1, y) + at(x + 1, y + 1);
                const float v = -at(x - 1, y - 1) - 2 * at(x, y - 1) - at(x + 1, y - 1) +
                                at(x - 1, y + 1) + 2 * at(x, y + 1) + at(x + 1, y + 1);
                magnitudes[planes.at(x, y)] = std::sqrt(h * h + v * v);
            }
        }
    });
    return magnitudes;
}

void celShade(Planes& planes, const PaintingParameters& parameters) {
    const std::vector<float> magnitudes = sobelMagnitudes(planes);
    const float levels = std::max(1.0f, parameters.quantizationLevels);
    const float threshold = std::max(parameters.threshold, 1e-3f);
    forEachPixelBand(planes.width, planes.height, [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) {
            const float luminance = planes.luminance(i);
            const float scaled = luminance * levels;
            const float band = std::floor(scaled);
            const float step = scaled - band;
            // Soft steps: a band's edge is a quick ramp, not a jagged threshold.
            const float ramp = std::clamp((step - 0.4f) / 0.2f, 0.0f, 1.0f);
            const float shaded =
                std::min(1.0f, (band + ramp * ramp * (3 - 2 * ramp)) / levels + 0.5f / levels);
            // The colour's difference from grey follows the shading, but at most
            // 1.5 times: near black, noise would otherwise become strong colour.
            const float chroma = std::min(1.5f, shaded / std::max(luminance, 1e-3f));
            const float ink =
                1 - std::clamp((magnitudes[i] - 0.7f * threshold) / (0.3f * threshold), 0.0f, 1.0f);
            planes.r[i] = std::clamp(shaded + (planes.r[i] - luminance) * chroma, 0.0f, 1.0f) * ink;
            planes.g[i] = std::clamp(shaded + (planes.g[i] - luminance) * chroma, 0.0f, 1.0f) * ink;
            planes.b[i] = std::clamp(shaded + (planes.b[i] - luminance) * chroma, 0.0f, 1.0f) * ink;
        }
    });
}

void toneSketch(Planes& planes, const PaintingParameters& parameters) {
    const std::vector<float> magnitudes = sobelMagnitudes(planes);
    const float tone = std::clamp(parameters.intensity, 0.0f, 1.0f);
    forEachPixelBand(planes.width, planes.height, [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) {
            const float line = std::clamp(1 - magnitudes[i] * parameters.edgeStrength, 0.0f, 1.0f);
            planes.r[i] = (1 + (planes.r[i] - 1) * tone) * line;
            planes.g[i] = (1 + (planes.g[i] - 1) * tone) * line;
            planes.b[i] = (1 + (planes.b[i] - 1) * tone) * line;
        }
    });
}

} // namespace

PaintingOperation::PaintingOperation(kernels::PaintingKind kind,
                                     kernels::PaintingParameters defaults)
    : ImageProcessingOperation(1), m_kind(kind), m_parameters(parametersMutex(), defaults) {
}

Frame PaintingOperation::render(std::span<const Frame> inputs) {
    const auto pixels = inputs[0].materialized(outputPool());
    if (!pixels)
        return {};
    Planes planes = unpack(*pixels);
    const PaintingParameters& parameters = m_parameters.whileLocked();
    switch (m_kind) {
    case kernels::PaintingKind::autoLevels:
        autoLevels(planes, parameters);
        break;
    case kernels::PaintingKind::kuwahara:
        kuwahara(planes, parameters);
        break;
    case kernels::PaintingKind::toneSketch:
        toneSketch(planes, parameters);
        break;
    case kernels::PaintingKind::celShade:
        celShade(planes, parameters);
        break;
    }
    auto out = outputPool().acquire(planes.width, planes.height);
    if (!out)
        return {};
    pack(planes, *out);
    return Frame(std::shared_ptr<const Framebuffer>(std::move(out)));
}

AutoLevelsFilter::AutoLevelsFilter() : PaintingOperation(kernels::PaintingKind::autoLevels, {}) {
}

KuwaharaFilter::KuwaharaFilter() : PaintingOperation(kernels::PaintingKind::kuwahara, {}) {
}

ToneSketchFilter::ToneSketchFilter()
    : PaintingOperation(kernels::PaintingKind::toneSketch, {.intensity = 0.5f}) {
}

CelShadeFilter::CelShadeFilter() : PaintingOperation(kernels::PaintingKind::celShade, {}) {
}

} // namespace filters
