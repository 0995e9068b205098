//===- platform/filters/GradientMagnitude.h - The edge kernels' 3x3 gradient ===//
//
// The gradient magnitude the edge kernels (EdgeKernels.h) take of a pixel's
// luminance neighbourhood, opaque or weighted by coverage, into grey rows or
// into magnitudes: with the centre weight 2 the Sobel kernels, with 1
// Prewitt's,
//   horizontal = (upRight + w·right + downRight) − (upLeft + w·left + downLeft)
//   vertical   = (downLeft + w·down + downRight) − (upLeft + w·up + upRight)
//   magnitude  = √(horizontal² + vertical²)
// always summed in this order, so each of their loops gets the same value to
// the bit.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <cmath>

namespace filters::kernels {

constexpr float sobelCentreWeight = 2;
constexpr float prewittCentreWeight = 1;

// A pixel's eight neighbours, as they count towards its gradient.
struct NeighbourLuminance {
    float upLeft, up, upRight;
    float left, right;
    float downLeft, down, downRight;
};

inline float gradientMagnitude(const NeighbourLuminance& n, float centreWeight) {
    const float horizontal = (n.upRight + centreWeight * n.right + n.downRight) -
                             (n.upLeft + centreWeight * n.left + n.downLeft);
    const float vertical = (n.downLeft + centreWeight * n.down + n.downRight) -
                           (n.upLeft + centreWeight * n.up + n.upRight);
    return std::sqrt(horizontal * horizontal + vertical * vertical);
}

// The gradient at column x of three rows of luminance padded with one pixel
// at each end (so the pixel's own value is at x + 1).
inline float gradientMagnitude(const float* up, const float* middle, const float* down,
                               float centreWeight, int x) {
    return gradientMagnitude(
        {up[x], up[x + 1], up[x + 2], middle[x], middle[x + 2], down[x], down[x + 1], down[x + 2]},
        centreWeight);
}

// The gradient of every pixel of a row, from its padded luminance rows.
void gradientMagnitudeRow(const float* up, const float* middle, const float* down,
                          float centreWeight, float* magnitude, int width);

} // namespace filters::kernels
