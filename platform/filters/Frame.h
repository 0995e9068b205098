//===- platform/filters/Frame.h - What a source hands its targets ----------===//
//
// A `Frame` is a picture on its way through a chain: its pixels, stored or
// still to come, plus the per-pixel stages not yet applied to them (a
// `StageList`, StageList.h, which says what they compute). Whoever next needs
// pixels (a neighbourhood operation, a picture output, a render view) runs all
// pending stages in one pass over the rows, as `StageSchedule` (StageSchedule.h)
// arranges it.
//
// A frame's pixels may be still to come: a neighbourhood operation hands on a
// frame whose rows its `RowProducer` works out when the frame is rendered, so
// the stages after it run on each row as it is made (see RowProducer.h). Such a
// frame has no stored pixels until someone materializes it.
//
// Frames are values; copying one copies references to its pixels, never pixels.
// Operations and sinks use this type; programs building chains do not need it.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/Framebuffer.h"
#include "platform/filters/PixelRows.h"
#include "platform/filters/RowProducer.h"
#include "platform/filters/StageList.h"

#include <cstdint>
#include <memory>

namespace filters {

class Frame {
public:
    static constexpr int maximumPendingStages = StageList::capacity;

    Frame() = default;
    explicit Frame(std::shared_ptr<const Framebuffer> pixels);
    // A frame whose pixels `producer` works out when the frame is rendered.
    explicit Frame(std::shared_ptr<const RowProducer> producer);

    bool isEmpty() const { return !m_pixels && !m_producer; }
    int width() const { return m_pixels ? m_pixels->width() : m_producer->width(); }
    int height() const { return m_pixels ? m_pixels->height() : m_producer->height(); }
    // Null while the pixels are still to be produced.
    const std::shared_ptr<const Framebuffer>& storedPixels() const { return m_pixels; }
    // The pixels are still to be produced, when the frame is rendered.
    bool isDeferred() const { return m_producer != nullptr; }
    bool hasPendingStages() const { return !m_stages.empty(); }
    bool canAppendStage() const { return !m_stages.full(); }
    const StageList& pendingStages() const { return m_stages; }

    // The frame with one more pending stage; needs canAppendStage().
    Frame appending(PointStage stage) const;

    // Row y with every pending stage applied, rounded to 8 bits. Only for
    // frames with stored pixels.
    void loadRow(int y, PixelRow& row) const;
    // The same for `row.width` pixels of row y from column x.
    void loadSpan(int y, int x, PixelRow& row) const;
    // Writes the finished picture into rows `stride` bytes apart, in parallel.
    void renderInto(std::uint8_t* destination, int stride) const;
    // The finished picture: the stored pixels themselves when nothing is pending,
    // else a framebuffer of `pool` holding the result.
    std::shared_ptr<const Framebuffer> materialized(FramebufferPool& pool) const;

private:
    std::shared_ptr<const Framebuffer> m_pixels;
    std::shared_ptr<const RowProducer> m_producer;
    StageList m_stages;
};

} // namespace filters
