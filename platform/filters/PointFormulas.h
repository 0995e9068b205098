//===- platform/filters/PointFormulas.h - Each per-pixel formula, once ------===//
//
// The formulas of the cheap per-pixel stages, each written once. A colour
// formula maps one pixel's straight colour (channels 0...255, as floats) in
// place; `x` is the pixel's place in the span, for formulas that read a value
// per pixel (the vignette's amount). PointKernels.cpp runs every formula two
// ways from this one expression: over float planes, and straight on opaque
// stored pixels (unpacked to floats in registers and rounded as storing does),
// so the two paths cannot drift apart.
//
// Luminance uses the weights 0.2125, 0.7154, 0.0721.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/StoredPrecision.h"

namespace filters::formulas {

inline constexpr float redLuminance = 0.2125f;
inline constexpr float greenLuminance = 0.7154f;
inline constexpr float blueLuminance = 0.0721f;

inline float luminance(float red, float green, float blue) {
    return redLuminance * red + greenLuminance * green + blueLuminance * blue;
}

// rgb + brightness (0...1 scale).
struct Brightness {
    float offset; // brightness · 255
    void operator()(float& red, float& green, float& blue, int) const {
        red += offset;
        green += offset;
        blue += offset;
    }
};

// (rgb − 0.5)·contrast + 0.5.
struct Contrast {
    float factor;
    static float scaled(float channel, float factor) {
        const float middle = fullScale / 2;
        return (channel - middle) * factor + middle;
    }
    void operator()(float& red, float& green, float& blue, int) const {
        red = scaled(red, factor);
        green = scaled(green, factor);
        blue = scaled(blue, factor);
    }
};

// mix(luminance, rgb, saturation).
struct Saturation {
    float saturation;
    void operator()(float& red, float& green, float& blue, int) const {
        const float l = luminance(red, green, blue);
        red = l + (red - l) * saturation;
        green = l + (green - l) * saturation;
        blue = l + (blue - l) * saturation;
    }
};

// The luminance overlaid with a colour (0...1), mixed with the original by
// the intensity.
struct Monochrome {
    float red;
    float green;
    float blue;
    float intensity;
    static float overlaid(float channel, float l, float colour, float intensity) {
        const float overlay =
            l < 0.5f ? 2.0f * l * colour : 1.0f - 2.0f * (1.0f - l) * (1.0f - colour);
        return channel + (overlay * fullScale - channel) * intensity;
    }
    void operator()(float& r, float& g, float& b, int) const {
        const float l = luminance(r, g, b) / fullScale;
        r = overlaid(r, l, red, intensity);
        g = overlaid(g, l, green, intensity);
        b = overlaid(b, l, blue, intensity);
    }
};

// mix(pixel, colour, amount) with an amount per pixel (the vignette).
struct MixTowards {
    const float* amount; // one per pixel of the span
    float red;           // the colour, 0...255
    float green;
    float blue;
    void operator()(float& r, float& g, float& b, int x) const {
        r += (red - r) * amount[x];
        g += (green - g) * amount[x];
        b += (blue - b) * amount[x];
    }
};

// mix(first, second, mix) of one stored (premultiplied) channel value.
inline float dissolved(float first, float second, float mix) {
    return first + (second - first) * mix;
}

} // namespace filters::formulas
