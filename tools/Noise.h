//===- tools/Noise.h - Repeatable noise for generated textures -------------===//
//
// Value noise from an integer hash: the same coordinates and seed give the same
// value on every machine and every run, so generated assets never change
// between builds. Values are in 0...1.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <cstdint>

namespace assets {

// A well-mixed value in 0...1 for an integer lattice point.
double latticeValue(std::int32_t x, std::int32_t y, std::uint32_t seed);

// Smoothly interpolated lattice values; `x` and `y` in lattice cells.
double valueNoise(double x, double y, std::uint32_t seed);

// Octaves of value noise, each twice as fine and half as strong; 0...1.
double fractalNoise(double x, double y, int octaves, std::uint32_t seed);

} // namespace assets
