//===- tools/Rgb.h - Colour arithmetic for the generators -------------------===//
#pragma once

#include <algorithm>
#include <cmath>

namespace assets {

struct Rgb {
    double r = 0;
    double g = 0;
    double b = 0;
};

inline Rgb operator+(Rgb a, Rgb b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Rgb operator*(Rgb a, double k) {
    return {a.r * k, a.g * k, a.b * k};
}
inline Rgb grey(double level) {
    return {level, level, level};
}
inline Rgb mix(Rgb a, Rgb b, double t) {
    return a * (1 - t) + b * t;
}
inline double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}
inline double luminance(Rgb c) {
    return 0.2125 * c.r + 0.7154 * c.g + 0.0721 * c.b;
}
inline double smoothstep(double edge0, double edge1, double x) {
    const double t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}
inline Rgb saturate(Rgb c, double amount) {
    return mix(grey(luminance(c)), c, amount);
}

} // namespace assets
