//===- platform/filters/Frame.cpp - What a source hands its targets --------===//

#include "platform/filters/Frame.h"

#include "platform/filters/StageSchedule.h"

namespace filters {

Frame::Frame(std::shared_ptr<const Framebuffer> pixels) : m_pixels(std::move(pixels)) {
}

Frame::Frame(std::shared_ptr<const RowProducer> producer) : m_producer(std::move(producer)) {
}

// The copy shares the pixels or producer; only its own list gains the stage, so this frame's
// stages are left as they were.
Frame Frame::appending(PointStage stage) const {
    Frame result = *this;
    result.m_stages = m_stages.appending(std::move(stage));
    return result;
}

void Frame::loadRow(int y, PixelRow& row) const {
    loadSpan(y, 0, row);
}

// Needs a frame with stored pixels, since m_pixels is dereferenced; the span starts x pixels in,
// at four bytes a pixel.
void Frame::loadSpan(int y, int x, PixelRow& row) const {
    StageSchedule(m_stages, width(), height())
        .loadSpan(m_pixels->row(y) + 4 * static_cast<std::ptrdiff_t>(x), y, x, row);
}

void Frame::renderInto(std::uint8_t* destination, int stride) const {
    const StageSchedule schedule(m_stages, width(), height());
    if (m_producer)
        schedule.render(*m_producer, destination, stride);
    else
        schedule.render(*m_pixels, destination, stride);
}

std::shared_ptr<const Framebuffer> Frame::materialized(FramebufferPool& pool) const {
    // Stored pixels with no pending stage are handed back shared, not copied; otherwise a pooled
    // buffer takes the render, and null comes back when the pool gives none.
    if (m_stages.empty() && !m_producer)
        return m_pixels;
    auto buffer = pool.acquire(width(), height());
    if (!buffer)
        return nullptr;
    renderInto(buffer->mutableRow(0), buffer->stride());
    return buffer;
}

} // namespace filters
