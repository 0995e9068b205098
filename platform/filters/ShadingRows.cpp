//===- platform/filters/ShadingRows.cpp - Tone sketch and cel shading rows -===//

#include "platform/filters/PaintingKernels.h"
#include "platform/filters/PaintingRows.h"
#include "platform/filters/PointKernels.h"
#include "platform/filters/RowLoops.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace filters::kernels {

namespace {

// Each band reads one row above and one below its own; bands of at least this
// many rows keep that small.
constexpr int shadingBandRows = 12;

// Names of the per-thread buffers a band keeps (bandStorage).
struct LuminanceRows;
struct ColourRows;
struct MagnitudeRow;

// The luminance of a row with one clamped pixel of padding at each end.
VELMORA_ROW_LOOP void luminanceRow(const StraightRow& row, float* padded) {
    const float* __restrict red = row.red;
    const float* __restrict green = row.green;
    const float* __restrict blue = row.blue;
    float* __restrict out = padded + 1;
    const int width = row.width;
    for (int x = 0; x < width; ++x)
        out[x] = redLuminance * red[x] + greenLuminance * green[x] + blueLuminance * blue[x];
    padded[0] = out[0];
    out[width] = out[width - 1];
}

// The Sobel magnitude of each pixel of a row from the padded luminance rows
// above, at and below it. Summed left to right, not in the edge kernels' order
// (GradientMagnitude.h): the tone sketch and cel shading keep the values they
// were tuned on, and that order moves a few of their bytes by a level or two.
VELMORA_ROW_LOOP void sobelRow(const float* __restrict up, const float* __restrict middle,
                               const float* __restrict down, float* __restrict magnitude,
                               int width) {
    for (int x = 0; x < width; ++x) {
        const float h =
            -up[x] - 2 * middle[x] - down[x] + up[x + 2] + 2 * middle[x + 2] + down[x + 2];
        const float v =
            -up[x] - 2 * up[x + 1] - up[x + 2] + down[x] + 2 * down[x + 1] + down[x + 2];
        magnitude[x] = std::sqrt(h * h + v * v);
    }
}

VELMORA_ROW_LOOP void toneRow(StraightRow& row, const float* __restrict magnitude,
                              float edgeStrength, float tone) {
    float* __restrict red = row.red;
    float* __restrict green = row.green;
    float* __restrict blue = row.blue;
    const int width = row.width;
    for (int x = 0; x < width; ++x) {
        const float line = std::clamp(1 - magnitude[x] * edgeStrength, 0.0f, 1.0f);
        red[x] = (1 + (red[x] - 1) * tone) * line;
        green[x] = (1 + (green[x] - 1) * tone) * line;
        blue[x] = (1 + (blue[x] - 1) * tone) * line;
    }
}

VELMORA_ROW_LOOP void celRow(StraightRow& row, const float* __restrict luminanceOfRow,
                             const float* __restrict magnitude, float levels, float threshold) {
    float* __restrict red = row.red;
    float* __restrict green = row.green;
    float* __restrict blue = row.blue;
    const int width = row.width;
    for (int x = 0; x < width; ++x) {
        const float luminance = luminanceOfRow[x];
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
            1 - std::clamp((magnitude[x] - 0.7f * threshold) / (0.3f * threshold), 0.0f, 1.0f);
        red[x] = std::clamp(shaded + (red[x] - luminance) * chroma, 0.0f, 1.0f) * ink;
        green[x] = std::clamp(shaded + (green[x] - luminance) * chroma, 0.0f, 1.0f) * ink;
        blue[x] = std::clamp(shaded + (blue[x] - luminance) * chroma, 0.0f, 1.0f) * ink;
    }
}

class ShadingRows final : public RowProducer {
public:
    ShadingRows(Frame input, ShadingKind kind, const PaintingParameters& parameters)
        : RowProducer(input.width(), input.height()), m_input(std::move(input)), m_kind(kind),
          m_parameters(parameters) {}

    int minimumBandRows() const override { return shadingBandRows; }

    void produceRows(int first, int end, dispatch::FunctionRef<std::uint8_t*(int)> place,
                     dispatch::FunctionRef<void(int)> done) const override {
        const int w = width();
        const auto columns = static_cast<std::size_t>(w);
        const std::size_t paddedWidth = columns + 2;
        // Three rows at a time, the one being worked on and its neighbours,
        // kept in turn.
        float* luminance = bandStorage<LuminanceRows, float>(paddedWidth * 3);
        float* colours = bandStorage<ColourRows, float>(columns * 4 * 3);
        float* magnitude = bandStorage<MagnitudeRow, float>(columns);
        std::array<bool, 3> opaque{};
        auto slot = [first](int y) {
            return static_cast<std::size_t>((y - first + 1) % 3);
        };
        auto rowIn = [&](std::size_t k) {
            float* base = colours + columns * 4 * k;
            return StraightRow{base, base + columns, base + 2 * columns, base + 3 * columns,
                               w,    opaque[k]};
        };
        auto load = [&](int y) {
            const std::size_t k = slot(y);
            StraightRow row = rowIn(k);
            loadStraightRow(m_input, std::clamp(y, 0, height() - 1), row);
            opaque[k] = row.opaque;
            luminanceRow(row, luminance + paddedWidth * k);
        };
        load(first - 1);
        load(first);
        for (int y = first; y < end; ++y) {
            load(y + 1);
            const std::size_t at = slot(y);
            const float* middle = luminance + paddedWidth * at;
            sobelRow(luminance + paddedWidth * slot(y - 1), middle,
                     luminance + paddedWidth * slot(y + 1), magnitude, w);
            StraightRow row = rowIn(at);
            shade(row, middle + 1, magnitude);
            storeStraightRow(row, place(y));
            done(y);
        }
    }

private:
    void shade(StraightRow& row, const float* luminance, const float* magnitude) const {
        switch (m_kind) {
        case ShadingKind::toneSketch:
            toneRow(row, magnitude, m_parameters.edgeStrength,
                    std::clamp(m_parameters.intensity, 0.0f, 1.0f));
            break;
        case ShadingKind::celShade:
            celRow(row, luminance, magnitude, std::max(1.0f, m_parameters.quantizationLevels),
                   std::max(m_parameters.threshold, 1e-3f));
            break;
        }
    }

    const Frame m_input;
    const ShadingKind m_kind;
    const PaintingParameters m_parameters;
};

} // namespace

std::shared_ptr<const RowProducer> shadingRows(Frame input, ShadingKind kind,
                                               const PaintingParameters& parameters) {
    return std::make_shared<const ShadingRows>(std::move(input), kind, parameters);
}

} // namespace filters::kernels
