//===- platform/filters/StageSchedule.cpp - How a frame's stages are run ---===//

#include "platform/filters/StageSchedule.h"

#include "platform/dispatch/WorkerPool.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace filters {

namespace {

// Rows per band when rendering stored pixels: small enough to balance, large
// enough to amortise.
constexpr int renderBandRows = 8;
// Copying alone needs bigger bands to be worth a thread.
constexpr int copyBandRows = renderBandRows * 4;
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

StageSchedule::StageSchedule(const StageList& stages, int frameWidth, int frameHeight)
    : m_stages(stages), m_width(frameWidth), m_height(frameHeight) {
}

void StageSchedule::loadSpan(const std::uint8_t* stored, int y, int x, PixelRow& row) const {
    row.y = y;
    row.x = x;
    row.frameHeight = m_height;
    row.frameWidth = m_width;
    const int first = runStoredPixelStages(stored, y, x, row.width, nullptr);
    unpackRow(stored, row);
    runFloatStages(first, row);
}

void StageSchedule::renderSpan(const std::uint8_t* stored, int y, int x, PixelRow& row,
                               std::uint8_t* out, int firstStage) const {
    const int first = runStoredPixelStages(stored, y, x, row.width, out, firstStage);
    if (first == m_stages.size()) {
        if (stored != out)
            std::memcpy(out, stored, static_cast<std::size_t>(row.width) * 4);
        return;
    }
    row.y = y;
    row.x = x;
    row.frameHeight = m_height;
    row.frameWidth = m_width;
    unpackRow(stored, row);
    runFloatStages(first, row);
    packRow(row, out);
}

int StageSchedule::runStoredPixelStages(const std::uint8_t*& pixels, int y, int x, int width,
                                        std::uint8_t* destination, int first) const {
    const SpanPosition span{y, x, width, m_width, m_height};
    int i = first;
    for (; i < m_stages.size(); ++i) {
        const PointStage& stage = m_stages[i];
        if (!stage.storedPixelKernel)
            break;
        const bool last = i == m_stages.size() - 1;
        std::uint8_t* out = last && destination ? destination : storedStageScratch(i % 2, width);
        if (!stage.storedPixelKernel(stage, pixels, out, span))
            break;
        pixels = out;
    }
    return i;
}

void StageSchedule::runFloatStages(int first, PixelRow& row) const {
    for (int i = first; i < m_stages.size(); ++i) {
        const PointStage& stage = m_stages[i];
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

void StageSchedule::renderRow(const std::uint8_t* stored, int y, PixelRow& row,
                              std::uint8_t* out) const {
    const int spanWidth = std::min(m_width, renderSpanPixels);
    for (int x = 0; x < m_width; x += spanWidth) {
        row.width = std::min(spanWidth, m_width - x);
        const auto offset = 4 * static_cast<std::ptrdiff_t>(x);
        renderSpan(stored + offset, y, x, row, out + offset);
    }
}

void StageSchedule::renderGreyRow(const std::uint8_t* levels, int y, PixelRow& row,
                                  std::uint8_t* out) const {
    const PointStage& stage = m_stages[0];
    const bool last = m_stages.size() == 1;
    const int spanWidth = std::min(m_width, renderSpanPixels);
    for (int x = 0; x < m_width; x += spanWidth) {
        row.width = std::min(spanWidth, m_width - x);
        const auto offset = 4 * static_cast<std::ptrdiff_t>(x);
        // The first stage's result goes where its stored-pixel kernel's would.
        std::uint8_t* made = last ? out + offset : storedStageScratch(0, row.width);
        stage.greyLevelKernel(stage, levels + x, made, {y, x, row.width, m_width, m_height});
        if (!last)
            renderSpan(made, y, x, row, out + offset, 1);
    }
}

void StageSchedule::render(const Framebuffer& pixels, std::uint8_t* destination, int stride) const {
    if (m_stages.empty()) {
        dispatch::parallelForRows(m_height, copyBandRows, [&](int first, int end) {
            for (int y = first; y < end; ++y)
                std::memcpy(destination + static_cast<std::ptrdiff_t>(y) * stride, pixels.row(y),
                            static_cast<std::size_t>(m_width) * 4);
        });
        return;
    }
    dispatch::parallelForRows(m_height, renderBandRows, [&](int first, int end) {
        PixelRow row = scratchRow(0, std::min(m_width, renderSpanPixels));
        for (int y = first; y < end; ++y)
            renderRow(pixels.row(y), y, row, destination + static_cast<std::ptrdiff_t>(y) * stride);
    });
}

void StageSchedule::render(const RowProducer& producer, std::uint8_t* destination,
                           int stride) const {
    auto destinationRow = [&](int y) {
        return destination + static_cast<std::ptrdiff_t>(y) * stride;
    };
    dispatch::parallelForRows(m_height, producer.minimumBandRows(), [&](int first, int end) {
        if (m_stages.empty()) {
            producer.produceRows(first, end, destinationRow, [](int) {});
            return;
        }
        // Each row gets its stages while it is still in the first-level cache.
        std::uint8_t* made = producedRowScratch(m_width);
        PixelRow row = scratchRow(0, std::min(m_width, renderSpanPixels));
        auto place = [made](int) {
            return made;
        };
        auto done = [&](int y) {
            renderRow(made, y, row, destinationRow(y));
        };
        if (!m_stages[0].greyLevelKernel) {
            producer.produceRows(first, end, place, done);
            return;
        }
        // The grey rows' consumer reads the first stage's second picture
        // beside each row and writes the destination's row.
        const Framebuffer* second = m_stages[0].picture.get();
        auto consumerRows = [&](int y) {
            return RowsToWarm{{second ? second->row(y) : nullptr, destinationRow(y)}};
        };
        producer.produceRowsOrGreyLevels(
            first, end, place, done,
            [&](int y, const std::uint8_t* levels) {
                renderGreyRow(levels, y, row, destinationRow(y));
            },
            consumerRows);
    });
}

} // namespace filters
