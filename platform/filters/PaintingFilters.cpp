//===- platform/filters/PaintingFilters.cpp - Levels, paint smoothing, tone sketch ===//

#include "platform/filters/PaintingFilters.h"

#include <algorithm>
#include <cmath>

namespace filters {

// One input; the defaults seed parameters guarded by the operation's parameter mutex.
PaintingOperation::PaintingOperation(kernels::PaintingKind kind,
                                     kernels::PaintingParameters defaults)
    : ImageProcessingOperation(1), m_kind(kind), m_parameters(parametersMutex(), defaults) {
}

Frame PaintingOperation::render(std::span<const Frame> inputs) {
    // Copied so it can be replaced by a materialized frame below.
    Frame input = inputs[0];
    // The levels read their input's histogram, and the paint smoothing its
    // input's rows, from stored pixels with nothing pending; the shading
    // kernels apply pending stages as they read.
    const bool needsStoredPixels =
        m_kind == kernels::PaintingKind::toneSketch || m_kind == kernels::PaintingKind::celShade
            ? input.isDeferred()
            : input.isDeferred() || input.hasPendingStages();
    if (needsStoredPixels) {
        auto pixels = input.materialized(outputPool());
        // Materialization failing gives an empty frame rather than a partial render.
        if (!pixels)
            return {};
        input = Frame(std::move(pixels));
    }
    // The product is taken in 64 bits, so a 70000x70000 input (4.9·10⁹ pixels) cannot overflow int
    // before the comparison.
    if (std::int64_t{input.width()} * input.height() > Framebuffer::maximumPixelCount)
        return {};
    const kernels::PaintingParameters& parameters = m_parameters.whileLocked();
    switch (m_kind) {
    case kernels::PaintingKind::autoLevels: {
        const Framebuffer& pixels = *input.storedPixels();
        // The histogram samples stored pixels at a step set by the size; with no curve the input
        // passes on unchanged, otherwise only a pending stage is appended and no pixels are
        // rendered here.
        auto curve = kernels::levelsCurve(
            kernels::luminanceHistogram(pixels,
                                        kernels::histogramStep(pixels.width(), pixels.height())),
            parameters);
        return curve ? input.appending(kernels::levelsStage(std::move(curve))) : input;
    }
    case kernels::PaintingKind::kuwahara:
        // The radius is rounded to the nearest whole pixel, halves away from zero: 4.5 becomes 5.
        return Frame(kernels::kuwaharaRows(std::move(input),
                                           static_cast<int>(std::lround(parameters.radius))));
    case kernels::PaintingKind::toneSketch:
        return Frame(
            kernels::shadingRows(std::move(input), kernels::ShadingKind::toneSketch, parameters));
    case kernels::PaintingKind::celShade:
        return Frame(
            kernels::shadingRows(std::move(input), kernels::ShadingKind::celShade, parameters));
    }
    // Reached only for a kind outside the four enumerators, giving an empty frame.
    return {};
}

AutoLevelsFilter::AutoLevelsFilter() : PaintingOperation(kernels::PaintingKind::autoLevels, {}) {
}

KuwaharaFilter::KuwaharaFilter() : PaintingOperation(kernels::PaintingKind::kuwahara, {}) {
}

// Only intensity differs from PaintingParameters' own initial values.
ToneSketchFilter::ToneSketchFilter()
    : PaintingOperation(kernels::PaintingKind::toneSketch, {.intensity = 0.5f}) {
}

CelShadeFilter::CelShadeFilter() : PaintingOperation(kernels::PaintingKind::celShade, {}) {
}

} // namespace filters
