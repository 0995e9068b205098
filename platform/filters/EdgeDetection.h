//===- platform/filters/EdgeDetection.h - Sketch, threshold sketch, Prewitt, toon ===//
//
// Operations over each pixel's 3x3 neighbourhood (neighbours one pixel apart,
// edges clamped), on the luminance 0.2125·r + 0.7154·g + 0.0721·b. The Sobel
// gradient uses the 1-2-1 kernels, Prewitt the 1-1-1 kernels; the magnitude is
// √(h² + v²), with colours 0...1. Every output pixel keeps its input's alpha;
// on translucent pictures the edges are those of what the picture shows, not
// of where it fades out (see EdgeKernels.h).
//
//   SketchFilter           grey 1 − magnitude·edgeStrength   (default 1)
//   ThresholdSketchFilter  black where magnitude·edgeStrength ≥ threshold,
//                          else white   (defaults: edgeStrength 1, threshold 0.25)
//   PrewittEdgeDetection   grey Prewitt magnitude·edgeStrength (default 1)
//   ToonFilter             each channel posterised to ⌊c·q + 0.5⌋/q with q
//                          quantisation levels; black where the Sobel magnitude ≥
//                          threshold (defaults: threshold 0.2, q 10)
//
// The per-pixel stages still pending on the input are applied while the
// neighbourhoods are read; the output is made row by row when the frame is
// rendered, together with the per-pixel stages that follow.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/EdgeKernels.h"
#include "platform/filters/ImageProcessingOperation.h"
#include "platform/filters/LockedParameters.h"

namespace filters {

class EdgeOperation : public ImageProcessingOperation {
protected:
    EdgeOperation(kernels::EdgeKind kind, kernels::EdgeParameters defaults);

    float parameter(float kernels::EdgeParameters::*field) const { return m_parameters.get(field); }
    void setParameter(float kernels::EdgeParameters::*field, float value) {
        m_parameters.set(field, value);
    }

private:
    Frame render(std::span<const Frame> inputs) final;

    const kernels::EdgeKind m_kind;
    LockedParameters<kernels::EdgeParameters> m_parameters;
};

class SketchFilter final : public EdgeOperation {
public:
    SketchFilter();
    float edgeStrength() const { return parameter(&kernels::EdgeParameters::edgeStrength); }
    void setEdgeStrength(float value) {
        setParameter(&kernels::EdgeParameters::edgeStrength, value);
    }
};

class ThresholdSketchFilter final : public EdgeOperation {
public:
    ThresholdSketchFilter();
    float edgeStrength() const { return parameter(&kernels::EdgeParameters::edgeStrength); }
    void setEdgeStrength(float value) {
        setParameter(&kernels::EdgeParameters::edgeStrength, value);
    }
    float threshold() const { return parameter(&kernels::EdgeParameters::threshold); }
    void setThreshold(float value) { setParameter(&kernels::EdgeParameters::threshold, value); }
};

class PrewittEdgeDetection final : public EdgeOperation {
public:
    PrewittEdgeDetection();
    float edgeStrength() const { return parameter(&kernels::EdgeParameters::edgeStrength); }
    void setEdgeStrength(float value) {
        setParameter(&kernels::EdgeParameters::edgeStrength, value);
    }
};

class ToonFilter final : public EdgeOperation {
public:
    ToonFilter();
    float threshold() const { return parameter(&kernels::EdgeParameters::threshold); }
    void setThreshold(float value) { setParameter(&kernels::EdgeParameters::threshold, value); }
    float quantizationLevels() const {
        return parameter(&kernels::EdgeParameters::quantizationLevels);
    }
    void setQuantizationLevels(float value) {
        setParameter(&kernels::EdgeParameters::quantizationLevels, value);
    }
};

} // namespace filters
