//===- platform/filters/StoredPrecision.h - Floats to stored bytes and back ===//
//
// The few expressions every kernel shares for moving between stored pixels
// (B, G, R, A bytes in one 32-bit word) and float channel values 0...255, and
// for rounding a float result as storing it as 8 bits does. Kernels that work
// on floats and kernels that work on stored bytes use the same ones, so both
// round alike.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <cstdint>
#include <cstring>

namespace filters {

inline constexpr float fullScale = 255.0f;

// 0...255; NaN fails the first test and becomes 0.
inline float clampToByteRange(float value) {
    value = value > 0.0f ? value : 0.0f;
    return value < fullScale ? value : fullScale;
}

// The nearest whole level 0...255 of a float result.
inline int storedLevel(float value) {
    return static_cast<int>(clampToByteRange(value) + 0.5f);
}

inline std::uint8_t storedByte(float value) {
    return static_cast<std::uint8_t>(storedLevel(value));
}

// Pixel x of a row of stored pixels, as one word (blue in the lowest byte).
inline std::uint32_t storedPixel(const std::uint8_t* bgra, int x) {
    std::uint32_t pixel;
    std::memcpy(&pixel, bgra + 4 * x, 4);
    return pixel;
}

inline void storePixel(std::uint8_t* bgra, int x, std::uint32_t pixel) {
    std::memcpy(bgra + 4 * x, &pixel, 4);
}

// The channel `shift` bits up a stored pixel, as a float.
inline float storedChannel(std::uint32_t pixel, int shift) {
    return static_cast<float>((pixel >> shift) & 0xff);
}

// A float result rounded as stored, placed `shift` bits up a pixel.
inline std::uint32_t roundedChannel(float value, int shift) {
    return static_cast<std::uint32_t>(storedLevel(value)) << shift;
}

} // namespace filters
