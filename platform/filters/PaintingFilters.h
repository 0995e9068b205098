//===- platform/filters/PaintingFilters.h - Levels, paint smoothing, tone sketch ===//
//
// Operations that look at more than a pixel's 3x3 neighbourhood, for looks that
// must hold on any photo. One input each; colours straight 0...1 (see
// ImageProcessingOperation.h); alpha passes through; luminance 0.2125·r +
// 0.7154·g + 0.0721·b.
//
//   AutoLevelsFilter    stretches the picture's own range of luminance (its
//                       0.5th to 99.5th percentile) over 0...1, at most
//                       `maximumGain` times (default 3, so haze and grain
//                       do not turn into lines), then lifts the mid-tones of a
//                       dark picture until its median reaches about 0.42
//                       (gamma no lower than 0.55); mixed with the input by
//                       `intensity` (default 1). A foggy or dark photo then
//                       gives lines and tones like a well-exposed one.
//   KuwaharaFilter      paint smoothing: each pixel becomes the mean colour of
//                       the four (radius+1)² quadrants around it, each weighted
//                       by how even it is (1 / (variance + ε)²), so flat areas
//                       flatten into dabs and edges stay sharp (default
//                       radius 4 pixels, at most 16).
//   ToneSketchFilter    pencil on paper: the colour lightened towards white,
//                       mix(white, rgb, intensity), times 1 − Sobel
//                       magnitude·edgeStrength (defaults: edgeStrength 1,
//                       intensity 0.5). Unlike SketchFilter it keeps the
//                       picture's shading, so shadows read as graphite.
//   CelShadeFilter      cartoon shading: the luminance posterised to
//                       `quantizationLevels` bands with soft steps, the colour's
//                       difference from grey kept (scaled with the shading, at
//                       most 1.5 times) so every hue stays, and ink (black)
//                       where the Sobel magnitude reaches `threshold`
//                       (defaults: 6 levels, threshold 0.3). Posterising the
//                       channels separately instead would turn a plain sky
//                       into bands of other hues.
//
// They run like the engine's other operations, on 8-bit frames in fused row
// bands (PaintingKernels.h): the levels become a pending per-pixel stage (a
// table of the 256 byte values, its range from a histogram of at least 2^16
// samples of the input), and the other three hand on frames whose rows are made
// as they are rendered, together with the per-pixel stages that follow them.
// None unpacks a whole picture into float planes. Results are those of the
// formulas above in single precision; the paint smoothing's sums are exact
// (whole numbers, and double precision for luminance).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/ImageProcessingOperation.h"
#include "platform/filters/LockedParameters.h"
#include "platform/filters/PaintingKernels.h"

namespace filters {

namespace kernels {

enum class PaintingKind { autoLevels, kuwahara, toneSketch, celShade };

} // namespace kernels

class PaintingOperation : public ImageProcessingOperation {
protected:
    PaintingOperation(kernels::PaintingKind kind, kernels::PaintingParameters defaults);

    float parameter(float kernels::PaintingParameters::*field) const {
        return m_parameters.get(field);
    }
    void setParameter(float kernels::PaintingParameters::*field, float value) {
        m_parameters.set(field, value);
    }

private:
    Frame render(std::span<const Frame> inputs) final;

    const kernels::PaintingKind m_kind;
    LockedParameters<kernels::PaintingParameters> m_parameters;
};

class AutoLevelsFilter final : public PaintingOperation {
public:
    AutoLevelsFilter();
    float intensity() const { return parameter(&kernels::PaintingParameters::intensity); }
    void setIntensity(float value) { setParameter(&kernels::PaintingParameters::intensity, value); }
    float maximumGain() const { return parameter(&kernels::PaintingParameters::maximumGain); }
    void setMaximumGain(float value) {
        setParameter(&kernels::PaintingParameters::maximumGain, value);
    }
};

class KuwaharaFilter final : public PaintingOperation {
public:
    KuwaharaFilter();
    float radius() const { return parameter(&kernels::PaintingParameters::radius); }
    void setRadius(float value) { setParameter(&kernels::PaintingParameters::radius, value); }
};

class ToneSketchFilter final : public PaintingOperation {
public:
    ToneSketchFilter();
    float edgeStrength() const { return parameter(&kernels::PaintingParameters::edgeStrength); }
    void setEdgeStrength(float value) {
        setParameter(&kernels::PaintingParameters::edgeStrength, value);
    }
    float intensity() const { return parameter(&kernels::PaintingParameters::intensity); }
    void setIntensity(float value) { setParameter(&kernels::PaintingParameters::intensity, value); }
};

class CelShadeFilter final : public PaintingOperation {
public:
    CelShadeFilter();
    float quantizationLevels() const {
        return parameter(&kernels::PaintingParameters::quantizationLevels);
    }
    void setQuantizationLevels(float value) {
        setParameter(&kernels::PaintingParameters::quantizationLevels, value);
    }
    float threshold() const { return parameter(&kernels::PaintingParameters::threshold); }
    void setThreshold(float value) { setParameter(&kernels::PaintingParameters::threshold, value); }
};

} // namespace filters
