//===- platform/filters/Frame.h - What a source hands its targets ----------===//
//
// A `Frame` is a picture on its way through a chain: stored pixels plus up to
// `maximumPendingStages` per-pixel operations not yet applied to them. Per-pixel
// operations (brightness, contrast, saturation, monochrome, vignette, the blends,
// lookup) do not write pixels themselves: each appends its stage to the frame it
// received and passes it on. Whoever next needs pixels (a neighbourhood
// operation, a picture output, a render view) runs all pending stages in one pass
// over the rows. Each stage's result is rounded to 8 bits before the next stage
// sees it, exactly as if every operation had written its own framebuffer, so the
// fusion changes no pixel.
//
// Translucent pictures. Pixels are stored premultiplied, but every formula is
// about straight colour: before a stage runs on a row holding translucent
// pixels, its colour is divided by alpha; afterwards the colour is clamped to
// 0...255, multiplied by alpha again and rounded, so colour never exceeds alpha
// and a fully transparent pixel stays colourless. Stages that interpolate
// between pictures (the dissolve) work on the stored values, which weighs each
// picture's colour by its coverage. Rows that are wholly opaque skip both
// conversions, so opaque pictures come out exactly as the plain formulas say.
//
// A frame's pixels may also be still to come: a neighbourhood operation hands
// on a frame whose rows its `RowProducer` works out when the frame is
// rendered, so the stages after it run on each row as it is made (see
// RowProducer.h). Such a frame has no stored pixels until someone
// materializes it.
//
// Frames are values; copying one copies references to its pixels, never pixels.
// Operations and sinks use this type; programs building chains do not need it.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/Framebuffer.h"
#include "platform/filters/KernelParameters.h"
#include "platform/filters/RowProducer.h"

#include <array>
#include <cstdint>
#include <memory>

namespace filters {

// One row, or a span of one, being worked on: each channel in its own array,
// values 0...255.
// Between stages the colour is premultiplied, as stored; while a point kernel
// runs it is straight (see above). Kernels loop over plain float spans so the
// compiler can vectorise them.
struct PixelRow {
    float* red;
    float* green;
    float* blue;
    float* alpha;
    int width; // of the span
    int y;
    int frameHeight;
    // Every alpha is 255; a kernel that changes alpha keeps this true to it.
    bool opaque = true;
    int x = 0; // the span's first column
    int frameWidth = 0;
};

struct PointStage;
// Applies one stage to a row in place; the caller rounds the result to 8 bits.
using PointKernel = void (*)(const PointStage& stage, PixelRow& row);
// Where a span of stored pixels lies: `count` pixels of row y from column x.
struct SpanPosition {
    int y;
    int x;
    int count;
    int frameWidth;
    int frameHeight;
};
// The same stage straight on a span of stored pixels, giving exactly what the
// point kernel and rounding would, without turning the pixels into floats and
// back. `out` never overlaps `bgra`. Answers false (and `out` means nothing)
// where it cannot, for instance on translucent pixels; the float path then
// runs the stage.
using StoredPixelKernel = bool (*)(const PointStage& stage, const std::uint8_t* bgra,
                                   std::uint8_t* out, const SpanPosition& span);

struct PointStage {
    PointKernel kernel = nullptr;
    kernels::KernelParameters parameters;
    // The second picture a stage reads: a blend's other input at this frame's
    // size, or a lookup table picture.
    std::shared_ptr<const Framebuffer> picture;
    // Data the operation prepared once for its kernel (the lookup's coordinates).
    std::shared_ptr<const void> prepared;
    // The kernel works on stored, premultiplied values instead of straight colour.
    bool premultiplied = false;
    // The kernel may write alpha values that are not whole numbers 0...255.
    bool changesAlpha = false;
    // Optional: the stage on stored pixels, used while a row has been through
    // no float stage yet.
    StoredPixelKernel storedPixelKernel = nullptr;
};

class Frame {
public:
    static constexpr int maximumPendingStages = 8;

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
    bool hasPendingStages() const { return m_stageCount > 0; }
    bool canAppendStage() const { return m_stageCount < maximumPendingStages; }

    // The frame with one more pending stage; needs canAppendStage().
    Frame appending(PointStage stage) const;

    // Row y with every pending stage applied, rounded to 8 bits. Only for
    // frames with stored pixels.
    void loadRow(int y, PixelRow& row) const;
    // The same for `row.width` pixels of row y from column x: rendering works
    // through a row in spans small enough for its floats to stay in L1.
    void loadSpan(int y, int x, PixelRow& row) const;
    // Writes the finished picture into rows `stride` bytes apart, in parallel.
    void renderInto(std::uint8_t* destination, int stride) const;
    // The finished picture: the stored pixels themselves when nothing is pending,
    // else a framebuffer of `pool` holding the result.
    std::shared_ptr<const Framebuffer> materialized(FramebufferPool& pool) const;

private:
    // `row.width` pixels of row y from column x, taken from `stored` (the
    // row's first stored pixel), with every pending stage applied.
    void loadSpanFrom(const std::uint8_t* stored, int y, int x, PixelRow& row) const;
    // The same, written as stored pixels to `out`; `row` is scratch.
    void renderSpanFrom(const std::uint8_t* stored, int y, int x, PixelRow& row,
                        std::uint8_t* out) const;
    // Row y from its first stored pixel `stored` to `out`, span by span; `row`
    // is scratch of at least one span's width.
    void renderRowFrom(const std::uint8_t* stored, int y, PixelRow& row, std::uint8_t* out) const;
    // Runs the leading stages that have a stored-pixel kernel on `width` pixels
    // at (x, y), pointing `pixels` at their result; answers how many ran. The
    // last stage writes to `destination` when there is one (which must not
    // overlap the stored pixels).
    int runStoredPixelStages(const std::uint8_t*& pixels, int y, int x, int width,
                             std::uint8_t* destination) const;
    // The float stages from stage `first` on, on a row already unpacked.
    void runFloatStages(int first, PixelRow& row) const;
    void renderProducedInto(std::uint8_t* destination, int stride) const;

    std::shared_ptr<const Framebuffer> m_pixels;
    std::shared_ptr<const RowProducer> m_producer;
    std::array<PointStage, maximumPendingStages> m_stages{};
    int m_stageCount = 0;
};

// Per-thread float storage for rows, grown on first use and then reused.
// `slot` tells apart buffers a kernel needs at the same time (0...5). Slots 0
// and 1 belong to rendering and the point stages, 2...5 to row producers,
// whose rows are rendered while the producer is midway through its band.
float* scratchFloats(int slot, std::size_t count);
// A row of `width` pixels in per-thread scratch `slot`.
PixelRow scratchRow(int slot, int width);

// Unpacks one stored row into a pixel row (setting `opaque`), and packs it
// back (values must be integers in 0...255, as after roundToStoredPrecision).
void unpackRow(const std::uint8_t* bgra, PixelRow& row);
void packRow(const PixelRow& row, std::uint8_t* bgra);
// Clamps every channel to 0...255 and rounds it to the nearest integer: what
// storing a pass's result as 8 bits does. NaN becomes 0. Alpha is left alone
// unless the stage changed it (it is whole numbers already).
void roundToStoredPrecision(PixelRow& row, bool alphaChanged);
// Premultiplied colour to straight colour; colour of alpha 0 becomes 0.
void unpremultiply(PixelRow& row);
// Straight colour back to what is stored: alpha rounded as above, colour
// clamped to 0...255, multiplied by alpha / 255 and rounded, never above alpha.
void premultiplyToStoredPrecision(PixelRow& row);

} // namespace filters
