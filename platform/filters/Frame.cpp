//===- platform/filters/Frame.cpp - What a source hands its targets --------===//

#include "platform/filters/Frame.h"

#include "platform/dispatch/WorkerPool.h"
#include "platform/filters/RowLoops.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace filters {

namespace {

constexpr int scratchSlots = 6;
constexpr float fullScale = 255.0f;

float clampToByteRange(float value) {
    value = value > 0.0f ? value : 0.0f; // NaN fails the test and becomes 0
    return value < 255.0f ? value : 255.0f;
}

VELMORA_ROW_LOOP void roundChannel(float* __restrict channel, int width) {
    for (int x = 0; x < width; ++x)
        channel[x] = static_cast<float>(static_cast<int>(clampToByteRange(channel[x]) + 0.5f));
}

// Rows per band when rendering: small enough to balance, large enough to amortise.
constexpr int renderBandRows = 8;
// Pixels per span when rendering: a span's own floats and a second input's
// (32 bytes a pixel) stay within a 32 KB first-level cache.
constexpr int renderSpanPixels = 512;

// Room for `width` stored pixels in `buffer`, grown as wider rows come.
std::uint8_t* pixelRoom(std::vector<std::uint8_t>& buffer, int width) {
    const auto bytes = static_cast<std::size_t>(width) * 4;
    if (buffer.size() < bytes)
        buffer.resize(bytes);
    return buffer.data();
}

// Per-thread room for one produced row, on its way to the pending stages.
std::uint8_t* producedRowScratch(int width) {
    thread_local std::vector<std::uint8_t> storage;
    return pixelRoom(storage, width);
}

// Per-thread room for the results of stored-pixel stages, two so that each
// stage reads one and writes the other.
std::uint8_t* storedStageScratch(int which, int width) {
    thread_local std::array<std::vector<std::uint8_t>, 2> storage;
    return pixelRoom(storage[static_cast<std::size_t>(which)], width);
}

} // namespace

float* scratchFloats(int slot, std::size_t count) {
    thread_local std::array<std::vector<float>, scratchSlots> storage;
    auto& buffer = storage[static_cast<std::size_t>(slot)];
    if (buffer.size() < count)
        buffer.resize(count);
    return buffer.data();
}

PixelRow scratchRow(int slot, int width) {
    const auto w = static_cast<std::size_t>(width);
    float* base = scratchFloats(slot, w * 4);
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
    for (int x = 0; x < width; ++x) {
        std::uint32_t pixel;
        std::memcpy(&pixel, bgra + 4 * x, 4);
        blue[x] = static_cast<float>(pixel & 0xff);
        green[x] = static_cast<float>((pixel >> 8) & 0xff);
        red[x] = static_cast<float>((pixel >> 16) & 0xff);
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
        const auto pixel = static_cast<std::uint32_t>(static_cast<int>(blue[x])) |
                           static_cast<std::uint32_t>(static_cast<int>(green[x])) << 8 |
                           static_cast<std::uint32_t>(static_cast<int>(red[x])) << 16 |
                           static_cast<std::uint32_t>(static_cast<int>(alpha[x])) << 24;
        std::memcpy(bgra + 4 * x, &pixel, 4);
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
        const float scale = alpha[x] > 0.0f ? fullScale / alpha[x] : 0.0f;
        red[x] *= scale;
        green[x] *= scale;
        blue[x] *= scale;
    }
}

