//===- platform/graphics/Color.h - An RGBA colour ---------------------------===//
//
// A colour with straight (not premultiplied) components in 0...1, sRGB.
//
//===----------------------------------------------------------------------===//
#pragma once

namespace graphics {

struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    static Color black() { return {0, 0, 0, 1}; }
    static Color white() { return {1, 1, 1, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }
    static Color grey(double level, double alpha = 1) { return {level, level, level, alpha}; }

    Color withAlpha(double a) const { return {red, green, blue, a}; }
    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace graphics
