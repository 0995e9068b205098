//===- platform/filters/PaintingRows.cpp - Rows the painting kernels share -===//

#include "platform/filters/PaintingRows.h"

#include "platform/filters/RowLoops.h"

#include <algorithm>
#include <cstring>

namespace filters::kernels {

namespace {

// Scratch for the input's rows with their pending stages applied, as the edge
// kernels use it: the slots of row producers are 2...5.
constexpr int inputRowSlot = 5;

// One channel of a row divided by alpha: by 255 through its reciprocal on
// opaque rows, as on translucent rows each pixel by its own alpha.
VELMORA_ROW_LOOP void straightenOpaqueChannel(const float* __restrict stored,
                                              float* __restrict straight, int width) {
    constexpr float scale = 1.0f / 255;
    for (int x = 0; x < width; ++x)
        straight[x] = std::min(1.0f, stored[x] * scale);
}

VELMORA_ROW_LOOP void straightenChannel(const float* __restrict stored,
                                        const float* __restrict alpha, float* __restrict straight,
                                        int width) {
    for (int x = 0; x < width; ++x) {
        const float scale = alpha[x] == 0.0f ? 0.0f : 1.0f / alpha[x];
        straight[x] = std::min(1.0f, stored[x] * scale);
    }
}

void straightenRow(const PixelRow& stored, StraightRow& row) {
    const int width = stored.width;
    if (stored.opaque) {
        straightenOpaqueChannel(stored.red, row.red, width);
        straightenOpaqueChannel(stored.green, row.green, width);
        straightenOpaqueChannel(stored.blue, row.blue, width);
    } else {
        straightenChannel(stored.red, stored.alpha, row.red, width);
        straightenChannel(stored.green, stored.alpha, row.green, width);
        straightenChannel(stored.blue, stored.alpha, row.blue, width);
    }
    std::copy(stored.alpha, stored.alpha + width, row.alpha);
}

// The same straight from opaque stored pixels, with no float planes between.
// Answers false, having written nothing of use, when the row is not opaque.
VELMORA_ROW_LOOP bool straightenOpaqueBytes(const std::uint8_t* __restrict bgra, StraightRow& row) {
    float* __restrict outRed = row.red;
    float* __restrict outGreen = row.green;
    float* __restrict outBlue = row.blue;
    float* __restrict outAlpha = row.alpha;
    constexpr float scale = 1.0f / 255;
    const int width = row.width;
    std::uint32_t allBits = 0xffffffffu;
    for (int x = 0; x < width; ++x) {
        std::uint32_t pixel;
        std::memcpy(&pixel, bgra + 4 * x, 4);
        allBits &= pixel;
        outBlue[x] = std::min(1.0f, static_cast<float>(pixel & 0xff) * scale);
        outGreen[x] = std::min(1.0f, static_cast<float>((pixel >> 8) & 0xff) * scale);
        outRed[x] = std::min(1.0f, static_cast<float>((pixel >> 16) & 0xff) * scale);
        outAlpha[x] = 255.0f;
    }
    return allBits >> 24 == 0xff;
}

// lround of a value ≥ 0 that vectorises: the fraction of a float below 2^23
// is exact, so comparing it with one half rounds as lround does.
inline int roundedNonNegative(float value) {
    const int whole = static_cast<int>(value);
    return whole + (value - static_cast<float>(whole) >= 0.5f ? 1 : 0);
}

inline std::uint32_t storedChannel(float straight, float alpha) {
    // As std::clamp, except that NaN becomes 0.
    straight = straight > 0.0f ? straight : 0.0f;
    const float value = (straight < 1.0f ? straight : 1.0f) * alpha;
    return static_cast<std::uint32_t>(std::min(static_cast<int>(alpha), roundedNonNegative(value)));
}

} // namespace

void loadStraightRow(const Frame& input, int y, StraightRow& row) {
    PixelRow stored = scratchRow(inputRowSlot, input.width());
    if (input.hasPendingStages()) {
        input.loadRow(y, stored);
    } else {
        const std::uint8_t* bytes = input.storedPixels()->row(y);
        if (straightenOpaqueBytes(bytes, row)) {
            row.opaque = true;
            return;
        }
        unpackRow(bytes, stored);
    }
    straightenRow(stored, row);
    row.opaque = stored.opaque;
}

VELMORA_ROW_LOOP void storeStraightRow(const StraightRow& row, std::uint8_t* bgra) {
    const float* __restrict red = row.red;
    const float* __restrict green = row.green;
    const float* __restrict blue = row.blue;
    const float* __restrict alpha = row.alpha;
    const int width = row.width;
    for (int x = 0; x < width; ++x) {
        const float a = alpha[x];
        const std::uint32_t pixel = storedChannel(blue[x], a) | storedChannel(green[x], a) << 8 |
                                    storedChannel(red[x], a) << 16 |
                                    static_cast<std::uint32_t>(a) << 24;
        std::memcpy(bgra + 4 * x, &pixel, 4);
    }
}

} // namespace filters::kernels
