//===- platform/filters/EdgeKernels.cpp - Operations over 3x3 neighbourhoods ===//

#include "platform/filters/EdgeKernels.h"

#include "platform/filters/PointKernels.h"
#include "platform/filters/WorkerPool.h"

#include <algorithm>
#include <cmath>

namespace filters::kernels {

namespace {

constexpr float fullScale = 255.0f;
// Each band recomputes two rows of luminance beside its own; bands of at least
// this many rows keep that overhead small.
constexpr int minimumBandRows = 12;

// Luminance of a row with one clamped pixel of padding at each end.
void luminanceRow(const PixelRow& row, float* padded) {
    float* __restrict out = padded + 1;
    const float* __restrict red = row.red;
    const float* __restrict green = row.green;
    const float* __restrict blue = row.blue;
    for (int x = 0; x < row.width; ++x)
        out[x] = redLuminance * red[x] + greenLuminance * green[x] + blueLuminance * blue[x];
    padded[0] = out[0];
    out[row.width] = out[row.width - 1];
}

// Gradient magnitude of each pixel of a row, from the padded luminance rows
// above, at and below it. `centreWeight` is 2 for Sobel, 1 for Prewitt.
void magnitudeRow(const float* __restrict up, const float* __restrict middle,
                  const float* __restrict down, float centreWeight, float* __restrict magnitude,
                  int width) {
    for (int x = 0; x < width; ++x) {
        const float horizontal = (up[x + 2] + centreWeight * middle[x + 2] + down[x + 2]) -
                                 (up[x] + centreWeight * middle[x] + down[x]);
        const float vertical = (down[x] + centreWeight * down[x + 1] + down[x + 2]) -
                               (up[x] + centreWeight * up[x + 1] + up[x + 2]);
        magnitude[x] = std::sqrt(horizontal * horizontal + vertical * vertical);
    }
}

std::uint8_t storedByte(float value) {
    value = value > 0.0f ? value : 0.0f;
    value = value < fullScale ? value : fullScale;
    return static_cast<std::uint8_t>(static_cast<int>(value + 0.5f));
}

void writeGrey(const float* __restrict grey, std::uint8_t* __restrict out, int width) {
    for (int x = 0; x < width; ++x) {
        const std::uint8_t value = storedByte(grey[x]);
        out[4 * x] = value;
        out[4 * x + 1] = value;
        out[4 * x + 2] = value;
        out[4 * x + 3] = 255;
    }
}

void sketchRow(float* magnitude, float edgeStrength, int width) {
    for (int x = 0; x < width; ++x)
        magnitude[x] = fullScale - magnitude[x] * edgeStrength;
}

void thresholdRow(float* magnitude, float edgeStrength, float threshold, int width) {
    // Magnitudes here are 255 times the normalised ones.
    const float limit = threshold * fullScale;
    for (int x = 0; x < width; ++x)
        magnitude[x] = magnitude[x] * edgeStrength >= limit ? 0.0f : fullScale;
}

void prewittRow(float* magnitude, float edgeStrength, int width) {
    for (int x = 0; x < width; ++x)
        magnitude[x] *= edgeStrength;
}

void posterise(float* __restrict channel, const float* __restrict magnitude, float levels,
               float limit, int width) {
    for (int x = 0; x < width; ++x) {
        // Values are non-negative here, so truncation is floor.
        const float stepped =
            static_cast<float>(static_cast<int>(channel[x] / fullScale * levels + 0.5f)) / levels;
        channel[x] = magnitude[x] >= limit ? 0.0f : stepped * fullScale;
    }
}

void toonRow(const Frame& input, int y, const float* magnitude, const EdgeParameters& parameters,
             std::uint8_t* out) {
    PixelRow row = scratchRow(0, input.width());
    input.loadRow(y, row);
    const float limit = parameters.threshold * fullScale;
    // Fewer than one level means nothing; NaN fails the test and becomes one.
    const float requested = parameters.quantizationLevels;
    const float levels = requested >= 1.0f ? std::min(requested, 1.0e6f) : 1.0f;
    posterise(row.red, magnitude, levels, limit, row.width);
    posterise(row.green, magnitude, levels, limit, row.width);
    posterise(row.blue, magnitude, levels, limit, row.width);
    roundToStoredPrecision(row);
    packRow(row, out);
}

} // namespace

void renderEdges(const Frame& input, EdgeKind kind, const EdgeParameters& parameters,
                 Framebuffer& output) {
    const int width = input.width();
    const int height = input.height();
    const std::size_t paddedWidth = static_cast<std::size_t>(width) + 2;
    const float centreWeight = kind == EdgeKind::prewitt ? 1.0f : 2.0f;
    parallelForRows(height, minimumBandRows, [&](int firstRow, int endRow) {
        // Luminance of rows firstRow - 1 ... endRow, edges clamped.
        const int lumRows = endRow - firstRow + 2;
        float* luminance = scratchFloats(2, paddedWidth * static_cast<std::size_t>(lumRows));
        PixelRow row = scratchRow(0, width);
        for (int k = 0; k < lumRows; ++k) {
            input.loadRow(std::clamp(firstRow - 1 + k, 0, height - 1), row);
            luminanceRow(row, luminance + paddedWidth * static_cast<std::size_t>(k));
        }
        float* magnitude = scratchFloats(3, static_cast<std::size_t>(width));
        for (int y = firstRow; y < endRow; ++y) {
            const float* up = luminance + paddedWidth * static_cast<std::size_t>(y - firstRow);
            magnitudeRow(up, up + paddedWidth, up + 2 * paddedWidth, centreWeight, magnitude,
                         width);
            std::uint8_t* out = output.mutableRow(y);
            switch (kind) {
            case EdgeKind::sketch:
                sketchRow(magnitude, parameters.edgeStrength, width);
                writeGrey(magnitude, out, width);
                break;
            case EdgeKind::thresholdSketch:
                thresholdRow(magnitude, parameters.edgeStrength, parameters.threshold, width);
                writeGrey(magnitude, out, width);
                break;
            case EdgeKind::prewitt:
                prewittRow(magnitude, parameters.edgeStrength, width);
                writeGrey(magnitude, out, width);
                break;
            case EdgeKind::toon:
                toonRow(input, y, magnitude, parameters, out);
                break;
            }
        }
    });
}

} // namespace filters::kernels
