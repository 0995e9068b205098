//===- platform/filters/PaintingKernels.h - Levels, paint smoothing, shading rows ===//
//
// The kernels behind the painting operations (PaintingFilters.h). They work the
// way the rest of the engine does, on 8-bit frames: nothing is unpacked into
// whole float pictures, and no operation writes its own framebuffer.
//
//   levels      a per-pixel stage (Frame.h). Its curve comes from a luminance
//               histogram of the input taken on a grid of at least 2^16
//               samples (every pixel of a picture below 2^18 pixels, such as
//               the editors' working copies; every third pixel of every third
//               row of a 1280x720 camera frame), and is applied through a
//               table of the 256 byte values on opaque spans, so it runs fused
//               with the per-pixel stages after it.
//   kuwahara    a `RowProducer` (RowProducer.h): each band keeps column sums
//               of colour (whole numbers), luminance and squared luminance
//               over radius + 1 rows, and from them the box sums of every
//               quadrant; the rows of the result are made as they are
//               rendered.
//   shading     a `RowProducer` for the tone sketch and the cel shading: the
//               luminance of three rows at a time, their Sobel magnitude and
//               the centre row's colour make each output row in one loop.
//
// Inputs with pixels still to come are made whole by the operation first, and
// so are inputs with stages pending for the levels and the paint smoothing; the
// shading kernels apply the pending stages as they read each row.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/Frame.h"

#include <array>
#include <memory>

namespace filters::kernels {

struct PaintingParameters {
    float intensity = 1;
    float maximumGain = 3;
    float radius = 4;
    float edgeStrength = 1;
    float quantizationLevels = 6;
    float threshold = 0.3f;
};

// How much each luminance level 0...255 (lround(luminance·255)) of a picture
// covers, each pixel counting alpha / 255.
struct LuminanceHistogram {
    std::array<double, 256> weights{};
    double total = 0;
};

// The histogram of every `step`-th row, and in each of those rows of every
// `step`-th pixel, starting one column further along on each sampled row (up
// to `step` − 1) so that stripes `step` pixels apart are not sampled in one
// phase only. Step 1 takes every pixel.
LuminanceHistogram luminanceHistogram(const Framebuffer& pixels, int step);
// The largest step that leaves at least 2^16 samples (1 below 2^18 pixels).
int histogramStep(int width, int height);

// The levels a histogram asks for (see AutoLevelsFilter in PaintingFilters.h).
struct LevelsCurve {
    float low = 0;
    float gain = 1;
    float gamma = 1;
    float amount = 0;
    // What the curve makes of each straight value 0...255 of an opaque pixel,
    // stored.
    std::array<std::uint8_t, 256> opaqueTable{};
};

// Null when the histogram covers nothing (a wholly transparent picture).
std::shared_ptr<const LevelsCurve> levelsCurve(const LuminanceHistogram& histogram,
                                               const PaintingParameters& parameters);
// The curve as a pending stage.
PointStage levelsStage(std::shared_ptr<const LevelsCurve> curve);

// The rows of the paint smoothing of `input` (stored pixels, no stage
// pending), with quadrants of radius + 1 pixels square (radius 1...16).
std::shared_ptr<const RowProducer> kuwaharaRows(Frame input, int radius);

enum class ShadingKind { toneSketch, celShade };

// The rows of the tone sketch or the cel shading of `input` (stored pixels,
// stages may be pending).
std::shared_ptr<const RowProducer> shadingRows(Frame input, ShadingKind kind,
                                               const PaintingParameters& parameters);

} // namespace filters::kernels
