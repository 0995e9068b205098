/*
 * Hashes each integer lattice point to a value in 0...1, blends the four points around a position
 * with a smooth curve, and stacks finer, weaker layers of that blend.
 */
#include "tools/Noise.h"

#include <cmath>

namespace assets {

double latticeValue(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^
                      static_cast<std::uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    // Dividing by 2^32-1 lets both 0 and 1 be reached.
    return static_cast<double>(h) / 4294967295.0;
}

double valueNoise(double x, double y, std::uint32_t seed) {
    const double fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
    const double tx = x - fx, ty = y - fy;
    // The curve 3t²-2t³ has zero slope at t = 0 and t = 1, so cell edges never crease.
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const double top = latticeValue(ix, iy, seed) +
                       (latticeValue(ix + 1, iy, seed) - latticeValue(ix, iy, seed)) * sx;
    const double bottom =
        latticeValue(ix, iy + 1, seed) +
        (latticeValue(ix + 1, iy + 1, seed) - latticeValue(ix, iy + 1, seed)) * sx;
    return top + (bottom - top) * sy;
}

double fractalNoise(double x, double y, int octaves, std::uint32_t seed) {
    double sum = 0, weight = 0.5, total = 0;
    for (int octave = 0; octave < octaves; ++octave) {
        // Each octave uses its own seed, so the layers do not line up.
        sum += valueNoise(x, y, seed + static_cast<std::uint32_t>(octave) * 101u) * weight;
        total += weight;
        x *= 2;
        y *= 2;
        weight *= 0.5;
    }
    // For three octaves the weights sum to 0.875, and dividing by it keeps the result within
    // 0...1.
    return sum / total;
}

} // namespace assets
