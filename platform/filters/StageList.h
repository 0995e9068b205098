//===- platform/filters/StageList.h - The per-pixel stages a frame still owes ===//
//
// What is computed, apart from how it is run. Per-pixel operations
// (brightness, contrast, saturation, monochrome, vignette, the blends, lookup)
// do not write pixels themselves: each describes its formula as a
// `PointStage` and appends it to the `StageList` of the frame it received.
// Each stage's result counts as rounded to 8 bits before the next stage sees
// it, exactly as if every operation had written its own framebuffer, so
// running the list in one pass changes no pixel. How and when the list is run
// (in spans, on stored bytes or float planes, in bands over the cores) is
// StageSchedule.h's business.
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
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/Framebuffer.h"
#include "platform/filters/KernelParameters.h"
#include "platform/filters/PixelRows.h"

#include <array>
#include <cstdint>
#include <memory>

namespace filters {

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

// The same stage on a span of opaque grey pixels given as their grey levels,
// one byte a pixel, as a grey picture's producer may hand them on
// (RowProducer.h): exactly what the stored-pixel kernel makes of those pixels.
using GreyLevelKernel = void (*)(const PointStage& stage, const std::uint8_t* levels,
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
    // Optional: the stage on grey levels, used when it is the first stage
    // after a producer of grey rows.
    GreyLevelKernel greyLevelKernel = nullptr;
};

// Up to `capacity` stages, run in the order they were appended.
class StageList {
public:
    static constexpr int capacity = 8;

    int size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    bool full() const { return m_count == capacity; }
    const PointStage& operator[](int i) const { return m_stages[static_cast<std::size_t>(i)]; }

    // The list with one more stage; needs !full().
    StageList appending(PointStage stage) const;

private:
    std::array<PointStage, capacity> m_stages{};
    int m_count = 0;
};

} // namespace filters
