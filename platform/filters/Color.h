//===- platform/filters/Color.h - A four-component colour for operations ---===//
//
// The colour operations take as a parameter (a vignette's or a monochrome tint's
// colour): red, green, blue and alpha as 32-bit floats, 0 to 1.
//
//===----------------------------------------------------------------------===//
#pragma once

namespace filters {

struct Color {
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 1;

    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color transparent() { return {0, 0, 0, 0}; }

    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace filters
