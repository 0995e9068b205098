//===- platform/filters/EdgeKernels.h - Operations over 3x3 neighbourhoods -===//
//
// The kernels behind the edge operations. They read the luminance of each
// pixel's 3x3 neighbourhood (neighbours one pixel apart, edges clamped), after
// the input's pending per-pixel stages, and make their output row by row as
// it is rendered (RowProducer.h); the grey kinds hand opaque rows to a stage
// that takes them as grey levels, one byte a pixel. Each output pixel keeps
// its input pixel's alpha. On translucent pictures the
// luminance is that of the straight colour, and a neighbour counts by its
// coverage relative to the centre's (min(1, a_n / a_c)), so where a picture
// fades out or stops, no line is drawn.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/Frame.h"

#include <memory>

namespace filters::kernels {

enum class EdgeKind {
    sketch,          // grey 1 − Sobel magnitude·edgeStrength
    thresholdSketch, // black where Sobel magnitude·edgeStrength ≥ threshold, else white
    prewitt,         // grey Prewitt magnitude·edgeStrength
    toon,            // colour posterised to q levels; black where Sobel magnitude ≥ threshold
};

struct EdgeParameters {
    float edgeStrength = 1;
    float threshold = 0;
    float quantizationLevels = 10;
};

// The rows of the edge picture of `input`, whose pixels must be stored (it
// may have stages pending).
std::shared_ptr<const RowProducer> edgeRows(Frame input, EdgeKind kind,
                                            const EdgeParameters& parameters);

} // namespace filters::kernels