VELMORA_ROW_LOOP void premultiplyToStoredPrecision(PixelRow& row) {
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

Frame::Frame(std::shared_ptr<const Framebuffer> pixels) : m_pixels(std::move(pixels)) {
}

Frame::Frame(std::shared_ptr<const RowProducer> producer) : m_producer(std::move(producer)) {
}

Frame Frame::appending(PointStage stage) const {
    Frame result = *this;
    result.m_stages[static_cast<std::size_t>(result.m_stageCount++)] = std::move(stage);
    return result;
}

void Frame::loadRow(int y, PixelRow& row) const {
    loadSpan(y, 0, row);
}

void Frame::loadSpan(int y, int x, PixelRow& row) const {
    loadSpanFrom(m_pixels->row(y) + 4 * static_cast<std::ptrdiff_t>(x), y, x, row);
}

void Frame::loadSpanFrom(const std::uint8_t* stored, int y, int x, PixelRow& row) const {
    row.y = y;
    row.x = x;
    row.frameHeight = height();
    row.frameWidth = width();
    const int first = runStoredPixelStages(stored, y, x, row.width, nullptr);
    unpackRow(stored, row);
    runFloatStages(first, row);
}

void Frame::renderSpanFrom(const std::uint8_t* stored, int y, int x, PixelRow& row,
                           std::uint8_t* out) const {
    const int first = runStoredPixelStages(stored, y, x, row.width, out);
    if (first == m_stageCount) {
        if (stored != out)
            std::memcpy(out, stored, static_cast<std::size_t>(row.width) * 4);
        return;
    }
    row.y = y;
    row.x = x;
    row.frameHeight = height();
    row.frameWidth = width();
    unpackRow(stored, row);
    runFloatStages(first, row);
    packRow(row, out);
}

int Frame::runStoredPixelStages(const std::uint8_t*& pixels, int y, int x, int width,
                                std::uint8_t* destination) const {
    const SpanPosition span{y, x, width, this->width(), height()};
    int i = 0;
    for (; i < m_stageCount; ++i) {
        const PointStage& stage = m_stages[static_cast<std::size_t>(i)];
        if (!stage.storedPixelKernel)
            break;
        const bool last = i == m_stageCount - 1;
        std::uint8_t* out = last && destination ? destination : storedStageScratch(i % 2, width);
        if (!stage.storedPixelKernel(stage, pixels, out, span))
            break;
        pixels = out;
    }
    return i;
}

void Frame::runFloatStages(int first, PixelRow& row) const {
    for (int i = first; i < m_stageCount; ++i) {
        const PointStage& stage = m_stages[static_cast<std::size_t>(i)];
        const bool straight = !row.opaque && !stage.premultiplied;
        if (straight)
            unpremultiply(row);
        stage.kernel(stage, row);
        if (straight)
            premultiplyToStoredPrecision(row);
        else
            roundToStoredPrecision(row, stage.changesAlpha);
    }
}

void Frame::renderInto(std::uint8_t* destination, int stride) const {
    if (m_producer) {
        renderProducedInto(destination, stride);
        return;
    }
    const int w = width();
    if (m_stageCount == 0) {
        dispatch::parallelForRows(height(), renderBandRows * 4, [&](int first, int end) {
            for (int y = first; y < end; ++y)
                std::memcpy(destination + static_cast<std::ptrdiff_t>(y) * stride, m_pixels->row(y),
                            static_cast<std::size_t>(w) * 4);
        });
        return;
    }
    dispatch::parallelForRows(height(), renderBandRows, [&](int first, int end) {
        PixelRow row = scratchRow(0, std::min(w, renderSpanPixels));
        for (int y = first; y < end; ++y)
            renderRowFrom(m_pixels->row(y), y, row,
                          destination + static_cast<std::ptrdiff_t>(y) * stride);
    });
}

void Frame::renderRowFrom(const std::uint8_t* stored, int y, PixelRow& row,
                          std::uint8_t* out) const {
    const int w = width();
    const int spanWidth = std::min(w, renderSpanPixels);
    for (int x = 0; x < w; x += spanWidth) {
        row.width = std::min(spanWidth, w - x);
        const auto offset = 4 * static_cast<std::ptrdiff_t>(x);
        renderSpanFrom(stored + offset, y, x, row, out + offset);
    }
}

void Frame::renderProducedInto(std::uint8_t* destination, int stride) const {
    const int w = width();
    auto destinationRow = [&](int y) {
        return destination + static_cast<std::ptrdiff_t>(y) * stride;
    };
    dispatch::parallelForRows(height(), m_producer->minimumBandRows(), [&](int first, int end) {
        if (m_stageCount == 0) {
            m_producer->produceRows(first, end, destinationRow, [](int) {});
            return;
        }
        // Each row gets its stages while it is still in the first-level cache.
        std::uint8_t* made = producedRowScratch(w);
        m_producer->produceRows(
            first, end, [made](int) { return made; },
            [&](int y) {
                PixelRow row = scratchRow(0, std::min(w, renderSpanPixels));
                renderRowFrom(made, y, row, destinationRow(y));
            });
    });
}

std::shared_ptr<const Framebuffer> Frame::materialized(FramebufferPool& pool) const {
    if (m_stageCount == 0 && !m_producer)
        return m_pixels;
    auto buffer = pool.acquire(width(), height());
    if (!buffer)
        return nullptr;
    renderInto(buffer->mutableRow(0), buffer->stride());
    return buffer;
}

} // namespace filters
