//===- tests/platform/filters/FilterTestSupport.h - Small pictures for filter tests ===//
//
// Tiny pictures built pixel by pixel, their pixels read back, and the 8-bit
// rounding every pass applies, so expectations can be computed from formulas.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>

namespace filtertests {

// Channels as stored, 0...255.
struct Rgba {
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

inline graphics::ImagePtr makeImage(int width, int height,
                                    const std::function<Rgba(int x, int y)>& pixel) {
    auto bitmap = graphics::Bitmap::make(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba p = pixel(x, y);
            std::uint8_t* out = bitmap->row(y) + 4 * x;
            out[0] = static_cast<std::uint8_t>(p.b);
            out[1] = static_cast<std::uint8_t>(p.g);
            out[2] = static_cast<std::uint8_t>(p.r);
            out[3] = static_cast<std::uint8_t>(p.a);
        }
    return graphics::Image::make(std::move(bitmap));
}

inline graphics::ImagePtr solidImage(int width, int height, Rgba colour) {
    return makeImage(width, height, [&](int, int) { return colour; });
}

inline Rgba pixelAt(const graphics::Image& image, int x, int y) {
    const std::uint8_t* p = image.bitmap()->row(y) + 4 * x;
    return {p[2], p[1], p[0], p[3]};
}

// A colour 0...1 stored as 8 bits, as every pass stores its result.
inline int stored(double value) {
    return static_cast<int>(std::floor(std::clamp(value, 0.0, 1.0) * 255.0 + 0.5));
}

inline double unit(int value) {
    return value / 255.0;
}

// Equal within one 8-bit step per channel: expectations computed in double
// precision may round the other way from the kernels' single precision.
inline ::testing::AssertionResult closeTo(Rgba got, Rgba want) {
    const bool close = std::abs(got.r - want.r) <= 1 && std::abs(got.g - want.g) <= 1 &&
                       std::abs(got.b - want.b) <= 1 && std::abs(got.a - want.a) <= 1;
    if (close)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got " << got.r << "," << got.g << "," << got.b << "," << got.a << " want " << want.r
           << "," << want.g << "," << want.b << "," << want.a;
}

inline double luminance(Rgba p) {
    return 0.2125 * unit(p.r) + 0.7154 * unit(p.g) + 0.0721 * unit(p.b);
}

// A straight colour, 0...1 per channel.
struct Colour {
    double r = 0;
    double g = 0;
    double b = 0;
};

// The straight colour of a stored (premultiplied) pixel; black where transparent.
inline Colour straightColour(Rgba p) {
    if (p.a == 0)
        return {};
    const double a = unit(p.a);
    return {unit(p.r) / a, unit(p.g) / a, unit(p.b) / a};
}

inline double luminance(Colour c) {
    return 0.2125 * c.r + 0.7154 * c.g + 0.0721 * c.b;
}

// A straight colour stored at alpha `a`: clamped, premultiplied, rounded.
inline Rgba storedAt(Colour c, int a) {
    auto store = [a](double value) {
        return stored(std::clamp(value, 0.0, 1.0) * unit(a));
    };
    return {store(c.r), store(c.g), store(c.b), a};
}

// What an operation whose formula is `f` makes of a stored pixel: the formula
// applies to straight colour, alpha is kept.
inline Rgba throughStraightColour(Rgba p, const std::function<Colour(Colour)>& f) {
    return storedAt(f(straightColour(p)), p.a);
}

} // namespace filtertests
