//===- platform/filters/GradientMagnitude.cpp - The edge kernels' 3x3 gradient ===//

#include "platform/filters/GradientMagnitude.h"

#include "platform/filters/RowLoops.h"

namespace filters::kernels {

// Fills magnitude[0...width) with the 3x3 gradient of each pixel, reading columns x...x + 2 of the
// padded up, middle and down rows through the shared inline function, so it matches every other
// loop to the bit.
VELMORA_ROW_LOOP void gradientMagnitudeRow(const float* __restrict up,
                                           const float* __restrict middle,
                                           const float* __restrict down, float centreWeight,
                                           float* __restrict magnitude, int width) {
    for (int x = 0; x < width; ++x)
        magnitude[x] = gradientMagnitude(up, middle, down, centreWeight, x);
}

} // namespace filters::kernels
